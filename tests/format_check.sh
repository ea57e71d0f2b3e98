#!/usr/bin/env bash
# Fails when a C++ file of the repository is not formatted by the root .clang-format, as
# Debian 12's clang-format-14 formats it.
#   format_check.sh SOURCE_DIR
set -euo pipefail
cd "$1"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find engine windows cli tests bench resources -name '*.cpp' -o -name '*.h')
clang-format-14 --dry-run --Werror $files
echo "format check passed: $(wc -w <<< "$files") files"
