#!/usr/bin/env bash
# Installs what is missing, builds Kelmora and starts it, optionally on the
# folder or file given as argument.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKMO_BUILD_TESTS=OFF
cmake --build build --target kelmora
exec ./build/app/kelmora "$@"
