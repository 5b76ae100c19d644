#!/usr/bin/env bash
# Sets up what is missing on a Debian machine, builds, and then either starts
# the program (./kontur.sh run) or runs every test (./kontur.sh test).
set -euo pipefail
caller_dir=$PWD
cd "$(dirname "$0")"
repo_dir=$PWD

# What building and starting the program needs, and what only the tests need.
RUN_PACKAGES=(cmake make g++ pkg-config gettext zlib1g-dev libsdl2-dev libx11-dev libpng-dev console-setup-linux)
TEST_PACKAGES=(libgtest-dev nlohmann-json3-dev libbenchmark-dev xvfb xdotool libxtst6 libxdamage1 x11-apps x11-utils
               openbox python3 clang libclang-rt-14-dev clang-format clang-tidy shellcheck python3-ezdxf librecad freecad openscad bcnc inkscape linuxcnc-uspace
               librsvg2-bin poppler-utils groff desktop-file-utils lintian dpkg-dev file)
WEB_TEST_PACKAGES=(emscripten binaryen chromium firefox-esr)
JOBS=$(nproc 2>/dev/null || echo 2)

missing_packages() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            echo "$package"
    done
}

# Installs the packages that are missing: as root directly, else through sudo;
# without either it says what to install and stops.
install_missing() {
    local missing
    missing=$(missing_packages "$@" | tr '\n' ' ')
    missing=${missing% }
    [ -z "$missing" ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "kontur.sh: these Debian packages are missing: $missing" >&2
            echo "Install them as root (apt-get install $missing) and run this again." >&2
            exit 1
        fi
        sudo="sudo"
    fi
    echo "Installing: $missing"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

# Installs the npm packages of a test folder from its lock file, unless the
# installed ones are there and not older than the lock file.
npm_install_folder() {  # npm_install_folder FOLDER PACKAGE
    local folder=$1 package=$2
    if [ ! -d "$folder/node_modules/$package" ] ||
        [ "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]; then
        (cd "$folder" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
}

# The tests' node packages: node and npm (Debian's, unless the machine has its
# own); puppeteer-core into web/test, which drives the system chromium and
# never downloads a browser; gcode-toolpath, the G-code test's second
# interpreter, into tests/export/gcode; dxf-parser, a reader of the DXF
# drawings, into tests/export/dxf.
install_node_test_tools() {
    command -v node >/dev/null || install_missing nodejs
    command -v npm >/dev/null || install_missing npm
    npm_install_folder web/test puppeteer-core
    npm_install_folder tests/export/gcode gcode-toolpath
    npm_install_folder tests/export/dxf dxf-parser
}

configure() {  # configure FOLDER [cmake options...]
    local folder=$1
    shift
    cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

build() {  # build FOLDER [cmake options...]: configures and builds everything
    configure "$@"
    cmake --build "$1" -j "$JOBS"
}

# The lint stage, before anything is compiled: every tracked C++ source as
# clang-format lays it out, every shell script clean for shellcheck, and the
# checks of .clang-tidy over the program's sources (src/, apps/, tools/) with
# the compile commands of the configured FOLDER. Any finding fails it.
lint() {  # lint FOLDER
    local folder=$1
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror || return 1
    git ls-files -z '*.sh' | xargs -0 shellcheck kontur.sh .ci/run || return 1
    local sources="$repo_dir/(src|apps|tools)/"
    # A pattern that matched no file would pass without checking anything.
    if ! grep -qE "\"file\": \"$sources" "$folder/compile_commands.json"; then
        echo "kontur.sh: $folder/compile_commands.json names none of the sources" >&2
        return 1
    fi
    if ! run-clang-tidy -p "$folder" -j "$JOBS" -quiet "^$sources" \
        >"$folder/clang-tidy.log" 2>&1; then
        # The findings alone, without the colours clang-tidy gives them.
        sed 's/\x1b\[[0-9;]*m//g' "$folder/clang-tidy.log" | grep -E -A3 ': (error|warning): ' >&2 ||
            cat "$folder/clang-tidy.log" >&2
        echo "kontur.sh: clang-tidy has findings (all of its output: $folder/clang-tidy.log)" >&2
        return 1
    fi
}

case "${1:-}" in
    run)
        shift
        install_missing "${RUN_PACKAGES[@]}"
        # A new build folder is configured without the tests; one that exists
        # keeps its settings. Either way only the two programs are built.
        [ -f build/CMakeCache.txt ] || configure build -DKONTUR_WERROR=ON -DKONTUR_TESTS=OFF
        cmake --build build -j "$JOBS" --target kontur kontur-calc
        # The program runs where it was called from, so its arguments and its
        # saved files mean what the caller meant.
        cd "$caller_dir"
        exec "$repo_dir/build/kontur" "$@"
        ;;
    test)
        install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
        install_node_test_tools
        configure build -DKONTUR_WERROR=ON -DKONTUR_TESTS=ON
        lint build
        cmake --build build -j "$JOBS"
        (cd build && ctest -j "$JOBS" --output-on-failure --timeout 600)
        # Short bounded fuzz runs, side by side: arbitrary keys through whole
        # sessions, arbitrary font files.
        CXX=clang++ build build-fuzz -DKONTUR_WERROR=ON -DKONTUR_FUZZ=ON
        (cd build-fuzz && ctest -j 2 --output-on-failure --timeout 300)
        # Optimisation brings its own warnings. The Release build, made for
        # /usr, is the one the Debian package is made from; its other tests
        # are not run.
        build build-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DKONTUR_WERROR=ON
        (cd build-release && ctest -R '^debian_package$' --output-on-failure --timeout 300)
        # The benchmarks are built, not run: their figures need a quiet machine.
        cmake --build build-release -j "$JOBS" --target bench_programs
        build build-asan -DKONTUR_WERROR=ON -DKONTUR_SANITIZE=ON
        cd build-asan
        exec ctest -j "$JOBS" --output-on-failure --timeout 900
        ;;
    *)
        echo "usage: ./kontur.sh run [ARGS...] | test" >&2
        exit 2
        ;;
esac
