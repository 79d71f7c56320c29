#!/bin/sh
# Fuzzes one libFuzzer target of a build made with VANTRELO_FUZZ=ON, starting from its seed corpus
# in fuzz/corpus/TARGET. New inputs go to CORPUS_DIR (kept, to go on from there later) or to a
# scratch folder; a finding is written to BUILD_DIR/fuzz/findings/ and fails the run.
# Usage: scripts/fuzz.sh BUILD_DIR TARGET SECONDS [CORPUS_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
target=$2
seconds=$3
if [ $# -ge 4 ]; then
    mkdir -p "$4"
    corpus=$(cd "$4" && pwd)
else
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
fi
mkdir -p "$build/fuzz/findings"
# Paths are absolute: the run target works inside a scratch folder of its own while it runs. No
# exec, so that the trap still removes a scratch corpus.
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
    -print_final_stats=1 -dict="$root/fuzz/formula.dict" \
    -artifact_prefix="$build/fuzz/findings/$target-" \
    "$corpus" "$root/fuzz/corpus/$target"
