#!/usr/bin/env bash
# The build a packager runs: CMake's default generator on Linux, Unix Makefiles, which (unlike
# Ninja) makes no folder for a custom command's output; then cmake --install with DESTDIR into
# a staging root. To stay cheap it builds the command-line companion with its manual page and
# documents, not the windows, and without optimisation.
#   plain_build_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$source" -B "$work/build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug -DOHMPAIR_BUILD_WINDOWS=OFF \
    -DOHMPAIR_BUILD_TESTS=OFF -DOHMPAIR_BUILD_BENCH=OFF -DOHMPAIR_INSTALL_DOCS=ON > "$work/configure.log" ||
    { cat "$work/configure.log"; fail "cmake cannot configure a Unix Makefiles build"; }
cmake --build "$work/build" -j 2 > "$work/build.log" 2>&1 ||
    { tail -n 30 "$work/build.log"; fail "the Unix Makefiles build fails"; }
DESTDIR="$work/root" cmake --install "$work/build" --prefix /usr > /dev/null || fail "cmake --install fails"

root=$work/root
[ "$(ls "$root")" = usr ] || fail "the install wrote outside DESTDIR/usr: $(ls "$root")"
for file in bin/ohmpair-cli share/man/man1/ohmpair-cli.1.gz share/bash-completion/completions/ohmpair-cli \
    share/doc/ohmpair/changelog.gz share/doc/ohmpair/copyright; do
    [ -s "$root/usr/$file" ] || fail "the install lacks $file"
done
gzip -t "$root/usr/share/man/man1/ohmpair-cli.1.gz" || fail "the manual page is not a whole gzip file"
zcat "$root/usr/share/man/man1/ohmpair-cli.1.gz" | grep -q '^\.TH OHMPAIR-CLI' || fail "the manual page has no title"
"$root/usr/bin/ohmpair-cli" --version | grep -q '^ohmpair-cli 1\.00$' || fail "the installed ohmpair-cli does not run"
echo "PASS: a Unix Makefiles build installs into a staging root"
