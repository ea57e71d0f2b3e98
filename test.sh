#!/usr/bin/env bash
# Installs what is missing, builds Ohmpair with its tests and benchmarks, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
ohmpair_ensure_packages
werror=OFF
[ "${CI:-}" = true ] && werror=ON
ohmpair_configure build -DOHMPAIR_WERROR=$werror
cmake --build build
ctest --test-dir build --output-on-failure --timeout 300
