#!/bin/sh
# Runs the three examples on both engines and prints a Markdown table: median wall time of 5 runs
# (Google Benchmark, reference and fast engine in the same run, repetitions interleaved), the
# ratio, the peak memory of one command-line run of each engine, and the boxes per colour; then
# the fast engine's time on the M function for three values of epsilon; then the cost of rigorous
# rounding on the fast engine. Runs in a scratch
# directory (every run writes its six LaTeX files into the working directory).
# Usage: bench/run-examples.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# Repetitions of all the benchmarks run in random order, so that a slow spell of this shared
# machine falls on every engine alike rather than on one of them.
"$build/bench/bench_paving" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    2>/dev/null | awk '/_median/ { sub(/\/real_time_median$/, "", $1); print $1, $2 }' >medians

median() { awk -v name="$1" '$1 == name { print $2 }' medians; }

# Peak resident memory in MiB and the boxes per colour of one command-line run.
measure() {
    /usr/bin/time -f "%M" -o mem "$build/cli/vantrelo-cli" --example "$1" $2 --quiet \
        --boxes boxes.csv
    awk '{ printf "%.0f", $1 / 1024 }' mem
}
colours() {
    tail -n +2 boxes.csv | awk -F, '{ n[$5]++ }
        END { split("yellow red fuchsia black green", c, " ");
              for (d = 1; d <= 4; d++) if (n[d]) { printf "%s%s %d", sep, c[d + 1], n[d]; sep = ", " }
              printf "%s%s %d", sep, c[1], n[0] }'
}

echo "| Example | Reference (ms) | Fast, 1 thread (ms) | Fast, 2 threads (ms) | Ratio | Peak memory, reference / fast (MiB) | Boxes per colour |"
echo "|---|---|---|---|---|---|---|"
for example in start:start_up m:m_function ribbon:ribbon_function; do
    short=${example%%:*}
    long=${example#*:}
    reference=$(median "$long/reference")
    one=$(median "$long/fast/threads:1")
    two=$(median "$long/fast/threads:2")
    reference_memory=$(measure "$short" --reference)
    fast_memory=$(measure "$short" "")
    ratio=$(awk -v r="$reference" -v f="$two" 'BEGIN { printf "%.1f", r / f }')
    echo "| $short | $reference | $one | $two | $ratio | $reference_memory / $fast_memory | $(colours) |"
done
echo
echo "| M function, fast engine, all cores | epsilon 0.004 | epsilon 0.002 | epsilon 0.001 |"
echo "|---|---|---|---|"
echo "| median (ms) | $(median m_function/fast/epsilon:0.004000) | $(median m_function/fast/epsilon:0.002000) | $(median m_function/fast/epsilon:0.001000) |"
echo
echo "| Example | Fast, 1 thread (ms) | rigorous | cost | Fast, 2 threads (ms) | rigorous | cost |"
echo "|---|---|---|---|---|---|---|"
for example in start:start_up m:m_function ribbon:ribbon_function; do
    short=${example%%:*}
    long=${example#*:}
    one=$(median "$long/fast/threads:1")
    one_rigorous=$(median "$long/fast/threads:1/rigorous")
    two=$(median "$long/fast/threads:2")
    two_rigorous=$(median "$long/fast/threads:2/rigorous")
    cost_one=$(awk -v r="$one_rigorous" -v n="$one" 'BEGIN { printf "%.2f", r / n }')
    cost_two=$(awk -v r="$two_rigorous" -v n="$two" 'BEGIN { printf "%.2f", r / n }')
    echo "| $short | $one | $one_rigorous | $cost_one | $two | $two_rigorous | $cost_two |"
done
