#!/usr/bin/env bash
# What a settings file of many records costs, for 100,000 and 1,000,000 records (COUNTS), in
# one run: the program's start to its first paint and its resident memory 5 s later (before
# any history is opened), against the bare Qt window's; the history's import and its CSV
# export (time, peak resident memory); `--report --json` (time, peak resident memory); each
# against the file's size; what the window keeps after the import.
# Usage: bash bench/records/run.sh [build folder]   (a Release build with -DNETTAL_BUILD_BENCHMARKS=ON;
#        made in build-bench when none is given). COUNTS="100000 1000000" by default.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
COUNTS=${COUNTS:-100000 1000000}
if [ ! -x "$build/bench/records_probe" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNETTAL_BUILD_BENCHMARKS=ON -DNETTAL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
fi
build=$(cd "$build" && pwd)

if [ -z "${NETTAL_RECORDS_UNDER_X:-}" ]; then
  # A screen of its own for the windows; the record names are written and read in one locale.
  NETTAL_RECORDS_UNDER_X=1 LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 exec xvfb-run -a -s "-screen 0 1280x800x24" \
      bash "$0" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "n/a" }'; }

# Resident kB of a program 5 s after its window shows; its start to first paint in ms.
idle_rss() {   # $@: the program
  "$@" </dev/null >/dev/null 2>&1 &
  local pid=$!
  timeout 60 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 || true
  sleep 5
  awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
first_paint_ms() {   # $@: the program
  local t0 out
  t0=$(date +%s%N)
  out=$(NETTAL_PROBE_FIRST_PAINT=1 "$@" </dev/null 2>/dev/null | grep '^first-paint' || true)
  awk -v t0="$t0" '{ printf "%.0f", ($2 - t0) / 1e6 }' <<<"$out"
}

bare_rss=$(idle_rss "$build/bench/bare_window")
echo "bare window: resident $(mb "$bare_rss") 5 s after showing"
printf '[Settings]\r\n' > "$work/empty.ini"
read -r _ empty_report_kb < <(/usr/bin/time -f '%e %M' "$build/nettal" --report --json --file "$work/empty.ini" \
    2>&1 >/dev/null | tail -n 1)
for count in $COUNTS; do
  folder="$work/$count"
  mkdir -p "$folder"
  cp "$build/nettal" "$build/nettal-history.so" "$build/bench/probed_nettal" "$folder/"
  "$build/bench/records_probe" write "$count" "$folder"
  file_kb=$(( $(stat -c %s "$folder/Nettal.ini") / 1024 ))
  echo "== $count records, a file of $(mb "$file_kb")"
  paint=$(first_paint_ms "$folder/probed_nettal")
  rss=$(idle_rss "$folder/nettal")
  echo "start to first paint: ${paint} ms; resident 5 s after: $(mb "$rss")" \
       "($(ratio "$rss" "$bare_rss")x the bare window, $(mb $(( rss - bare_rss ))) more)"
  "$build/bench/records_probe" import "$folder" 2>/dev/null > "$work/probe"
  read -r _ _ ready_kb < <(grep '^ready' "$work/probe")
  read -r _ import_ms import_kb < <(grep '^import' "$work/probe")
  read -r _ export_ms export_kb < <(grep '^export' "$work/probe")
  read -r _ _ kept_kb < <(grep '^kept' "$work/probe")
  echo "history import: ${import_ms} ms, peak resident $(mb "$import_kb"), $(mb $(( import_kb - ready_kb ))) over" \
       "the window before it ($(ratio $(( import_kb - ready_kb )) "$file_kb")x the file)"
  echo "kept after the import (the window's records, with what was freed given back): $(mb "$kept_kb")" \
       "($(ratio "$kept_kb" "$file_kb")x the file)"
  echo "CSV export after it: ${export_ms} ms, peak resident $(mb "$export_kb"), $(mb $(( export_kb - import_kb )))" \
       "over the import's ($(ratio $(( export_kb - import_kb )) "$file_kb")x the file)"
  read -r report_s report_kb < <(/usr/bin/time -f '%e %M' "$folder/nettal" --report --json --file "$folder/Nettal.ini" \
      2>&1 >/dev/null | tail -n 1)
  echo "--report --json: ${report_s} s, peak resident $(mb "$report_kb"), $(mb $(( report_kb - empty_report_kb )))" \
       "over a report of no records ($(ratio $(( report_kb - empty_report_kb )) "$file_kb")x the file)"
  rm -rf "$folder"
done
