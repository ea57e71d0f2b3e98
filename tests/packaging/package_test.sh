#!/usr/bin/env bash
# Installs the build into a temporary root and builds the Debian package from it, then checks
# what a user's machine would get: the programs, the desktop entry, the metainfo and the icons,
# all valid; a package that Debian's checker, lintian, accepts and whose dependencies are
# declared; and, installed by dpkg into a temporary root, programs that run, manual pages that
# man renders and a bash completion that bash-completion finds and loads.
#   package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
app=io.github.ohmpair.Ohmpair
finder=io.github.ohmpair.OhmpairFinder
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$source/resources/$app.desktop" || fail "desktop entry does not validate"
appstreamcli validate --no-net --pedantic "$build/resources/$app.metainfo.xml" || fail "metainfo does not validate"
grep -q '<release version="1.00"' "$build/resources/$app.metainfo.xml" || fail "metainfo lacks the 1.00 release"
desktop-file-validate "$source/resources/$finder.desktop" || fail "finder's desktop entry does not validate"
appstreamcli validate --no-net --pedantic "$build/finder/$finder.metainfo.xml" || fail "finder's metainfo does not validate"
grep -q '<release version="1.00"' "$build/finder/$finder.metainfo.xml" || fail "finder's metainfo lacks the 1.00 release"

cmake --install "$build" --prefix "$work/usr" > /dev/null
for file in bin/ohmpair bin/ohmpair-cli share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/icons/hicolor/32x32/apps/$app.png share/icons/hicolor/128x128/apps/$app.png \
    bin/ohmpair-finder share/applications/$finder.desktop share/metainfo/$finder.metainfo.xml \
    share/icons/hicolor/32x32/apps/$finder.png share/icons/hicolor/128x128/apps/$finder.png \
    share/icons/hicolor/256x256/apps/$finder.png; do
    [ -f "$work/usr/$file" ] || fail "install lacks $file"
done
file "$work/usr/share/icons/hicolor/32x32/apps/$app.png" | grep -q '32 x 32' || fail "icon is not 32 x 32"
file "$work/usr/share/icons/hicolor/128x128/apps/$app.png" | grep -q '128 x 128' || fail "large icon is not 128 x 128"
file "$work/usr/share/icons/hicolor/256x256/apps/$finder.png" | grep -q '256 x 256' || fail "finder's icon is not 256 x 256"
[ "$("$work/usr/bin/ohmpair-cli" --version)" = "ohmpair-cli 1.00" ] || fail "installed ohmpair-cli has the wrong version"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > /dev/null) || fail "cpack failed"
deb=$(ls "$work"/package/*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "1.00" ] || fail "package version is not 1.00"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-qpa-plugins fonts-liberation; do
    grep -q "$dependency" <<< "$depends" || fail "package does not depend on $dependency: $depends"
done
grep -q '^ Ohmpair is a small, exact calculator' <<< "$(dpkg-deb -f "$deb" Description)" ||
    fail "package description has no extended text"

# Debian's own checker, with every error and warning it knows. A tag may only be overridden
# with the reason on a comment line right above it.
lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian rejects the package"
}
overrides=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/lintian/overrides/ohmpair 2> /dev/null || true)
unexplained=$(awk '/^#/ { reason = 1; next } NF && !reason { print } { reason = 0 }' <<< "$overrides")
[ -z "$unexplained" ] || fail "lintian override without a reason on the line above: $unexplained"

# A real install by dpkg into an empty root: the package's dependencies are not there, and the
# container's usual exclusion of documentation must not hide what the package ships.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
PATH=$PATH:/usr/sbin:/sbin dpkg --root="$root" --log=/dev/null --force-not-root --force-depends \
    --path-include='/*' -i "$deb" > "$work/dpkg.log" 2>&1 || {
    cat "$work/dpkg.log" >&2
    fail "dpkg cannot install the package"
}
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' ohmpair)" = "install ok installed" ] ||
    fail "dpkg does not list the package as installed"
for file in usr/bin/ohmpair usr/bin/ohmpair-cli usr/share/applications/$app.desktop \
    usr/share/metainfo/$app.metainfo.xml usr/share/icons/hicolor/32x32/apps/$app.png \
    usr/share/doc/ohmpair/copyright usr/share/doc/ohmpair/changelog.gz \
    usr/share/man/man1/ohmpair.1.gz usr/share/man/man1/ohmpair-cli.1.gz \
    usr/share/bash-completion/completions/ohmpair-cli \
    usr/bin/ohmpair-finder usr/share/applications/$finder.desktop usr/share/metainfo/$finder.metainfo.xml \
    usr/share/icons/hicolor/128x128/apps/$finder.png usr/share/man/man1/ohmpair-finder.1.gz; do
    [ -f "$root/$file" ] || fail "package lacks /$file"
done
"$root/usr/bin/ohmpair-cli" pair 1234 --tolerance 10% | grep -qx 'Resulting R: 1231.579 Ω' ||
    fail "packaged ohmpair-cli gives a wrong answer"

# The copyright file carries LICENSE word for word, and the changelog starts at this version.
doc=$root/usr/share/doc/ohmpair
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright file is not machine-readable"
diff <(sed -n '/^License: Expat$/,$p' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') \
    <(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE") > /dev/null ||
    fail "copyright file does not carry the licence of LICENSE"
zcat "$doc/changelog.gz" | head -1 | grep -q '^ohmpair (1\.00) ' || fail "changelog does not start at 1.00"
for program in "$root"/usr/bin/*; do
    zcat "$doc/changelog.gz" | grep -qw -- "$(basename "$program")" || fail "changelog never names $(basename "$program")"
done

# man finds the pages by name and renders them without a warning; the page of ohmpair-cli
# covers every command and option of the packaged program's help and of its commands' help.
for page in ohmpair ohmpair-cli ohmpair-finder; do
    LC_ALL=C.UTF-8 MANPATH="$root/usr/share/man" MANWIDTH=100 MANPAGER=cat PAGER=cat \
        man --warnings "$page" > "$work/$page.txt" 2> "$work/$page.err" || fail "man $page fails"
    [ ! -s "$work/$page.err" ] || fail "man $page warns: $(cat "$work/$page.err")"
    grep -q "^ *$page - " "$work/$page.txt" || fail "man $page has no NAME line"
done
bash "$source/tests/cli/manpage_test.sh" "$root/usr/bin/ohmpair-cli" "$root/usr/share/man/man1/ohmpair-cli.1.gz" ||
    fail "man ohmpair-cli does not cover the program's help"
grep -q 'Ω' "$work/ohmpair-cli.txt" || fail "man ohmpair-cli loses the ohm sign"

# bash-completion finds the installed completion under usr/share and completes with it.
bash "$source/tests/cli/completion_test.sh" "$root/usr/bin/ohmpair-cli" "$root/usr/share" ||
    fail "the installed bash completion does not work"
echo "package test passed: $(basename "$deb")"
