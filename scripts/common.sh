# Shared by run.sh and test.sh: install what a fresh Debian 12 machine lacks, then configure.
# Sourced, not run.

# What building and running the programs needs.
OHMPAIR_RUN_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins
    fonts-liberation fonts-urw-base35 fonts-dejavu-core help2man)

# What the tests, benchmarks, fuzzers and checks need on top: GoogleTest and Google Benchmark;
# the package checks' tools; the one pinned clang-format and clang-tidy of the style checks;
# clang with its libFuzzer runtime; the source of a decimal-comma locale (locales); and KiCad's
# demo projects, real designs for the design readers' tests (kicad-demos).
OHMPAIR_TEST_PACKAGES=(libgtest-dev libbenchmark-dev desktop-file-utils appstream dpkg-dev file
    clang-format-14 clang-tidy-14 clang libclang-rt-14-dev locales
    lintian man-db groff-base bash-completion kicad-demos)

# The web page: Debian's emscripten builds it (with cmake and ninja) and python3 serves it; its
# test drives headless Chromium through Selenium (run by Debian's own python3), and fetches the
# axe-core accessibility checker with npm (Debian's, unless an npm is on the PATH already).
OHMPAIR_WEB_PACKAGES=(cmake ninja-build emscripten python3)
OHMPAIR_WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium)
command -v npm >/dev/null 2>&1 || OHMPAIR_WEB_TEST_PACKAGES+=(npm)

# ohmpair_ensure_packages PACKAGE...
ohmpair_ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Install them with:"
        echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
        exit 1
    fi
}

# ohmpair_configure BUILD_DIR [cmake options...]
ohmpair_configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
}
