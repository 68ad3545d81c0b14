#!/usr/bin/env bash
# Installs the Debian 12 packages Kelmora needs to build, run and test.
# Only packages that are missing are installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev libqt5opengl5-dev libqt5svg5-dev libqt5sql5-sqlite qtpdf5-dev
  libtbb-dev libjpeg62-turbo-dev libpng-dev libtiff-dev liblcms2-dev
  libde265-dev libheif-dev libexempi-dev libzzip-dev libpugixml-dev libxml2-dev
  libglm-dev libjxl-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core
  clang-14 libclang-rt-14-dev
  python3 python3-numpy python3-pil
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
