#!/bin/sh
# The second half of CI: builds the test suite and the fuzz targets with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-sanitize/ (no benchmarks), runs the tests there, then
# fuzzes each target for twenty seconds from its seed corpus; then runs the threaded tests under
# ThreadSanitizer in build-tsan/. Any report fails the run.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=build-sanitize
# Line tables alone (-g1) are what the reports need, and build faster than full debug information.
debug_flags="-O2 -g1 -DNDEBUG"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$debug_flags" \
    -DVANTRELO_WERROR=ON -DVANTRELO_SANITIZE=ON -DVANTRELO_FUZZ=ON -DVANTRELO_BUILD_BENCH=OFF
cmake --build "$build"
# A status of its own, so that a report is never taken for a program's own failure status.
export ASAN_OPTIONS=check_initialization_order=1:strict_init_order=1:exitcode=86
export UBSAN_OPTIONS=print_stacktrace=1:exitcode=86
export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizers/lsan.supp"
# The three examples paved whole, the fine boxes and the memory budget's runs are the slowest tests
# by far under the sanitizers and run no code that the random maps and the small domains do not:
# they run in the first half of CI only.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" \
    -E 'TheThreeExamples|paves_each_example_whole_with_both_engines|FineBoxesWithTheTreeBudgetSpent|MemoryBudgetStopsAtTheSameBox'
# Twenty seconds per target keep CI within its time; scripts/fuzz.sh runs longer by hand.
for target in formula evaluation run; do
    ./scripts/fuzz.sh "$build" "$target" 20
done

# ThreadSanitizer, in a build of its own (it cannot share one with AddressSanitizer): the tests
# where threads share data, the engine's helpers, the tree's store of pairs, the parser on two
# threads and the window's worker.
tsan=build-tsan
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$debug_flags" \
    -DVANTRELO_WERROR=ON -DVANTRELO_TSAN=ON -DVANTRELO_BUILD_BENCH=OFF
cmake --build "$tsan" --target paving_tests app_tests expr_tests
export TSAN_OPTIONS="halt_on_error=1:exitcode=86:suppressions=$(pwd)/tests/sanitizers/tsan.supp"
# The three examples in both modes and the fine boxes share their threading with the random maps
# and the tree's spent budget, and would double the stage's time.
"$tsan/tests/paving/paving_tests" --gtest_filter='Engines.*:PairStore.ThreadsShareOneBudget:-Engines.TheThreeExamples:Engines.TheThreeExamplesRigorous:Engines.FineBoxesWithTheTreeBudgetSpent'
"$tsan/tests/expr/expr_tests" --gtest_filter='*Threads*'
QT_QPA_PLATFORM=offscreen "$tsan/tests/app/app_tests"
