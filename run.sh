#!/usr/bin/env bash
# Installs what the programs need, builds them (no tests, no benchmarks) and starts the
# desktop program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
ohmpair_ensure_packages "${OHMPAIR_RUN_PACKAGES[@]}"
ohmpair_configure build -DOHMPAIR_BUILD_TESTS=OFF -DOHMPAIR_BUILD_BENCH=OFF
cmake --build build --target ohmpair ohmpair-cli
exec ./build/windows/ohmpair "$@"
