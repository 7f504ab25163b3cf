#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (the second test
# stage runs the widget tests on Xvfb with the openbox window manager, and
# reads the grid over AT-SPI: a D-Bus session, at-spi2-core's accessibility
# bus and pyatspi for the system's Python; the translations are compiled with
# Qt's lrelease and checked with its lupdate, and the German window's tests
# need Qt's own German catalogue). Safe to run again: it does
# nothing when every package is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libjemalloc-dev
  xvfb openbox xdotool x11-utils
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
