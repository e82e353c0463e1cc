#!/usr/bin/env bash
# Installs what building and testing Deskwand needs on Debian, if missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libzip-dev libpugixml-dev zip
    libpoppler-glib-dev libpoppler-cpp-dev libcairo2-dev nlohmann-json3-dev
    libturbojpeg0-dev
    libreoffice-impress-nogui
    libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good libtag1-dev
    libjpeg62-turbo-dev libpng-dev
    libsystemd-dev dbus-daemon mpv mpv-mpris playerctl
    xvfb xauth fonts-dejavu-core xdotool x11-utils imagemagick
    dbus at-spi2-core python3-pyatspi
    python3 libxcb1
    clang-format
    chromium chromium-driver python3-selenium
    libhttp-parser-dev libwslay-dev libssl-dev libqrencode-dev nlohmann-json3-dev python3-websockets
    desktop-file-utils appstream hicolor-icon-theme
    dpkg-dev file lintian
    stress-ng
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
