#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, runs each on every seed of its corpus, then fuzzes
# each for a bounded time. CI runs it after the tests.
#
#   tests/fuzz/run.sh [SECONDS]      SECONDS per fuzzer, 60 when left out
#
# Environment:
#   OHMPAIR_FUZZ_BUILD_DIR   build folder (default: build-fuzz at the top of the tree)
#   OHMPAIR_FUZZ_JOBS        parallel build jobs (default 2)
#   OHMPAIR_FUZZ_ONLY        space-separated fuzzer names to run instead of all of them
#
# Each fuzzer starts from a copy of its seeds (tests/fuzz/corpus/NAME/) in a temporary folder,
# so what it discovers never lands in the source tree. A crash, a broken property, a leak or a
# hang is kept with the fuzzer's log under BUILD_DIR/fuzz-findings/NAME/. One line per fuzzer:
#   NAME: N executions, findings: none | <path of the saved input>
# The exit status is 1 when a seed breaks a property or fuzzing found anything, 2 when the
# tools or the build are missing.
set -euo pipefail

seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [SECONDS]   (a whole number of seconds per fuzzer, default 60)" >&2
    exit 2
fi

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${OHMPAIR_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${OHMPAIR_FUZZ_JOBS:-2}

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
    echo "$0: clang is missing; install it with: apt-get install clang libclang-rt-14-dev" >&2
    exit 2
fi
for tool in cmake ninja; do
    if ! command -v "$tool" >/dev/null; then
        echo "$0: $tool is missing; install it with: apt-get install cmake ninja-build" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ohmpair-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# libFuzzer ships apart from clang on Debian: link the smallest fuzzer to see that it is there.
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o "$work/probe" >"$work/probe.log" 2>&1; then
    cat "$work/probe.log" >&2
    echo "$0: clang cannot link a libFuzzer target; install it with: apt-get install clang libclang-rt-14-dev" >&2
    exit 2
fi

# A folder configured with another compiler keeps it; the fuzzers need clang.
if [ -f "$build/CMakeCache.txt" ] && ! grep -Eq '^CMAKE_CXX_COMPILER:[A-Z]+=.*clang\+\+' "$build/CMakeCache.txt"; then
    echo "$0: $build was configured with another compiler; remove it or set OHMPAIR_FUZZ_BUILD_DIR" >&2
    exit 2
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DOHMPAIR_BUILD_FUZZERS=ON \
    -DOHMPAIR_BUILD_TESTS=OFF -DOHMPAIR_BUILD_BENCH=OFF >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log" >&2
    echo "$0: configuring $build failed" >&2
    exit 2
}
if ! cmake --build "$build" --parallel "$jobs" --target ohmpair_fuzzers; then
    echo "$0: building the fuzzers in $build failed" >&2
    exit 2
fi

list=$build/tests/fuzz/fuzzers.txt
if [ ! -s "$list" ]; then
    echo "$0: no fuzzers listed in $list" >&2
    exit 2
fi

# Qt needs no display for the RTF reader's documents.
export QT_QPA_PLATFORM=offscreen
# Undefined behaviour stops the run like a crash does, with its stack.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Every seed first, fuzzing nothing: a seed that breaks a property fails the run at once.
if ! cmake -DLIST="$list" -P "$root/tests/fuzz/replay_seeds.cmake"; then
    echo "$0: a seed breaks a property" >&2
    exit 1
fi

found=0
summary=()
while IFS=$'\t' read -r name executable seeds extra; do
    [ -n "$name" ] || continue
    if [ -n "${OHMPAIR_FUZZ_ONLY:-}" ] && [[ " $OHMPAIR_FUZZ_ONLY " != *" $name "* ]]; then
        continue
    fi
    corpus=$work/$name/corpus
    findings=$build/fuzz-findings/$name
    mkdir -p "$corpus"
    rm -rf "$findings"
    mkdir -p "$findings"
    cp "$seeds"/* "$corpus"/
    if [ -n "$extra" ]; then
        IFS=$'\t' read -r -a extra_seeds <<<"$extra"
        cp "${extra_seeds[@]}" "$corpus"/
    fi

    echo "== $name: fuzzing for $seconds s"
    log=$findings/fuzz.log
    # -timeout: one input running this long is a hang; -report_slow_units: one running this long
    # is kept as slow. The largest searches an argument list can ask for (two resistors a leg over
    # all of E192, no total limit; at worst a ratio a hair off one that hundreds of thousands of
    # dividers meet exactly) take 3 to 13 s in this instrumented build, under 1 s in a release
    # build; a hang runs on for ever. They are no seeds: the fuzzer would spend its minute on their
    # slow mutations (the divider tests check the tie case). The run's own limit is -max_total_time.
    status=0
    "$executable" -max_total_time="$seconds" -timeout=30 -report_slow_units=30 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" </dev/null >"$log" 2>&1 || status=$?

    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    artifacts=$(find "$findings" -maxdepth 1 -type f ! -name fuzz.log | sort | tr '\n' ' ')
    if [ -z "$artifacts" ] && [ "$status" -ne 0 ]; then
        artifacts="exit status $status without a saved input, see $log"
    fi
    if [ -n "$artifacts" ]; then
        found=1
        tail -n 40 "$log" >&2
        line="$name: ${executions:-?} executions, findings: ${artifacts% }"
    else
        line="$name: ${executions:-?} executions, findings: none"
    fi
    echo "$line"
    summary+=("$line")
    rm -rf "${work:?}/$name"
done <"$list"

echo
echo "Summary ($seconds s per fuzzer):"
printf '  %s\n' "${summary[@]}"
exit $found
