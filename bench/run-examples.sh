#!/bin/sh
# Times the three examples with both engines (median of 5, Google Benchmark) and measures the
# peak memory of one command-line run of each, in a scratch directory.
# Usage: bench/run-examples.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

"$build/bench/bench_paving" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_filter='_median$|.' 2>/dev/null | grep -E 'median|Benchmark|^-' || true

echo
echo "Peak memory (maximum resident set, one run each):"
for example in start m ribbon; do
    for engine in "--reference" ""; do
        /usr/bin/time -f "%M" -o mem.txt "$build/cli/vantrelo-cli" --example "$example" \
            $engine --quiet --boxes boxes.csv
        printf '  %-7s %-12s %6s KiB  boxes: %s\n' "$example" "${engine:---fast}" \
            "$(cat mem.txt)" "$(tail -n +2 boxes.csv | cut -d, -f5 | sort | uniq -c |
                awk '{printf "%s%s x degree %s", sep, $1, $2; sep=", "}')"
    done
done
