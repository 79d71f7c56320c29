#!/bin/sh
# Installs what is missing, builds the program and opens its window.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRELO_WERROR=OFF
cmake --build build
exec ./build/app/vantrelo
