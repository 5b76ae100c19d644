#!/usr/bin/env bash
# Regenerates the README's pictures: builds the replay tool and plays every
# demo script of data/demo, writing the shots into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DKONTUR_WERROR=ON >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target kontur-replay alphaw >/dev/null
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
for script in data/demo/*.txt; do
    ./build/kontur-replay --out "$shots" "$script" >/dev/null
done
cp "$shots"/*.png docs/
ls docs/*.png
