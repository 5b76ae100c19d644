#!/usr/bin/env bash
# Runs a checker and passes when it ends with status 0 and prints nothing at
# all, on standard output or standard error (a hint counts as much as an error).
#   prints_nothing.sh COMMAND [ARGUMENT...]
set -uo pipefail
output=$("$@" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    printf '%s (status %d) printed:\n%s\n' "$*" "$status" "$output"
    exit 1
fi
