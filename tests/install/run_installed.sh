#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed replay tool
# from an unrelated folder: it must find its font file and reach the title.
#   run_installed.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
icons=()
for size in 32 48 64 128 256; do
    icons+=("share/icons/hicolor/${size}x${size}/apps/kontur.png")
done
for file in bin/kontur-replay bin/kontur-calc share/kontur/ALPHAW.WRT \
    share/applications/kontur.desktop "${icons[@]}" share/man/man1/kontur.1.gz \
    share/man/man1/kontur-replay.1.gz share/man/man1/kontur-calc.1.gz share/doc/kontur/copyright \
    share/doc/kontur/LICENSE share/doc/kontur/LICENSE.fonts; do
    [ -e "$work/prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
mkdir "$work/elsewhere"
printf 'shot title\n' >"$work/script.txt"
cd "$work/elsewhere"
events=$("$work/prefix/bin/kontur-replay" --out "$work/shots" "$work/script.txt")
[ "$events" = $'shot title\nend' ] || { echo "unexpected events: $events"; exit 1; }
grep -q "Zum Weiterfahren eine Taste bet" "$work/shots/title.txt" ||
    { echo "the title screen was not reached"; exit 1; }
# The installed kontur-calc places its drawing's labels with the installed font.
"$work/prefix/bin/kontur-calc" --svg "$work/k.svg" 0 0 2 10 0 2 8 >/dev/null ||
    { echo "the installed kontur-calc could not draw"; exit 1; }
grep -q 'id="fall1-loesung1"' "$work/k.svg" || { echo "kontur-calc drew no solution"; exit 1; }
echo "installed program reached the title screen"
