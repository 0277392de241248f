#!/usr/bin/env bash
# What Nettal costs while it runs, side by side with a bare Qt window, in one run:
#   1. one poll against the bare reads it needs (sysfs and netlink forms) and the kernel's own
#      reads of the same counters (a filtered RTM_GETSTATS request, its dump, the full link
#      dump, /proc/net/dev);
#   2. the same with 2, 20 and 200 interfaces, each count in a network namespace of its own (root);
#   3. start-up to the first paint, resident and proportional memory then (median of STARTS starts);
#   4. CPU time of DURATION seconds of monitoring, window shown and hidden in the tray, on the
#      simulated line and on netdev (2 interfaces), against the bare window idling as long;
#      then netdev with 200 interfaces at 100 ms polls, hidden, as milliseconds per poll
#      (perf stat task-clock where perf runs, else /proc/PID/stat utime + stime).
# Usage: bash bench/lightness/run.sh [build folder]   (a Release build with -DNETTAL_BUILD_BENCHMARKS=ON;
#        made in build-bench when none is given). DURATION=300, STARTS=15 and COUNTS="2 20 200" by
#        default; PARTS=all, or "polls" or "gui" for one half.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
DURATION=${DURATION:-300}
STARTS=${STARTS:-15}
SYSCALL_SECONDS=${SYSCALL_SECONDS:-60}
COUNTS=${COUNTS:-2 20 200}
PARTS=${PARTS:-all}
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
medians() {   # $1: a file of lines of figures; prints the median of each column
  local column out=()
  for column in $(seq 1 "$(awk '{ print NF; exit }' "$1")"); do
    out+=("$(awk -v c="$column" '{ print $c }' "$1" | median)")
  done
  echo "${out[@]}"
}

# A network namespace of count veth interfaces (their other ends in a second namespace), the
# first with an address and the default route; made with one ip -batch each, for speed.
make_namespace() {   # $1: name, $2: count
  local ns=$1 count=$2
  ip netns add "$ns"; ip netns add "$ns-peer"
  namespaces+=("$ns" "$ns-peer")
  # No IPv6 on the links: its address and router chatter of the first seconds would be
  # announced changes, which a steady machine does not see.
  ip netns exec "$ns" sysctl -qw net.ipv6.conf.default.disable_ipv6=1 net.ipv6.conf.all.disable_ipv6=1
  ip netns exec "$ns-peer" sysctl -qw net.ipv6.conf.default.disable_ipv6=1 net.ipv6.conf.all.disable_ipv6=1
  {
    echo "link set lo up"
    for i in $(seq 1 "$count"); do
      echo "link add eth$i type veth peer name peer$i netns $ns-peer"
      echo "link set eth$i up"
    done
    echo "addr add 10.254.0.1/24 dev eth1"
  } | ip -n "$ns" -batch -
  for i in $(seq 1 "$count"); do echo "link set peer$i up"; done | ip -n "$ns-peer" -batch -
  ip -n "$ns" route add default via 10.254.0.2 dev eth1
}

poll_part() {
echo "== 1. one poll against its reads"
"$build/bench/bench_poll" 2>&1 | plain | grep -E '^BM_|^poll'

echo "== 2. a netdev poll against the number of interfaces"
if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null; then
  for count in $COUNTS; do
    make_namespace "nettal-bench-$$-$count" "$count"
    ip netns exec "nettal-bench-$$-$count" "$build/bench/bench_poll" \
        --benchmark_filter='Netdev|Netlink|Kernel|Proc' --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true 2>&1 | plain \
        | grep -E '^BM_.*_median|^poll' | sed "s/^/$count interfaces: /"
  done
else
  echo "(skipped: needs root and iproute2)"
fi
}

