#!/usr/bin/env bash
# Installs what is missing, builds Kelmora and starts it, optionally on the
# folder or file given as argument.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The rawspeed bridges are built when the rawspeed source lies beside the
# checkout.
rawspeed=OFF
if [ -d ../shared/rawspeed/current ] && [ -d ../shared/rawspeed/old ]; then rawspeed=ON; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKMO_BUILD_TESTS=OFF -DKMO_WITH_RAWSPEED=$rawspeed
cmake --build build --target kelmora
exec ./build/app/kelmora "$@"
