#!/bin/sh
# Gathers the JSON records of many runs (vantrelo-cli --summary-json) into one Markdown table:
# a row per record with its file, formulas, domain, epsilon, mode, outcome, time, boxes and the
# share of the domain's area in each colour, in percent.
#   tools/summary-table.sh results/*.json > table.md
set -eu

if [ "$#" -eq 0 ]; then
    echo "usage: $0 RECORD.json..." >&2
    exit 2
fi
command -v jq >/dev/null || { echo "$0: needs jq (apt-get install jq)" >&2; exit 1; }

echo "| record | F1 | F2 | [x] | [y] | epsilon | mode | outcome | s | boxes | red % | fuchsia % | black % | green % | yellow % | light grey % |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for record in "$@"; do
    jq -r --arg record "$(basename "$record" .json)" '
        def pct(c): if .colours[c].share == null then "-"
                    else (.colours[c].share * 1000 | round / 10 | tostring) end;
        def side(s): "[" + s.lower_text + ", " + s.upper_text + "]";
        [$record, .inputs.f1, .inputs.f2, side(.inputs.x), side(.inputs.y),
         (.inputs.epsilon | tostring), .inputs.mode, .outcome,
         (.seconds * 100 | round / 100 | tostring), (.boxes | tostring),
         pct("red"), pct("fuchsia"), pct("black"), pct("green"), pct("yellow"),
         pct("light grey")]
        | map(gsub("\\|"; "\\|")) | "| " + join(" | ") + " |"' "$record"
done
