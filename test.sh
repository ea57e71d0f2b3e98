#!/usr/bin/env bash
# Installs what is missing, builds Ohmpair with its tests and benchmarks, and runs every test.
#   ./test.sh               the release build in build/
#   ./test.sh --sanitizers  the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
ohmpair_ensure_packages "${OHMPAIR_RUN_PACKAGES[@]}" "${OHMPAIR_TEST_PACKAGES[@]}" "${OHMPAIR_WEB_PACKAGES[@]}" \
    "${OHMPAIR_WEB_TEST_PACKAGES[@]}"
werror=OFF
[ "${CI:-}" = true ] && werror=ON

if [ "${1:-}" = --sanitizers ]; then
    ohmpair_configure build-sanitizers -DOHMPAIR_WERROR=$werror -DOHMPAIR_BUILD_TESTS=ON -DOHMPAIR_BUILD_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    cmake --build build-sanitizers
    # Qt and fontconfig keep caches for the life of the process; leaks are not what this run is for.
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir build-sanitizers --output-on-failure --timeout 600 -E 'package_test|tidy_check|plain_build_test'
    exit
fi

# The web page first: the browser test in ctest serves it. run.sh may have turned the tests
# and benchmarks off in the same folder.
web/build.sh build-web -DOHMPAIR_WERROR=$werror
ohmpair_configure build -DOHMPAIR_WERROR=$werror -DOHMPAIR_BUILD_TESTS=ON -DOHMPAIR_BUILD_BENCH=ON \
    -DOHMPAIR_WEB_SITE="$PWD/build-web/site"
cmake --build build
ctest --test-dir build --output-on-failure --timeout 300
