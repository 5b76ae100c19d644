#!/usr/bin/env bash
# Regenerates the README's pictures: builds the replay tool and plays every
# demo script of data/demo, writing the shots into docs/; renders kontur-calc's
# SVG of a calculation with one solvable case into docs/export_svg.png, at 60
# pixels per millimetre on white, as a page shows it (the drawing has no background),
# and the example's closed profile into docs/export_profile.png at 30;
# cuts the title's four example figures apart into docs/case_1.png … case_4.png
# (with Debian's python3-pil), the pictures of the four cases.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DKONTUR_WERROR=ON >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target kontur-replay kontur-calc alphaw \
    >/dev/null
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
for script in data/demo/*.txt; do
    ./build/kontur-replay --out "$shots" "$script" >/dev/null
done
cp "$shots"/*.png docs/
./build/kontur-calc --svg "$shots/export.svg" 0 0 2 10 0 2 4 >/dev/null
rsvg-convert --background-color '#ffffff' --dpi-x 1524 --dpi-y 1524 "$shots/export.svg" \
    -o docs/export_svg.png
./build/kontur-calc --profile 1 --svg "$shots/profile.svg" 0 0 2 10 0 2 8 >/dev/null
rsvg-convert --background-color '#ffffff' --dpi-x 762 --dpi-y 762 "$shots/profile.svg" \
    -o docs/export_profile.png
# Each case's caption and its figures, as the title screen draws them.
/usr/bin/python3 - <<'CROP'
from PIL import Image
title = Image.open("docs/title.png")
boxes = [(0, 184, 320, 276), (320, 184, 640, 276), (0, 306, 320, 398), (320, 306, 640, 398)]
for number, box in enumerate(boxes, start=1):
    title.crop(box).save(f"docs/case_{number}.png", optimize=True)
CROP
ls docs/*.png
