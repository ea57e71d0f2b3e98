#!/usr/bin/env bash
# Runs the program named by OHMPAIR_MANPAGE_PROGRAM with the arguments help2man gives it, and
# hands help2man the output with the usage block in the form help2man reads a synopsis from.
# Our programs print "Usage:" above indented usage lines, a deeper indent continuing the line
# above; help2man wants "Usage: PROGRAM ..." followed by "  or: PROGRAM ..." lines. Everything
# after the usage block passes through unchanged.
#
# A command named on a usage line ("PROGRAM COMMAND ...") may have a --help of its own. Its
# usage lines then stand in the synopsis in place of the command's lines of the main --help,
# and the rest of its text follows the main text as a section of the page, so the page holds
# every command's options as the program prints them.
set -eo pipefail
program=$OHMPAIR_MANPAGE_PROGRAM

# Prints the usage lines of the help text on standard input, one a line, continuations joined.
usage_lines() {
    awk 'NR == 1 { if ($0 != "Usage:") exit; next }
        !/^ +[^ ]/ { exit }
        { indent = match($0, /[^ ]/); text = substr($0, indent) }
        n == 0 { base = indent }
        indent <= base { lines[++n] = text; next }
        { lines[n] = lines[n] " " text }
        END { for (i = 1; i <= n; ++i) print lines[i] }'
}

# Prints the help text on standard input without its usage block and the blank lines after it.
# A line indented deeper than the item above it continues that item's text and is joined to it:
# help2man would take a continuation left of where the item's text starts for a new paragraph.
without_usage() {
    awk 'function flush() { if (held != "") print held; held = "" }
        NR == 1 && $0 == "Usage:" { usage = 1; next }
        usage && (/^ +[^ ]/ || /^$/) { next }
        { usage = 0 }
        /^    +[^ ]/ && held ~ /^ [ ]?[ ]?[^ ]/ { sub(/^ +/, ""); held = held " " $0; next }
        { flush(); held = $0 }
        /^$/ { print; held = "" }
        END { flush() }'
}

help=$("$program" "$@")
if [ "$*" != "--help" ]; then
    printf '%s\n' "$help"
    exit 0
fi

mapfile -t usage < <(usage_lines <<< "$help")
synopsis=()
sections=""
own_help=" "
for line in "${usage[@]}"; do
    read -r _ command _ <<< "$line"
    if [[ $command == [a-z]* ]]; then
        # A command's own usage lines stand once, in place of its first line.
        [[ $own_help != *" $command "* ]] || continue
        command_help=$("$program" "$command" --help)
        if [ "$command_help" != "$help" ]; then
            own_help+="$command "
            mapfile -t -O "${#synopsis[@]}" synopsis < <(usage_lines <<< "$command_help")
            sections+=$'\n'"*The $command command*"$'\n\n'"$(without_usage <<< "$command_help")"$'\n'
            continue
        fi
    fi
    synopsis+=("$line")
done

for i in "${!synopsis[@]}"; do
    if [ "$i" -eq 0 ]; then
        printf 'Usage: %s\n' "${synopsis[i]}"
    else
        printf '  or: %s\n' "${synopsis[i]}"
    fi
done
printf '\n'
without_usage <<< "$help"
printf '%s' "$sections"
