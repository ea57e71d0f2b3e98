#!/usr/bin/env bash
# Builds the web page with Debian's emscripten: web/build.sh [BUILD_DIR] [CMAKE_OPTION...]
# (default build-web).
# The page is BUILD_DIR/site: index.html, style.css, app.js, worker.js, ohmpair.js and ohmpair.wasm,
# each with its gzip copy (NAME.gz) for servers that send compressed files (web/serve.py).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-web
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
    dir=$1
    shift
fi
# Emscripten's JavaScript optimizer runs on node and looks for its modules where Debian puts
# them, which a node that is not Debian's own does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel "$@" >/dev/null
cmake --build "$dir" --target ohmpair_site
