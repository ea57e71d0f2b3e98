#!/usr/bin/env bash
# Renders the manual page of ohmpair-cli and checks that it covers what the program's help
# says: every command on a usage line of --help and every option that --help names, and, for
# a command with a --help of its own, each of its usage lines in the synopsis and every
# option it names.
#   manpage_test.sh OHMPAIR_CLI PAGE   PAGE: the page file, plain or gzip-compressed
set -eo pipefail
export LC_ALL=C.UTF-8
cli=$1
page=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# Wide enough that no option is broken at one of its hyphens.
text=$(MANWIDTH=1000 MANPAGER=cat PAGER=cat man --warnings -l "$page" 2> "$errors") || fail "man cannot render $page"
[ ! -s "$errors" ] || fail "man warns about $page: $(cat "$errors")"
synopsis=$(sed -n '/^SYNOPSIS$/,/^[A-Z]/p' <<< "$text" | tr -s ' ')

help=$("$cli" --help) || fail "ohmpair-cli --help failed"
commands=$(sed -n 's/^ *ohmpair-cli \([a-z][a-z-]*\).*/\1/p' <<< "$help" | sort -u)
[ -n "$commands" ] || fail "found no command in ohmpair-cli --help"
failures=0
missing() {
    echo "FAIL: the manual page lacks $*" >&2
    failures=$((failures + 1))
}
for command in $commands; do
    grep -q "ohmpair-cli $command" <<< "$synopsis" || missing "the command $command in its synopsis"
done
mapfile -t options < <(grep -o -- '--[a-z][a-z0-9-]*' <<< "$help" | sort -u)
for option in "${options[@]}"; do
    grep -qF -- "$option" <<< "$text" || missing "$option of ohmpair-cli --help"
done

own_help=0
for command in $commands; do
    command_help=$("$cli" "$command" --help) || fail "ohmpair-cli $command --help failed"
    [ "$command_help" != "$help" ] || continue
    own_help=$((own_help + 1))
    # Its usage lines, a deeper indent continuing the line above, each whole in the synopsis.
    mapfile -t usage < <(awk 'NR == 1 { next } !/^ / { exit }
        { indent = match($0, /[^ ]/); $0 = substr($0, indent) }
        line == "" { base = indent }
        indent <= base { if (line != "") print line; line = $0; next } { line = line " " $0 }
        END { if (line != "") print line }' <<< "$command_help" | tr -s ' ')
    [ "${#usage[@]}" -gt 0 ] || fail "found no usage line in ohmpair-cli $command --help"
    for line in "${usage[@]}"; do
        grep -qF -- "$line" <<< "$synopsis" || missing "the usage line '$line' in its synopsis"
    done
    mapfile -t options < <(grep -o -- '--[a-z][a-z0-9-]*' <<< "$command_help" | sort -u)
    for option in "${options[@]}"; do
        grep -qF -- "$option" <<< "$text" || missing "$option of ohmpair-cli $command --help"
    done
done
[ "$own_help" -gt 0 ] || fail "no command has a --help of its own"

[ "$failures" -eq 0 ] || exit 1
echo "manual page test passed: commands $(paste -sd ' ' <<< "$commands"), $own_help with their own help"
