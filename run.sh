#!/usr/bin/env bash
# Installs what is missing, builds Ohmpair and starts the desktop program.
#   ./run.sh            the classic windows
#   ./run.sh --finder   Ohmpair Finder, the network and divider window
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
ohmpair_ensure_packages
ohmpair_configure build
if [ "${1:-}" = --finder ]; then
    shift
    cmake --build build --target ohmpair-finder
    exec ./build/finder/ohmpair-finder "$@"
fi
cmake --build build --target ohmpair ohmpair-cli
exec ./build/windows/ohmpair "$@"
