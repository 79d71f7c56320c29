#!/bin/sh
# Runs every map of docs/maps at a coarse epsilon, as the README's batch study does, and checks
# that tools/summary-table.sh gives one row per record with the record's boxes and outcome.
#   summary_table_test.sh VANTRELO_CLI SOURCE_DIR
set -eu
cli=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! command -v jq >/dev/null; then
    echo "jq is missing: skipped"
    exit 77
fi

count=0
for map in "$source_dir"/docs/maps/*.map; do
    name=$(basename "$map" .map)
    "$cli" --map "$map" --epsilon 0.05 --quiet --no-latex --summary-json "$work/$name.json"
    count=$((count + 1))
done
"$source_dir/tools/summary-table.sh" "$work"/*.json > "$work/table.md"
rows=$(grep -c '^| [a-z]' "$work/table.md")
# The header row starts with "| record".
if [ "$rows" -ne $((count + 1)) ]; then
    echo "expected $count rows, table is:" >&2
    cat "$work/table.md" >&2
    exit 1
fi
for record in "$work"/*.json; do
    name=$(basename "$record" .json)
    boxes=$(jq .boxes "$record")
    if ! grep -q "^| $name | .* | done | [0-9.]* | $boxes | " "$work/table.md"; then
        echo "no row for $name with $boxes boxes:" >&2
        cat "$work/table.md" >&2
        exit 1
    fi
done
echo "$count records, one row each"