# A program folder of its own for each program, so nothing is written beside the build.
mkdir -p "$work/nettal"
cp "$build/nettal" "$build/nettal-history.so" "$build/bench/probed_nettal" "$work/nettal/"
settings() {   # $1: the simulated line state ("" = no line); $2: the back end; $3: the poll interval (ms)
  printf '[Settings]\r\nIsLocked=0\r\nRefreshInterval=%s\r\n[RemoteAccess]\r\nBackend=%s\r\nSimDialDelayMs=0\r\n' \
      "${3:-1000}" "${2:-simulated}" > "$work/nettal/Nettal.ini"
  printf '[Lines]\r\n%s' "$1" > "$work/nettal/NettalSim.ini"
}

measure_starts() {   # $@: the program; prints the median ms and kB, then the median CPU ms (perf)
  local times=() rss=() cpu=()
  local counting=()
  if command -v perf >/dev/null && perf stat -e task-clock -- true >/dev/null 2>&1; then
    counting=(perf stat -x, -e task-clock -o "$work/start.perf" --)
  fi
  for _ in $(seq 1 "$STARTS"); do
    settings ""
    local t0 out
    t0=$(date +%s%N)
    out=$(NETTAL_PROBE_FIRST_PAINT=1 "${counting[@]}" "$@" </dev/null 2>/dev/null | grep '^first-paint' || true)
    [ -n "$out" ] || { echo "no first paint from $*" >&2; return 1; }
    times+=("$(awk -v t0="$t0" '{ printf "%.2f", ($2 - t0) / 1e6 }' <<<"$out")")
    rss+=("$(awk '{ print $3 }' <<<"$out")")
    if [ ${#counting[@]} -gt 0 ]; then
      cpu+=("$(awk -F, '/task-clock/ { printf "%.2f", $1 }' "$work/start.perf")")
    fi
  done
  printf '%s %s %s\n' "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${rss[@]}" | median)" \
      "$(printf '%s\n' "${cpu[@]:-0}" | median)"
}

# Resident and proportional memory (kB) of a program one second after its window shows; medians.
measure_memory() {   # $@: the program
  local rss=() pss=()
  for _ in $(seq 1 "$STARTS"); do
    settings ""
    "$@" </dev/null >/dev/null 2>&1 &
    local pid=$!
    timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 || true
    sleep 1
    rss+=("$(awk '/^Rss:/ { print $2 }' "/proc/$pid/smaps_rollup")")
    pss+=("$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup")")
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  printf '%s %s\n' "$(printf '%s\n' "${rss[@]}" | median)" "$(printf '%s\n' "${pss[@]}" | median)"
}

# CPU seconds a process spends over DURATION seconds: perf's task clock where it can count,
# else the kernel's tick counts (10 ms steps).
cpu_seconds_over_duration() {   # $@: the processes; prints one figure per process
  local out=()
  if command -v perf >/dev/null && perf stat -e task-clock -p "$1" -- true >/dev/null 2>&1; then
    local pid files=() counting=()
    for pid in "$@"; do
      files+=("$work/perf-$pid")
      perf stat -x, -e task-clock -p "$pid" -o "$work/perf-$pid" -- sleep "$DURATION" >/dev/null 2>&1 &
      counting+=($!)
    done
    wait "${counting[@]}" 2>/dev/null || true
    for f in "${files[@]}"; do out+=("$(awk -F, '/task-clock/ { printf "%.6f", $1 / 1000 }' "$f")"); done
  else
    local t0=() t1=() hz
    hz=$(getconf CLK_TCK)
    for pid in "$@"; do t0+=("$(awk '{ print $14 + $15 }' "/proc/$pid/stat")"); done
    sleep "$DURATION"
    for pid in "$@"; do t1+=("$(awk '{ print $14 + $15 }' "/proc/$pid/stat")"); done
    for i in "${!t0[@]}"; do out+=("$(awk -v d="$(( t1[i] - t0[i] ))" -v hz="$hz" 'BEGIN { printf "%.6f", d / hz }')"); done
  fi
  printf '%s\n' "${out[@]}"
}

# Starts Nettal monitoring and answers the question a line already up asks; sets $nettal and $asked.
start_monitoring() {   # $1: shown or hidden; the rest: a command prefix (ip netns exec ...)
  local mode=$1
  shift
  local args=(/r)
  [ "$mode" = hidden ] && args+=(/m)
  "$@" "$work/nettal/nettal" "${args[@]}" </dev/null >/dev/null 2>&1 &
  nettal=$!
  asked="no question seen"
  # Keys sent to a window are ignored: focus it and type through the X test extension.
  local box
  box=$(timeout 15 xdotool search --sync --onlyvisible --name '^Nettal$' 2>/dev/null | tail -n 1 || true)
  if [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return >/dev/null 2>&1; then asked="question answered"; fi
}

gui_part() {
  trayer --edge top --align right --widthtype request --expand false >/dev/null 2>&1 &
  local tray=$!
  sleep 1

  echo "== 3. start-up to first paint (median of $STARTS), resident and proportional memory"
  # Start by start in turn, so that what else a busy machine runs weighs on both alike.
  local _
  for _ in $(seq 1 "$STARTS"); do
    STARTS=1 measure_starts "$build/bench/bare_window" >>"$work/starts-bare"
    STARTS=1 measure_starts "$work/nettal/probed_nettal" >>"$work/starts-nettal"
    STARTS=1 measure_memory "$build/bench/bare_window" >>"$work/memory-bare"
    STARTS=1 measure_memory "$work/nettal/nettal" >>"$work/memory-nettal"
  done
  read -r bare_ms bare_kb bare_cpu < <(medians "$work/starts-bare")
  read -r nettal_ms nettal_kb nettal_cpu < <(medians "$work/starts-nettal")
  echo "bare window: ${bare_ms} ms (${bare_cpu} ms CPU), ${bare_kb} kB at first paint;" \
       "Nettal: ${nettal_ms} ms (${nettal_cpu} ms CPU), ${nettal_kb} kB"
  # The CPU time to the first paint is the steadier figure on a machine busy with other work.
  echo "start-up ratio: $(ratio "$nettal_ms" "$bare_ms") (CPU $(ratio "$nettal_cpu" "$bare_cpu"));" \
       "memory ratio at first paint: $(ratio "$nettal_kb" "$bare_kb")"
  read -r bare_rss bare_pss < <(medians "$work/memory-bare")
  read -r nettal_rss nettal_pss < <(medians "$work/memory-nettal")
  echo "a second after showing: bare window RSS ${bare_rss} kB, PSS ${bare_pss} kB; Nettal RSS ${nettal_rss} kB, PSS ${nettal_pss} kB"
  echo "resident ratio: $(ratio "$nettal_rss" "$bare_rss"); proportional ratio: $(ratio "$nettal_pss" "$bare_pss")"

  echo "== 4. CPU of ${DURATION} s of monitoring against the bare window idling"
  local small=()
  if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null; then
    make_namespace "nettal-gui-$$-2" 2
    small=(ip netns exec "nettal-gui-$$-2")
  fi
  for backend in simulated netdev; do
    [ "$backend" = netdev ] && [ ${#small[@]} -eq 0 ] && { echo "netdev: skipped (needs root and iproute2)"; continue; }
    for mode in shown hidden; do
      local prefix=()
      [ "$backend" = netdev ] && prefix=("${small[@]}")
      settings "Simulated ISP=connected $(( $(date +%s%3N) - 60000 ))"$'\r\n' "$backend" 1000
      start_monitoring "$mode" "${prefix[@]}"
      local bare_args=()
      [ "$mode" = hidden ] && bare_args+=(--hidden)
      "$build/bench/bare_window" "${bare_args[@]}" </dev/null >/dev/null 2>&1 &
      local bare=$!
      sleep 2
      local cpu np bp
      mapfile -t cpu < <(cpu_seconds_over_duration "$nettal" "$bare")
      [ "$(awk '{ print $3 }' "/proc/$nettal/stat" 2>/dev/null)" = Z ] && asked="$asked; NETTAL ENDED EARLY: the figure is void"
      kill -TERM "$nettal" "$bare" 2>/dev/null || true
      wait "$nettal" "$bare" 2>/dev/null || true
      np=$(awk -v c="${cpu[0]}" -v s="$DURATION" 'BEGIN { printf "%.4f", 100 * c / s }')
      bp=$(awk -v c="${cpu[1]}" -v s="$DURATION" 'BEGIN { printf "%.4f", 100 * c / s }')
      echo "$backend $mode: Nettal ${np} % of a core, bare window ${bp} %, ratio $(ratio "$np" "$bp") ($asked)"
    done
  done

  echo "== 5. system calls of ${SYSCALL_SECONDS} s hidden (1 s polls; netdev: 2 interfaces), against the bare window"
  if [ ${#small[@]} -gt 0 ] && command -v strace >/dev/null; then
    for backend in simulated netdev; do
      settings "Simulated ISP=connected $(( $(date +%s%3N) - 60000 ))"$'\r\n' "$backend" 1000
      start_monitoring hidden "${small[@]}"
      "$build/bench/bare_window" --hidden </dev/null >/dev/null 2>&1 &
      local bare=$!
      sleep 2
      local who
      for who in nettal bare; do
        local pid=$nettal
        [ "$who" = bare ] && pid=$bare
        timeout -s INT "$SYSCALL_SECONDS" strace -f -c -o "$work/calls-$who" -p "$pid" >/dev/null 2>&1 || true
      done
      kill -TERM "$nettal" "$bare" 2>/dev/null || true
      wait "$nettal" "$bare" 2>/dev/null || true
      local n b
      n=$(awk '$NF == "total" { print $4 }' "$work/calls-nettal")
      b=$(awk '$NF == "total" { print $4 }' "$work/calls-bare")
      echo "$backend per second: Nettal $(awk -v c="$n" -v s="$SYSCALL_SECONDS" 'BEGIN { printf "%.2f", c / s }')," \
           "bare window $(awk -v c="$b" -v s="$SYSCALL_SECONDS" 'BEGIN { printf "%.2f", c / s }')"
      echo "Nettal's calls:"
      awk -v s="$SYSCALL_SECONDS" 'NR > 2 && $NF != "total" && $1 !~ /^-/ { printf "  %s: %.2f a second\n", $NF, $4 / s }' "$work/calls-nettal" | head -n 12
    done
  else
    echo "(skipped: needs root, iproute2 and strace)"
  fi

  echo "== 6. netdev with 200 interfaces at 100 ms polls, hidden, for ${DURATION} s"
  if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null; then
    make_namespace "nettal-gui-$$-200" 200
    settings "" netdev 100
    start_monitoring hidden ip netns exec "nettal-gui-$$-200"
    sleep 2
    local cpu
    mapfile -t cpu < <(cpu_seconds_over_duration "$nettal")
    kill -TERM "$nettal" 2>/dev/null || true
    wait "$nettal" 2>/dev/null || true
    awk -v c="${cpu[0]}" -v s="$DURATION" \
        'BEGIN { printf "%.3f %% of a core, %.3f ms per poll\n", 100 * c / s, 1000 * c / (s * 10) }'
  else
    echo "(skipped: needs root and iproute2)"
  fi
  kill "$tray" 2>/dev/null || true
}

if [ "${NETTAL_LIGHTNESS_PART:-}" = gui ]; then
  gui_part
else
  [ "$PARTS" = gui ] || poll_part
  [ "$PARTS" = polls ] && exit 0
  # Again under a screen of its own, for the window parts only; as root in a network namespace
  # of its own too, so no other Nettal running on the machine counts as this one's first instance.
  isolate=()
  [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && isolate=(unshare -n)
  # With a session bus, as on a desktop: the status service is then on it.
  NETTAL_LIGHTNESS_PART=gui "${isolate[@]}" xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash "$0" "$build"
fi
