#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and running Morvena needs.
# Usable as root or through sudo; does nothing when everything is already present.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev
  libgl-dev libxkbcommon-dev libxcb1-dev
  qt6-qpa-plugins
  xvfb # the tests that run the program or the desktop capture under an X server of their own
  fonts-noto-core fonts-dejavu-core fontconfig
  clang libclang-rt-14-dev
  gzip time ccache
  dbus-daemon dbus-bin # a real session bus for the tests that show the program uses one
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi

echo "Installing: ${missing[*]}"
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
