#!/usr/bin/env bash
# Installs what is missing, builds Kelmora with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
# A checkout in another folder reuses the compiler cache of this one.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKMO_BUILD_TESTS=ON
cmake --build build
cd build
ctest --output-on-failure -j"$(nproc)"
