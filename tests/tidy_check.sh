#!/usr/bin/env bash
# Fails when Debian 12's clang-tidy-14, with the root .clang-tidy, finds anything in engine/, cli/ or
# requests/. It reads how each file is compiled from the build's compile_commands.json.
#   tidy_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
cd "$source_dir"
files=$(git ls-files 'engine/*.cpp' 'cli/*.cpp' 'requests/*.cpp' 2>/dev/null || find engine cli requests -name '*.cpp')
# Two at a time, as the machines it runs on have two cores; any finding fails the run.
printf '%s\n' $files | xargs -P 2 -n 4 clang-tidy-14 -p "$build" --quiet
echo "tidy check passed: $(wc -w <<< "$files") files"
