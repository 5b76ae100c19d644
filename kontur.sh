#!/usr/bin/env bash
# Sets up what is missing on a Debian machine, builds, and then either starts
# the program (./kontur.sh run) or runs every test (./kontur.sh test).
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(cmake g++ pkg-config zlib1g-dev libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev
                console-setup-linux)
TEST_PACKAGES=(xvfb xdotool x11-apps imagemagick clang libclang-rt-14-dev)
JOBS=$(nproc 2>/dev/null || echo 2)

missing_packages() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            echo "$package"
    done
}

install_missing() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: $missing"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

build() {  # build FOLDER [cmake options...]
    local folder=$1
    shift
    cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$folder" -j "$JOBS"
}

case "${1:-}" in
    run)
        install_missing "${BUILD_PACKAGES[@]}"
        build build -DKONTUR_WERROR=ON
        exec ./build/kontur
        ;;
    test)
        install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        build build -DKONTUR_WERROR=ON
        (cd build && ctest -j "$JOBS" --output-on-failure --timeout 600)
        # Short bounded fuzz runs: arbitrary keys through whole sessions, arbitrary font files.
        CXX=clang++ build build-fuzz -DKONTUR_WERROR=ON -DKONTUR_FUZZ=ON
        (cd build-fuzz && ctest --output-on-failure --timeout 300)
        build build-asan -DKONTUR_WERROR=ON -DKONTUR_SANITIZE=ON
        cd build-asan
        exec ctest -j "$JOBS" --output-on-failure --timeout 900
        ;;
    *)
        echo "usage: ./kontur.sh run | test" >&2
        exit 2
        ;;
esac
