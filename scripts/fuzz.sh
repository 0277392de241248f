#!/usr/bin/env bash
# Builds the fuzz targets (build-fuzz/, clang) and runs each for SECONDS (default 600) from
# its seed corpus and the inputs earlier runs found, at most JOBS (default 4) at once. Prints
# per target the executions, the coverage (cov: edges, ft: features, from libFuzzer's last
# line) and what it found; a crashing input lands in build-fuzz/fuzz-findings/<target>/<run>/.
# Usage: bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
jobs=${JOBS:-4}
cmake -S . -B build-fuzz -DNETTAL_FUZZ=ON -DNETTAL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz -j"${BUILD_JOBS:-$(nproc)}" --target fuzz >/dev/null
if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi
# Freed memory goes back to the system and the quarantine of freed blocks stays small: else
# AddressSanitizer's caches grow a ten-minute run past the memory limit with no leak at all.
# A run still grows with the inputs it has seen (the record names' nears 2 GB in ten minutes,
# where 400,000 random inputs outside libFuzzer stay near 200 MB and no leak is found), so the
# whole process may take 4 GB, one input at most 2 GB.
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_release_to_os_interval_ms=500:quarantine_size_mb=64}
logs=build-fuzz/fuzz-logs
mkdir -p "$logs"
run_name=$(date +%Y%m%d-%H%M%S)

run() {
  local t=$1 found=build-fuzz/fuzz/corpus/$1 findings=build-fuzz/fuzz-findings/$1/$run_name/
  mkdir -p "$found" "$findings"
  build-fuzz/fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -malloc_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings" "$found" fuzz/corpus/"$t" >"$logs/$t.log" 2>&1 || true
}

running=0
for t in "${targets[@]}"; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-22s %12s %8s %8s  %s\n' target executions cov ft found
for t in "${targets[@]}"; do
  log=$logs/$t.log
  execs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(echo "$last" | grep -oE 'cov: [0-9]+' | grep -oE '[0-9]+' || echo '?')
  ft=$(echo "$last" | grep -oE 'ft: [0-9]+' | grep -oE '[0-9]+' || echo '?')
  found=$(ls build-fuzz/fuzz-findings/"$t/$run_name" 2>/dev/null | tr '\n' ' ')
  if grep -qE '^SUMMARY|ERROR: libFuzzer' "$log"; then
    status=1
    found="${found}($(grep -m1 -E '^SUMMARY' "$log" || grep -m1 'ERROR: libFuzzer' "$log"))"
  fi
  printf '%-22s %12s %8s %8s  %s\n' "$t" "$execs" "$cov" "$ft" "${found:-nothing}"
done
exit "$status"
