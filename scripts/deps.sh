#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and this machine lacks.
QUINTAVER_PACKAGES=(
    cmake ninja-build g++ pkg-config ccache git
    qt6-base-dev qt6-serialport-dev libgl-dev qt6-image-formats-plugins
    libsqlcipher-dev libfftw3-dev libfontconfig-dev libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-liberation2 fonts-urw-base35 xdg-utils poppler-utils qt6-translations-l10n
)

quintaver_install_deps() {
    local missing=()
    local pkg
    for pkg in "${QUINTAVER_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
