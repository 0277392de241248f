#!/usr/bin/env bash
# What Nettal costs while it runs, side by side with a bare Qt window, in one run:
#   1. one poll against the bare reads it needs (sysfs and netlink forms);
#   2. a netdev poll with 1, 10 and 50 interfaces, each count in a network namespace of its own (root);
#   3. start-up to the first paint and resident memory then (median of STARTS starts each);
#   4. CPU time of DURATION seconds of monitoring, window shown and hidden in the tray, against
#      the bare window idling as long (/proc/PID/stat utime + stime).
# Usage: bash bench/lightness/run.sh [build folder]   (a Release build with -DNETTAL_BUILD_BENCHMARKS=ON;
#        made in build-bench when none is given). DURATION=300 and STARTS=15 by default.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
DURATION=${DURATION:-300}
STARTS=${STARTS:-15}
if [ ! -x "$build/bench/bare_window" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNETTAL_BUILD_BENCHMARKS=ON -DNETTAL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
fi
build=$(cd "$build" && pwd)
work=$(mktemp -d)
namespaces=()
cleanup() {
  for ns in "${namespaces[@]}"; do ip netns delete "$ns" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

plain() { sed 's/\x1b\[[0-9;]*m//g'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "n/a" }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

if [ "${NETTAL_LIGHTNESS_PART:-}" != gui ]; then
echo "== 1. one poll against its reads"
"$build/bench/bench_poll" 2>&1 | plain | grep -E '^BM_|^poll'

echo "== 2. a netdev poll against the number of interfaces"
if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null; then
  # Each interface is one end of a veth pair whose other end waits in a second namespace.
  for count in 1 10 50; do
    ns="nettal-bench-$$-$count"
    ip netns add "$ns"; ip netns add "$ns-peer"
    namespaces+=("$ns" "$ns-peer")
    ip -n "$ns" link set lo up
    for i in $(seq 1 "$count"); do
      ip -n "$ns" link add "eth$i" type veth peer name "peer$i" netns "$ns-peer"
      ip -n "$ns" link set "eth$i" up
      ip -n "$ns-peer" link set "peer$i" up
    done
    ip -n "$ns" addr add 10.254.0.1/24 dev eth1
    ip -n "$ns" route add default via 10.254.0.2 dev eth1
    ip netns exec "$ns" "$build/bench/bench_poll" --benchmark_filter='Netdev|Netlink' 2>&1 | plain \
        | grep -E '^BM_' | sed "s/^/$count interfaces: /"
  done
else
  echo "(skipped: needs root and iproute2)"
fi
fi

# A program folder of its own for each program, so nothing is written beside the build.
mkdir -p "$work/nettal"
cp "$build/nettal" "$work/nettal/"
settings() {   # $1: the simulated line state ("" = no line)
  printf '[Settings]\r\nIsLocked=0\r\n[RemoteAccess]\r\nBackend=simulated\r\nSimDialDelayMs=0\r\n' > "$work/nettal/Nettal.ini"
  printf '[Lines]\r\n%s' "$1" > "$work/nettal/NettalSim.ini"
}

measure_starts() {   # $@: the program; prints the median ms and kB
  local times=() rss=()
  for _ in $(seq 1 "$STARTS"); do
    settings ""
    local t0 out
    t0=$(date +%s%N)
    out=$(NETTAL_PROBE_FIRST_PAINT=1 "$@" </dev/null 2>/dev/null | grep '^first-paint' || true)
    [ -n "$out" ] || { echo "no first paint from $*" >&2; return 1; }
    times+=("$(awk -v t0="$t0" '{ printf "%.2f", ($2 - t0) / 1e6 }' <<<"$out")")
    rss+=("$(awk '{ print $3 }' <<<"$out")")
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${rss[@]}" | median)"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

gui_part() {
  trayer --edge top --align right --widthtype request --expand false >/dev/null 2>&1 &
  local tray=$!
  sleep 1

  echo "== 3. start-up to first paint (median of $STARTS) and resident memory"
  read -r bare_ms bare_kb < <(measure_starts "$build/bench/bare_window")
  read -r nettal_ms nettal_kb < <(measure_starts "$work/nettal/nettal")
  echo "bare window: ${bare_ms} ms, ${bare_kb} kB; Nettal: ${nettal_ms} ms, ${nettal_kb} kB"
  echo "start-up ratio: $(ratio "$nettal_ms" "$bare_ms"); memory ratio: $(ratio "$nettal_kb" "$bare_kb")"

  echo "== 4. CPU of ${DURATION} s of monitoring against the bare window idling"
  local hz
  hz=$(getconf CLK_TCK)
  for mode in shown hidden; do
    local args=(/r)
    [ "$mode" = hidden ] && args+=(/m)
    settings "Simulated ISP=connected $(( $(date +%s%3N) - 60000 ))"$'\r\n'
    "$work/nettal/nettal" "${args[@]}" </dev/null >/dev/null 2>&1 &
    local nettal=$!
    local bare_args=()
    [ "$mode" = hidden ] && bare_args+=(--hidden)
    "$build/bench/bare_window" "${bare_args[@]}" </dev/null >/dev/null 2>&1 &
    local bare=$!
    # The line was up before monitoring began: answer the question that it asks once.
    local asked="no question seen: the counts may not have started"
    # Keys sent to a window are ignored: focus it and type through the X test extension.
    local box
    box=$(timeout 15 xdotool search --sync --onlyvisible --name '^Nettal$' 2>/dev/null | tail -n 1 || true)
    [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return >/dev/null 2>&1 && asked="question answered"
    sleep 2
    local n0 b0 n1 b1
    n0=$(cpu_ticks "$nettal"); b0=$(cpu_ticks "$bare")
    sleep "$DURATION"
    n1=$(cpu_ticks "$nettal"); b1=$(cpu_ticks "$bare")
    [ "$(awk '{ print $3 }' "/proc/$nettal/stat" 2>/dev/null)" = Z ] && asked="$asked; NETTAL ENDED EARLY: the figure is void"
    kill -TERM "$nettal" "$bare" 2>/dev/null || true
    wait "$nettal" "$bare" 2>/dev/null || true
    local np bp
    np=$(awk -v d="$(( n1 - n0 ))" -v hz="$hz" -v s="$DURATION" 'BEGIN { printf "%.3f", 100 * d / hz / s }')
    bp=$(awk -v d="$(( b1 - b0 ))" -v hz="$hz" -v s="$DURATION" 'BEGIN { printf "%.3f", 100 * d / hz / s }')
    echo "$mode: Nettal ${np} % of a core, bare window ${bp} %, ratio $(ratio "$np" "$bp") ($asked)"
  done
  kill "$tray" 2>/dev/null || true
}

if [ "${NETTAL_LIGHTNESS_PART:-}" = gui ]; then
  gui_part
else
  # Again under a screen of its own, for the window parts only; as root in a network namespace
  # of its own too, so no other Nettal running on the machine counts as this one's first instance.
  isolate=()
  [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && isolate=(unshare -n)
  NETTAL_LIGHTNESS_PART=gui "${isolate[@]}" xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$build"
fi
