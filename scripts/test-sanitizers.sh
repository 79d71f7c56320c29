#!/bin/sh
# The second half of CI: builds the test suite and the fuzz targets with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-sanitize/ (no benchmarks), runs every test there, then
# fuzzes each target for a minute from its seed corpus. Any report fails the run.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=build-sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DVANTRELO_WERROR=ON \
    -DVANTRELO_SANITIZE=ON -DVANTRELO_FUZZ=ON -DVANTRELO_BUILD_BENCH=OFF
cmake --build "$build"
# A status of its own, so that a report is never taken for a program's own failure status.
export ASAN_OPTIONS=check_initialization_order=1:strict_init_order=1:exitcode=86
export UBSAN_OPTIONS=print_stacktrace=1:exitcode=86
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
for target in formula evaluation run; do
    ./scripts/fuzz.sh "$build" "$target" 60
done
