#!/usr/bin/env bash
# Installs what is missing, builds Ohmpair and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
ohmpair_ensure_packages
ohmpair_configure build
cmake --build build --target ohmpair ohmpair-cli
exec ./build/windows/ohmpair "$@"
