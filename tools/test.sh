#!/usr/bin/env bash
# Installs what is missing, builds Kelmora with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
# A checkout in another folder reuses the compiler cache of this one.
export CCACHE_BASEDIR="$PWD"
# The rawspeed bridges are built when the rawspeed source lies beside the
# checkout.
rawspeed=OFF
if [ -d ../shared/rawspeed/current ] && [ -d ../shared/rawspeed/old ]; then rawspeed=ON; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKMO_BUILD_TESTS=ON -DKMO_WITH_RAWSPEED=$rawspeed
cmake --build build
cd build
ctest --output-on-failure -j"$(nproc)"
