#!/usr/bin/env bash
# Builds the page a second time from scratch, in folders of its own, and
# fails unless every file is byte for byte the one of the first build: a
# browser keeps its offline copy of the page until the files really change.
#   reproducible.sh NATIVE_BUILD FIRST_SITE WORK
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$1
first=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
if ! "$root/web/build.sh" --native "$native" --work "$work/wasm" --out "$work/site" \
    >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    echo "the second build failed"
    exit 1
fi
if ! diff -r --brief "$first" "$work/site"; then
    echo "two builds of one commit differ"
    exit 1
fi
echo "two builds of one commit: $(find "$first" -type f | wc -l) files, byte for byte the same"
