#!/bin/sh
# kontur-calc's manual page describes every option that --help lists.
# Usage: check_manual.sh MANUAL KONTUR_CALC
set -eu
manual=$1 calc=$2
for option in $("$calc" --help | grep -o -- '--[a-z]*' | sort -u); do
    escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
    if ! grep -q -- "$escaped" "$manual"; then
        echo "FAILED the manual does not describe $option"
        exit 1
    fi
done
echo ok
