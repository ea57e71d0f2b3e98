#!/usr/bin/env bash
# Completes ohmpair-cli command lines as bash would on Tab and checks what is offered: the
# commands, each command's options, the fixed values of --tolerance, --series, --parts and
# --topology, and file names after --stock. Every command and option that --help names must
# be offered, so the completion cannot fall behind the program.
#   completion_test.sh OHMPAIR_CLI COMPLETION_SCRIPT   sources the script itself
#   completion_test.sh OHMPAIR_CLI SHARE_DIR           lets bash-completion find it under SHARE_DIR,
#                                                      as in an installed package (usr/share)
set -eo pipefail
export LC_ALL=C
cli=$(realpath "$1")
where=$(realpath "$2")
fail() { echo "FAIL: $*" >&2; exit 1; }

bash_completion=/usr/share/bash-completion/bash_completion
[ -f "$bash_completion" ] || fail "bash-completion is not installed (apt-get install bash-completion)"
# shellcheck disable=SC1090
source "$bash_completion"
if [ -d "$where" ]; then
    # Only SHARE_DIR: no completion of the user's or of the machine's may stand in for it.
    BASH_COMPLETION_USER_DIR=/nonexistent XDG_DATA_DIRS=$where __load_completion ohmpair-cli ||
        fail "bash-completion finds no completion for ohmpair-cli under $where"
else
    # shellcheck disable=SC1090
    source "$where" || fail "$where does not load"
fi
complete -p ohmpair-cli > /dev/null 2>&1 || fail "the completion does not register for ohmpair-cli"

# Prints what Tab offers at the end of LINE, sorted, on one line.
offered() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<< "$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    local function
    function=$(complete -p ohmpair-cli | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    "$function" ohmpair-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

stock=$(mktemp -d)
# Designs in a folder of their own, so that the stock folder's listings stay as they are.
designs=$(mktemp -d)
trap 'rm -rf "$stock" "$designs"' EXIT
touch "$stock/resistors.txt" "$stock/reserve.txt"
mkdir "$designs/sheets"
touch "$designs/amp.kicad_sch" "$designs/bom.csv" "$designs/notes.txt" "$designs/amp.kicad_pcb"
cd "$stock"

# command line | what Tab offers (sorted)
cases=(
    "ohmpair-cli |--help --version best divider pair partner solve"
    "ohmpair-cli pa|pair partner"
    "ohmpair-cli --v|--version"
    "ohmpair-cli pair --|--help --json --tolerance"
    "ohmpair-cli partner 1000 --|--help --json --r1 --tolerance"
    "ohmpair-cli pair 1234 --tolerance |1% 10% 5%"
    "ohmpair-cli partner 1k --tolerance=|1% 10% 5%"
    "ohmpair-cli pair 1234 --tolerance 1|1% 10%"
    "ohmpair-cli partner 1000 --r1 |"
    "ohmpair-cli pair 12|"
    "ohmpair-cli best 4321 --series E1|E12 E192"
    "ohmpair-cli best 4321 --series |E12 E192 E24 E3 E48 E6 E96"
    "ohmpair-cli best 4321 --parts |1 2 3 4"
    "ohmpair-cli best 4321 --topology |any parallel series"
    "ohmpair-cli best --batch --tolerance |0.5% 1% 10% 2% 20% 40% 5%"
    "ohmpair-cli best 4321 --stock |reserve.txt resistors.txt"
    "ohmpair-cli best 4321 --stock=res|reserve.txt resistors.txt"
    "ohmpair-cli best 4321 --to|--tolerance --top --topology"
    "ohmpair-cli divider --parts-per-leg |1 2"
    "ohmpair-cli divider --vin 12 --vout 3.3 --stock resi|resistors.txt"
    "ohmpair-cli divider 0.33 --total|--total-max --total-min"
    "ohmpair-cli divider --v|--vin --vout --vref"
    "ohmpair-cli divider --max-current |"
    "ohmpair-cli divider 0.3 --m|--max --max-current --min"
    "ohmpair-cli best 4321 --design $designs/|$designs/amp.kicad_sch $designs/bom.csv $designs/sheets"
    "ohmpair-cli divider 0.5 --design=$designs/a|$designs/amp.kicad_sch"
    "ohmpair-cli best 4321 --li|--list-values"
    "ohmpair-cli divider --de|--design"
    "ohmpair-cli solve 1+Rf/Rg 11 --l|--let"
    "ohmpair-cli solve R1*100n 1m --let |"
    "ohmpair-cli solve R1*100n --batch --series |E12 E192 E24 E3 E48 E6 E96"
    "ohmpair-cli s|solve"
)
failures=0
for case in "${cases[@]}"; do
    line=${case%%|*}
    expected=${case#*|}
    actual=$(offered "$line")
    if [ "$actual" != "$expected" ]; then
        echo "FAIL: '$line' offers '$actual', expected '$expected'" >&2
        failures=$((failures + 1))
    fi
done

# Whatever --help names is offered: each command on a usage line, and each option; and each
# option that a command's own --help names is offered after that command.
help=$("$cli" --help) || fail "ohmpair-cli --help failed"
commands=$(sed -n 's/^ *ohmpair-cli \([a-z][a-z-]*\).*/\1/p' <<< "$help" | sort -u)
[ -n "$commands" ] || fail "found no command in ohmpair-cli --help"
all_options=""
for command in $commands; do
    [[ " $(offered "ohmpair-cli ") " == *" $command "* ]] || {
        echo "FAIL: the completion does not offer the command $command" >&2
        failures=$((failures + 1))
    }
    command_options=$(offered "ohmpair-cli $command --")
    all_options+=" $command_options"
    command_help=$("$cli" "$command" --help) || fail "ohmpair-cli $command --help failed"
    [ "$command_help" != "$help" ] || continue
    mapfile -t command_help_options < <(grep -o -- '--[a-z][a-z0-9-]*' <<< "$command_help" | sort -u)
    for option in "${command_help_options[@]}"; do
        [[ " $command_options " == *" $option "* ]] || {
            echo "FAIL: ohmpair-cli $command --help names $option, the completion does not offer it there" >&2
            failures=$((failures + 1))
        }
    done
done
all_options+=" $(offered "ohmpair-cli --")"
mapfile -t help_options < <(grep -o -- '--[a-z][a-z0-9-]*' <<< "$help" | sort -u)
for option in "${help_options[@]}"; do
    [[ " $all_options " == *" $option "* ]] || {
        echo "FAIL: ohmpair-cli --help names $option, the completion does not offer it" >&2
        failures=$((failures + 1))
    }
done

[ "$failures" -eq 0 ] || exit 1
echo "completion test passed: ${#cases[@]} command lines, commands $(paste -sd ' ' <<< "$commands")"
