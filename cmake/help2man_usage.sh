#!/usr/bin/env bash
# Runs the program named by OHMPAIR_MANPAGE_PROGRAM with the arguments help2man gives it, and
# hands help2man the output with the usage block in the form help2man reads a synopsis from.
# Our programs print "Usage:" above indented usage lines, a deeper indent continuing the line
# above; help2man wants "Usage: PROGRAM ..." followed by "  or: PROGRAM ..." lines. Everything
# after the usage block passes through unchanged.
set -eo pipefail
"$OHMPAIR_MANPAGE_PROGRAM" "$@" | awk '
    function flush(i) {
        for (i = 1; i <= n; ++i)
            print (i == 1 ? "Usage: " : "  or: ") lines[i]
        n = 0
        usage = 0
    }
    NR == 1 && $0 == "Usage:" { usage = 1; next }
    usage && /^ +[^ ]/ {
        indent = match($0, /[^ ]/)
        text = substr($0, indent)
        if (n == 0)
            base = indent
        if (indent <= base)
            lines[++n] = text
        else
            lines[n] = lines[n] " " text
        next
    }
    usage { flush() }
    { print }
    END { flush() }'
