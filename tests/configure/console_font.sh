#!/usr/bin/env bash
# Configures the project with a console font that is missing and with one that
# is not the pinned file: both must stop the configuration with a message that
# says what to do.
#   console_font.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'not the font' >"$work/other.psf.gz"

failures=0
# font file | text the message must hold (cmake wraps it; blanks and line ends count as one)
while IFS='|' read -r font expected; do
    if output=$(cmake -S "$source_dir" -B "$work/build" -DKONTUR_TESTS=OFF -DKONTUR_SDL=OFF \
        -DKONTUR_WEB_TEST=OFF -DKONTUR_CONSOLE_FONT="$font" 2>&1); then
        echo "configuring with $font succeeded"
        failures=$((failures + 1))
    elif ! tr -s ' \n' '  ' <<<"$output" | grep -qF -- "$expected"; then
        echo "configuring with $font: no \"$expected\" in:"
        echo "$output"
        failures=$((failures + 1))
    fi
    rm -rf "$work/build"
done <<EOT
$work/missing.psf.gz|install it (apt-get install console-setup-linux)
$work/other.psf.gz|is not the one the text font was made from (console-setup-linux 1.221)
EOT
[ "$failures" -eq 0 ] && echo "both fonts refused with their messages"
exit "$failures"
