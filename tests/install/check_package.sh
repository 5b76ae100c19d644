#!/usr/bin/env bash
# Makes the Debian package from a Release build folder configured for /usr,
# whose programs are built, and checks it: lintian reports no error and no
# warning, every program has its manual page, the documentation is in place,
# and no program looks for its data under /usr/local.
#   check_package.sh BUILD_DIR
set -euo pipefail
work=$1
cache=$work/CMakeCache.txt
if ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" ||
    ! grep -qx 'CMAKE_INSTALL_PREFIX:PATH=/usr' "$cache"; then
    echo "$work is no Release build configured for /usr"
    exit 1
fi
log=$work/package-build.log
rm -f "$work"/*.deb
if ! (cd "$work" && cpack -G DEB) >"$log" 2>&1; then
    cat "$log"
    echo "the package could not be made"
    exit 1
fi
package=$(ls "$work"/*.deb)

failures=0
fail() {
    echo "$package: $*"
    failures=$((failures + 1))
}

# lintian tells a root user that it runs as root; only its tags count.
report=$(lintian --tag-display-limit 0 "$package" 2>&1)
if grep -qE '^[EW]: ' <<<"$report"; then
    fail "lintian reports:"
    echo "$report"
fi

contents=$work/package-contents
rm -rf "$contents"
dpkg-deb -x "$package" "$contents"
for file in usr/share/doc/kontur/copyright usr/share/doc/kontur/changelog.Debian.gz \
    usr/share/doc/kontur/LICENSE usr/share/doc/kontur/LICENSE.fonts \
    usr/share/kontur/ALPHAW.WRT usr/share/applications/kontur.desktop \
    usr/share/locale/de/LC_MESSAGES/kontur.mo; do
    [ -f "$contents/$file" ] || fail "holds no $file"
done
programs=0
for program in "$contents"/usr/bin/*; do
    programs=$((programs + 1))
    name=$(basename "$program")
    [ -f "$contents/usr/share/man/man1/$name.1.gz" ] || fail "no manual page for $name"
    [ -f "$contents/usr/share/man/de/man1/$name.1.gz" ] || fail "no German manual page for $name"
    if grep -q "/usr/local" "$program"; then
        fail "$name was built for /usr/local"
    fi
done
if [ "$failures" -eq 0 ]; then
    echo "$package: lintian-clean, $programs programs with their pages"
fi
exit "$failures"
