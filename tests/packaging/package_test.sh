#!/usr/bin/env bash
# Installs the build into a temporary root and builds the Debian package from it, then checks
# what a user's machine would get: the programs, the desktop entry, the metainfo and the icons,
# all valid, and a package whose programs run and whose dependencies are declared.
#   package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
app=io.github.ohmpair.Ohmpair
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$source/resources/$app.desktop" || fail "desktop entry does not validate"
appstreamcli validate --no-net --pedantic "$build/resources/$app.metainfo.xml" || fail "metainfo does not validate"
grep -q '<release version="1.00"' "$build/resources/$app.metainfo.xml" || fail "metainfo lacks the 1.00 release"

cmake --install "$build" --prefix "$work/usr" > /dev/null
for file in bin/ohmpair bin/ohmpair-cli share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/icons/hicolor/32x32/apps/$app.png share/icons/hicolor/128x128/apps/$app.png; do
    [ -f "$work/usr/$file" ] || fail "install lacks $file"
done
file "$work/usr/share/icons/hicolor/32x32/apps/$app.png" | grep -q '32 x 32' || fail "icon is not 32 x 32"
file "$work/usr/share/icons/hicolor/128x128/apps/$app.png" | grep -q '128 x 128' || fail "large icon is not 128 x 128"
[ "$("$work/usr/bin/ohmpair-cli" --version)" = "ohmpair-cli 1.00" ] || fail "installed ohmpair-cli has the wrong version"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > /dev/null) || fail "cpack failed"
deb=$(ls "$work"/package/*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "1.00" ] || fail "package version is not 1.00"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-qpa-plugins fonts-liberation; do
    grep -q "$dependency" <<< "$depends" || fail "package does not depend on $dependency: $depends"
done
dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/ohmpair usr/bin/ohmpair-cli usr/share/applications/$app.desktop \
    usr/share/metainfo/$app.metainfo.xml usr/share/icons/hicolor/32x32/apps/$app.png; do
    [ -f "$work/root/$file" ] || fail "package lacks /$file"
done
"$work/root/usr/bin/ohmpair-cli" pair 1234 --tolerance 10% | grep -qx 'Resulting R: 1231.579 Ω' ||
    fail "packaged ohmpair-cli gives a wrong answer"
echo "package test passed: $(basename "$deb")"
