#!/usr/bin/env bash
# Every text the sources mark with tr() has a German translation in
# docs/po/de.po, and the catalogue holds no text the sources no longer mark.
#   check_catalogue.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
mkdir -p "$work"
cd "$source_dir"
mapfile -t sources < <(grep -rl --include='*.cpp' --include='*.h' 'tr(' src apps | sort)
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=tr --no-location \
    --omit-header -o "$work/kontur.pot" "${sources[@]}"
# msgcmp fails when a marked text has no translation.
msgcmp docs/po/de.po "$work/kontur.pot"
# And the other way: a translation of a text no source marks any more.
msgcomm --unique -o "$work/unused.po" docs/po/de.po "$work/kontur.pot" 2>/dev/null || true
if [ -s "$work/unused.po" ] && grep -q '^msgid "[^"]' "$work/unused.po"; then
    echo "docs/po/de.po translates texts that no source marks:"
    grep '^msgid' "$work/unused.po"
    exit 1
fi
msgfmt --check --statistics -o /dev/null docs/po/de.po
echo "every marked text is translated"
