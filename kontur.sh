#!/usr/bin/env bash
# Sets up what is missing on a Debian machine, builds, and then either starts
# the program (./kontur.sh run) or runs every test (./kontur.sh test).
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(cmake g++ pkg-config zlib1g-dev libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev nlohmann-json3-dev
                console-setup-linux)
TEST_PACKAGES=(xvfb xdotool x11-apps x11-utils openbox imagemagick python3 clang libclang-rt-14-dev
               python3-ezdxf librecad librsvg2-bin poppler-utils)
WEB_TEST_PACKAGES=(emscripten chromium)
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

# The browser test's driver: node and npm (Debian's, unless the machine has its
# own), and puppeteer-core from the npm registry into web/test, which uses the
# system chromium and never downloads a browser.
install_web_test_tools() {
    command -v node >/dev/null || install_missing nodejs
    command -v npm >/dev/null || install_missing npm
    if [ ! -d web/test/node_modules/puppeteer-core ] ||
        [ web/test/package-lock.json -nt web/test/node_modules/.package-lock.json ]; then
        (cd web/test && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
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
        install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
        install_web_test_tools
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
