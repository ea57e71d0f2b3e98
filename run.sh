#!/usr/bin/env bash
# Installs what the programs need, builds them (no tests, no benchmarks) and starts the
# desktop program; build/cli/ohmpair-cli is built beside it.
#   ./run.sh              the classic windows
#   ./run.sh --finder     Ohmpair Finder, the network and divider window
#   ./run.sh --web [PORT] the web page, built and served on 127.0.0.1 (default port 8080)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

# ./run.sh --web [PORT]: the web page, built and served on 127.0.0.1 (default port 8080).
if [ "${1:-}" = --web ]; then
    port=${2:-8080}
    if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
        echo "run.sh: --web PORT must be a number from 1 to 65535, not '$port'" >&2
        exit 2
    fi
    port=$((10#$port))
    ohmpair_ensure_packages "${OHMPAIR_WEB_PACKAGES[@]}"
    web/build.sh build-web
    # Our own server sends the files gzip-compressed, as static hosts do.
    exec python3 web/serve.py build-web/site "$port"
fi

ohmpair_ensure_packages "${OHMPAIR_RUN_PACKAGES[@]}"
ohmpair_configure build -DOHMPAIR_BUILD_TESTS=OFF -DOHMPAIR_BUILD_BENCH=OFF
if [ "${1:-}" = --finder ]; then
    shift
    cmake --build build --target ohmpair-finder ohmpair-cli
    exec ./build/finder/ohmpair-finder "$@"
fi
cmake --build build --target ohmpair ohmpair-cli
exec ./build/windows/ohmpair "$@"
