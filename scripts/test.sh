#!/bin/sh
# Installs what is missing, builds everything and runs every test through ctest.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRELO_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
