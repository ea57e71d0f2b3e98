#!/usr/bin/env bash
# Installs what the programs need, builds them (no tests, no benchmarks) and starts the
# desktop program.
#   ./run.sh            the classic windows
#   ./run.sh --finder   Ohmpair Finder, the network and divider window
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
ohmpair_ensure_packages "${OHMPAIR_RUN_PACKAGES[@]}"
ohmpair_configure build -DOHMPAIR_BUILD_TESTS=OFF -DOHMPAIR_BUILD_BENCH=OFF
if [ "${1:-}" = --finder ]; then
    shift
    cmake --build build --target ohmpair-finder
    exec ./build/finder/ohmpair-finder "$@"
fi
cmake --build build --target ohmpair ohmpair-cli
exec ./build/windows/ohmpair "$@"
