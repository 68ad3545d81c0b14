#!/usr/bin/env bash
# Installs the Debian 12 packages Kelmora needs. Only packages that are
# missing are installed.
#   bash tools/install-deps.sh          what building and running need
#   bash tools/install-deps.sh --tests  that, plus what only the tests need
set -euo pipefail

# Building and running (udisks2 ejects removable volumes for the user; the
# image-format plugins let saved frames be written as TIFF; pugixml and
# libxml2 read the camera descriptions of the two rawspeed generations, whose
# OpenMP comes with the compiler).
BUILD_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-private-dev libqt5opengl5-dev libqt5svg5-dev libqt5sql5-sqlite qtpdf5-dev
  libtbb-dev libjpeg62-turbo-dev libpng-dev libtiff-dev liblcms2-dev
  libde265-dev libheif-dev libexempi-dev libzzip-dev libpugixml-dev libxml2-dev
  libglm-dev libjxl-dev zlib1g-dev libdeflate-dev libxcb1-dev libx11-dev
  libgl1-mesa-dri fonts-dejavu-core fonts-liberation2
  udisks2 qt5-image-formats-plugins
)

# Tests only: test frameworks, the virtual X server of the OpenGL tests, the
# fuzzing compiler, the Python builders of test files, the file-system
# makers of the loop-mounted volume test, the SQLite shell that looks
# into the thumbnail database, the key sender and screen grabber of the
# real-program tests, the desktop's checker of the desktop entry and the MIME
# database its types are drawn from, and the independent XMP readers the
# sidecar tests compare against.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  clang-14 libclang-rt-14-dev
  python3 python3-numpy python3-pil
  dosfstools e2fsprogs
  sqlite3
  xdotool imagemagick
  desktop-file-utils shared-mime-info
  exiv2 libxml2-utils
)

PACKAGES=("${BUILD_PACKAGES[@]}")
if [ "${1:-}" = "--tests" ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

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
