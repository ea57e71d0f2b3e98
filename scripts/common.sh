# Shared by run.sh and test.sh: install what a fresh Debian 12 machine lacks, then configure.
# Sourced, not run.

OHMPAIR_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins fonts-liberation fonts-urw-base35 fonts-dejavu-core
    lintian help2man man-db groff-base bash-completion
    desktop-file-utils appstream dpkg-dev file clang-format)

# The web page: Debian's emscripten builds it; the browser test drives headless Chromium
# through Selenium (run by Debian's own python3).
OHMPAIR_WEB_PACKAGES=(emscripten)
OHMPAIR_WEB_TEST_PACKAGES=(emscripten chromium chromium-driver python3-selenium)

ohmpair_ensure_packages() {
    local missing=() package
    for package in "${OHMPAIR_PACKAGES[@]}" "$@"; do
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
