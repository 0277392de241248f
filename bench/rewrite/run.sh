#!/usr/bin/env bash
# The rewrite of a settings file of 1,000,000 records (COUNT) as saving one record makes it:
# streamed (RewriteProfile) against the file read, parsed and written whole, alternately, RUNS
# times each on a fresh copy of the file; min/median/max of the time and of the peak resident
# memory over the program's own before the rewrite.
# Usage: bash bench/rewrite/run.sh [build folder]   (a Release build with -DNETTAL_BUILD_BENCHMARKS=ON;
#        made in build-bench when none is given). COUNT=1000000 RUNS=5 by default.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
COUNT=${COUNT:-1000000}
RUNS=${RUNS:-5}
if [ ! -x "$build/bench/rewrite_probe" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNETTAL_BUILD_BENCHMARKS=ON -DNETTAL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j4 --target rewrite_probe >/dev/null
fi
probe=$(cd "$build" && pwd)/bench/rewrite_probe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$probe" write "$COUNT" "$work/original.ini"
echo "$COUNT records, a file of $(( $(stat -c %s "$work/original.ini") / 1048576 )) MB; $RUNS runs each, alternately"
for run in $(seq "$RUNS"); do
  for way in stream parsed; do
    cp "$work/original.ini" "$work/Nettal.ini"
    "$probe" "$way" "$work/Nettal.ini" >> "$work/$way"
  done
done
# Both ways give the same bytes.
cp "$work/original.ini" "$work/a.ini" && "$probe" stream "$work/a.ini" >/dev/null
cp "$work/original.ini" "$work/b.ini" && "$probe" parsed "$work/b.ini" >/dev/null
cmp -s "$work/a.ini" "$work/b.ini" && echo "both ways write the same $(stat -c %s "$work/a.ini") bytes" \
  || { echo "the two ways wrote different files"; exit 1; }
stats() {   # column of the file: min/median/max
  sort -n | awk '{ v[NR] = $1 } END { printf "%s/%s/%s", v[1], v[int((NR + 1) / 2)], v[NR] }'
}
for way in stream parsed; do
  ms=$(awk '{ print $2 }' "$work/$way" | stats)
  over=$(awk '{ printf "%.1f\n", ($3 - $4) / 1024 }' "$work/$way" | stats)
  peak=$(awk '{ printf "%.1f\n", $3 / 1024 }' "$work/$way" | stats)
  echo "$way: ${ms} ms; peak resident ${peak} MB, ${over} MB over the program before it (min/median/max)"
done
