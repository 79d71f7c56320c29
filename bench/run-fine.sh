#!/bin/sh
# Fine pavings: each example at epsilon 0.001 halved six times, one command-line run per cell,
# timed with /usr/bin/time (wall seconds and peak resident memory). The reference engine stops at
# 6.25e-5, where one run of it takes half a minute. Prints a Markdown table per example: time and
# peak memory of both engines, the fast engine's growth per halving, the ratio and the boxes.
# Usage: bench/run-fine.sh [BUILD_DIR] [THREADS]   (default: build, one thread per core)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
threads=${2:-0}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

epsilons="0.001 0.0005 0.00025 0.000125 0.0000625 0.00003125 0.000015625"
reference_limit=0.0000625

# "seconds peak_MB boxes" of one run.
measure() {
    example=$1
    epsilon=$2
    shift 2
    if [ "$threads" != 0 ]; then
        set -- "$@" --threads "$threads"
    fi
    /usr/bin/time -f "%e %M" -o time.txt "$build/cli/vantrelo-cli" --example "$example" \
        --epsilon "$epsilon" "$@" >summary.txt
    boxes=$(sed -n 's/.*; \([0-9]*\) boxes in.*/\1/p' summary.txt)
    awk -v boxes="$boxes" '{ printf "%s %.0f %s", $1, $2 / 1024, boxes }' time.txt
}

for example in start m ribbon; do
    echo "### $example"
    echo
    echo "| epsilon | fast (s) | growth | fast peak (MB) | reference (s) | reference peak (MB) | ratio | boxes |"
    echo "|---|---|---|---|---|---|---|---|"
    previous=""
    for epsilon in $epsilons; do
        set -- $(measure "$example" "$epsilon")
        fast=$1 fast_mb=$2 boxes=$3
        growth=$(awk -v p="$previous" -v f="$fast" 'BEGIN { if (p == "") print "-"; else printf "%.2f", f / p }')
        previous=$fast
        reference="" reference_mb="" ratio=""
        if awk -v e="$epsilon" -v l="$reference_limit" 'BEGIN { exit !(e >= l) }'; then
            set -- $(measure "$example" "$epsilon" --reference)
            reference=$1 reference_mb=$2
            ratio=$(awk -v r="$reference" -v f="$fast" 'BEGIN { printf "%.1f", r / f }')
        fi
        echo "| $epsilon | $fast | $growth | $fast_mb | $reference | $reference_mb | $ratio | $boxes |"
    done
    echo
done
