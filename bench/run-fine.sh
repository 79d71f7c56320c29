#!/bin/sh
# Fine pavings: each example at epsilon 0.001 halved six times, timed with /usr/bin/time (wall
# seconds and peak resident memory): the fast engine's cells the best of five command-line runs,
# taken in five rounds over all the examples and widths, the reference engine's one run, down to
# 6.25e-5, where one run of it takes half a minute. Prints a Markdown table per example: time and
# peak memory of both engines, the fast engine's growth per halving, the ratio and the boxes per
# colour; then, from 6.25e-5 down, the fast engine on one thread and on two (the best of five
# runs each, taken in turn and in rounds over the examples and widths), and its speed-up, beside
# what this machine's cores give at that moment: two runs on one thread each at once, against one
# alone, and a cache line's round trip between the two cores.
# Usage: bench/run-fine.sh [BUILD_DIR] [THREADS]   (default: build, one thread per core)
# RUNS=N sets the runs of each cell of the fast engine (five unless told): this virtual machine's
# slow spells made the cores' own gain range from 1.64 to 3.13 within one run of the script, and
# the host moves its two cores between sharing a cache and not, which slows runs on two threads
# by up to a quarter for a minute or more at a time.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
threads=${2:-0}
runs=${RUNS:-5}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

epsilons="0.001 0.0005 0.00025 0.000125 0.0000625 0.00003125 0.000015625"
reference_limit=0.0000625
thread_widths="0.0000625 0.00003125 0.000015625"

# "seconds peak_MB boxes_per_colour" of one run, the colours that occur as "red 158381, yellow
# 266232" (no blanks inside a field: commas and underscores stand for them until printed). The
# wall time is read to the millisecond around the run (/usr/bin/time gives hundredths, a tenth of
# the first rows' runs), the peak from /usr/bin/time.
measure() {
    example=$1
    epsilon=$2
    shift 2
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o time.txt "$build/cli/vantrelo-cli" --example "$example" \
        --epsilon "$epsilon" "$@" >summary.txt
    end=$(date +%s%N)
    colours=$(sed 's/;.*//' summary.txt | tr ',' '\n' |
        awk '$2 != 0 { printf "%s%s_%s", sep, $1, $2; sep = "," }')
    awk -v colours="$colours" -v ns=$((end - start)) \
        '{ printf "%.3f %.1f %s", ns / 1e9, $1 / 1024, colours }' time.txt
}

# The runs of the fast engine at every width of every example, into fast-EXAMPLE-EPSILON.txt: in
# rounds over the examples and widths, so that a slow spell of a shared machine falls on one run
# of several cells rather than on every run of one, whose growth per halving it would make jump.
measure_rounds() {
    rm -f fast-*.txt
    for run in $(seq "$runs"); do
        for example in $examples; do
            for epsilon in $epsilons; do
                measure "$example" "$epsilon" $(thread_option) >>"fast-$example-$epsilon.txt"
                echo >>"fast-$example-$epsilon.txt"
            done
        done
    done
}

# "seconds peak_MB boxes_per_colour" of the fastest of the runs in file $1, with the largest peak
# of them: a slow spell lengthens a run and never shortens one.
best_of() {
    sort -n "$1" | awk 'NR == 1 { time = $1; colours = $3 } $2 > peak { peak = $2 }
                        END { print time, peak, colours }'
}

# The threads option of the table's runs: one per core unless THREADS says otherwise.
thread_option() {
    if [ "$threads" != 0 ]; then
        echo "--threads $threads"
    fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# The runs on one thread and on two at each width of thread_widths for every example, as
# "EXAMPLE EPSILON THREADS SECONDS ROUND_TRIP_NS" lines into threads.txt, the round trip measured
# just before the run: in rounds over the examples and widths, the runs on one thread and on two
# taken in turn, so that a slow spell of the machine falls on both alike and on one run of several
# rows.
measure_thread_rounds() {
    : >threads.txt
    for run in $(seq "$runs"); do
        for example in $examples; do
            for epsilon in $thread_widths; do
                for count in 1 2; do
                    trip=$("$build/bench/bench_core_round_trip")
                    seconds=$(measure "$example" "$epsilon" --threads $count | cut -d' ' -f1)
                    echo "$example $epsilon $count $seconds $trip" >>threads.txt
                done
            done
        done
    done
}

# "one two trip low high": the least wall time on one thread and on two for the example $1 at
# width $2 in threads.txt, the round trip before that run on two threads, and the least and most
# round trips before the row's runs on two threads.
best_of_each() {
    awk -v x="$1" -v e="$2" '$1 == x && $2 == e {
            if (!($3 in best) || $4 < best[$3]) { best[$3] = $4; trip[$3] = $5 }
            if ($3 == 2 && (low == "" || $5 < low)) low = $5
            if ($3 == 2 && $5 > high) high = $5
        }
        END { print best[1], best[2], trip[2], low, high }' threads.txt
}

# The wall seconds of one run on one thread in folder $3, which it makes.
single_run() {
    mkdir -p "$3"
    (cd "$3" && /usr/bin/time -f "%e" -o time.txt "$build/cli/vantrelo-cli" --example "$1" \
        --epsilon "$2" --threads 1 >/dev/null && cat time.txt)
}

# What two cores give this machine at the moment, for runs of this kind: one run on one thread
# alone ($3 seconds, the best of the runs) against the least mean of two such runs at once, as the
# speed-up of two threads over one that would follow. A virtual machine's second core may share
# its hardware with another machine's; no program's speed-up can pass this figure.
two_core_gain() {
    at_once=$(for run in $(seq "$runs"); do
        single_run "$1" "$2" first >first.txt &
        single_run "$1" "$2" second >second.txt
        wait
        cat first.txt second.txt | awk '{ s += $1 } END { print s / 2 }'
    done | sort -n | head -n 1)
    awk -v a="$3" -v b="$at_once" 'BEGIN { printf "%.2f", 2 * a / b }'
}

examples="start m ribbon"
measure_rounds
measure_thread_rounds
for example in $examples; do
    echo "### $example"
    echo
    echo "| epsilon | fast (s) | growth | fast peak (MB) | reference (s) | reference peak (MB) | ratio | boxes per colour |"
    echo "|---|---|---|---|---|---|---|---|"
    previous=""
    for epsilon in $epsilons; do
        set -- $(best_of "fast-$example-$epsilon.txt")
        fast=$1 fast_mb=$2 colours=$(echo "$3" | sed 's/_/ /g; s/,/, /g')
        growth=$(awk -v p="$previous" -v f="$fast" 'BEGIN { if (p == "") print "-"; else printf "%.2f", f / p }')
        previous=$fast
        reference="" reference_mb="" times=""
        if awk -v e="$epsilon" -v l="$reference_limit" 'BEGIN { exit !(e >= l) }'; then
            set -- $(measure "$example" "$epsilon" --reference)
            reference=$1 reference_mb=$2
            times=$(ratio "$reference" "$fast")
        fi
        echo "| $epsilon | $fast | $growth | $fast_mb | $reference | $reference_mb | $times | $colours |"
    done
    echo
    echo "| epsilon | fast, 1 thread (s) | fast, 2 threads (s) | speed-up | two cores' gain | round trip (ns) |"
    echo "|---|---|---|---|---|---|"
    for epsilon in $thread_widths; do
        set -- $(best_of_each "$example" "$epsilon")
        one=$1 two=$2 trips="$3 ($4 to $5)"
        echo "| $epsilon | $one | $two | $(ratio "$one" "$two") | $(two_core_gain "$example" "$epsilon" "$one") | $trips |"
    done
    echo
done
