#!/usr/bin/env bash
# Builds the web version into a static folder (default build-web/): index.html,
# kontur_page.js, kontur.js, kontur.wasm (with vector instructions),
# kontur-plain.wasm (without) and kontur.data, servable by any static file
# server. The native build-time tools run first in a native build folder
# (default build-webnative/), then emscripten builds the program in its
# web-wasm/ subfolder (or the folder --work names).
#   web/build.sh [--native FOLDER] [--out FOLDER] [--work FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$root/build-webnative
out=$root/build-web
work=
while [ $# -gt 0 ]; do
    case "$1" in
        --native) native=$(realpath -m "$2"); shift 2 ;;
        --out) out=$(realpath -m "$2"); shift 2 ;;
        --work) work=$(realpath -m "$2"); shift 2 ;;
        *) echo "usage: web/build.sh [--native FOLDER] [--out FOLDER] [--work FOLDER]" >&2; exit 2 ;;
    esac
done
if ! command -v emcmake >/dev/null; then
    echo "web/build.sh: emscripten is missing (apt-get install emscripten)" >&2
    exit 1
fi
# Debian's emscripten finds its JavaScript modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=$(nproc 2>/dev/null || echo 2)

if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKONTUR_WERROR=ON \
        -DKONTUR_TESTS=OFF -DKONTUR_SDL=OFF >/dev/null
fi
cmake --build "$native" -j "$jobs" --target kontur_screen alphaw icons

work=${work:-$native/web-wasm}
emcmake cmake -S "$root/web" -B "$work" -DCMAKE_BUILD_TYPE=Release \
    -DKONTUR_WERROR=ON -DKONTUR_NATIVE_BUILD="$native" -DKONTUR_WEB_OUT="$out" >/dev/null
cmake --build "$work" -j "$jobs"
echo "web/build.sh: the page is in $out; serve it with"
echo "  python3 -m http.server --bind 127.0.0.1 -d $out 8000"
