#!/usr/bin/env bash
# Nettal as a user meets it on an X11 desktop: Xvfb with a real window manager (openbox) and
# another program (xev) that holds the keyboard focus. The real program, a portable copy on
# the simulated line:
#  - a connection that comes up while monitoring runs raises the first-poll question, and
#    later the limit warning; neither takes the focus from the other program, both ask for
#    attention, and the letters typed there (n, c) reach that program, not Nettal;
#  - /min and StartUpMinimise without a tray host start minimised (iconic), with a tray host
#    (trayer) hidden in the tray.
# Usage: run_under_openbox.sh NETTAL_BINARY   (exit 77: skipped, with the reason)
set -uo pipefail
nettal=$1
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
for tool in Xvfb openbox xdotool xprop xev; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || skip "Xvfb could not start here: $(tail -1 "$work/xvfb.log")"
export DISPLAY=:$(head -1 "$work/display")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME DBUS_SESSION_BUS_ADDRESS
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window || skip "openbox did not start: $(tail -1 "$work/openbox.log")"

# Each run in a network namespace of its own has a single-instance guard of its own (an
# abstract socket); without one the program would meet any other Nettal of this user.
isolate=()
if unshare -n true 2>/dev/null; then
  isolate=(unshare -n)
elif grep -qF "@{3C6B2A10-7D4E-4F21-9A58-61E0B4C7D293}-$(id -u)" /proc/net/unix; then
  skip "another Nettal of this user runs, and no network namespace can keep them apart here"
fi

app=$work/app
mkdir "$app"
cp "$nettal" "$app/nettal"
start_nettal() { # writes Nettal.ini from the arguments' printf format, starts the program with $ARGS
  rm -f "$app"/Nettal.ini* "$app/NettalSim.ini"
  printf "$1" >"$app/Nettal.ini"
  (cd "$app" && exec "${isolate[@]}" ./nettal ${ARGS:-} >>"$work/nettal.log" 2>&1) &
  nettal_pid=$!
}
stop_nettal() {
  kill -TERM "$nettal_pid"
  wait "$nettal_pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "nettal ended with status $status: $(tail -3 "$work/nettal.log")"
  grep -q "IsLocked=0" "$app/Nettal.ini" || fail "nettal did not save its settings"
}
window() { # ARGS: title pattern, [--onlyvisible]; prints the first window's id once it exists
  local id=
  for _ in $(seq 1 100); do
    id=$(xdotool search ${2:-} --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
focused() { xdotool getwindowfocus 2>/dev/null; }
# The focus is sampled 40 times over 2 s; every sample must be the holder.
keeps_focus() {
  local samples=0 kept=0
  for _ in $(seq 1 40); do
    samples=$((samples + 1))
    [ "$(focused)" = "$holder" ] && kept=$((kept + 1))
    sleep 0.05
  done
  echo "$1: the other program kept the focus in $kept of $samples samples"
  [ "$kept" -eq "$samples" ]
}
mark_typed() { typed_from=$(($(wc -l <"$work/xev.log") + 1)); }
typed_into_holder() { # KEYSYM-NAME: the holder received a key press of it since mark_typed
  tail -n +"$typed_from" "$work/xev.log" | grep -a -A2 "^KeyPress" | grep -aq "keysym 0x[0-9a-f]*, $1)"
}
wants_attention() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION; }

# --- The other program that the user types into.
stdbuf -oL xev -event keyboard -name focus-holder >"$work/xev.log" 2>&1 &
pids+=($!)
holder=$(window '^focus-holder$') || fail "the focus holder did not open"
xdotool windowactivate --sync "$holder" 2>/dev/null

# --- A connection comes up while monitoring runs: the first-poll question, then the limit
# warning once 2,000,000 bytes have passed (about 18 s on this line).
start_nettal '[Settings]\r\nStartUpRunMonitoring=1\r\nTransferLimit=1\r\nTransferLimitValue=2000000\r\nTransferLimitWarning=1\r\n[RemoteAccess]\r\nBackend=simulated\r\nSimEntries=MyISP\r\nSimRcvdPerSecond=100000\r\nSimSentPerSecond=10000\r\n'
window '^Plaskit Nettal$' --onlyvisible >/dev/null || fail "the main window did not open"
sleep 1
# The user started Nettal and goes back to the other program.
xdotool windowactivate --sync "$holder" 2>/dev/null
[ "$(focused)" = "$holder" ] || fail "the focus holder could not take the focus"
printf '[Lines]\r\nMyISP=connected %d\r\n' $(($(date +%s%3N) - 2000)) >"$app/NettalSim.ini"
box=$(window '^Nettal$' --onlyvisible) || fail "no first-poll question came"
keeps_focus "first-poll question" || fail "the first-poll question took the focus"
wants_attention "$box" || fail "the first-poll question does not ask for attention"
mark_typed
xdotool key n
sleep 0.5
typed_into_holder n || fail "the n typed did not reach the other program"
xdotool search --onlyvisible --name '^Nettal$' | grep -qx "$box" || fail "the n typed answered the question"
# The user turns to the question and answers Yes, then goes back to typing.
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key y
for _ in $(seq 1 30); do xdotool search --onlyvisible --name '^Nettal$' | grep -qx "$box" || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Nettal$' | grep -qx "$box" && fail "the question did not take the answer typed into it"
xdotool windowactivate --sync "$holder" 2>/dev/null
warning=$(for _ in $(seq 1 4); do window 'Transfer warning$' --onlyvisible && break; done) \
  || fail "no limit warning came"
keeps_focus "limit warning" || fail "the limit warning took the focus"
wants_attention "$warning" || fail "the limit warning does not ask for attention"
mark_typed
xdotool key c
sleep 0.5
typed_into_holder c || fail "the c typed did not reach the other program"
xdotool search --onlyvisible --name 'Transfer warning$' | grep -qx "$warning" || fail "the c typed cancelled the warning"
stop_nettal

# --- Started minimised: iconic without a tray host, hidden in the tray with one.
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q "window state: Iconic"; }
for how in "/min" "StartUpMinimise=1"; do
  if [ "$how" = /min ]; then ARGS=/min start_nettal '[RemoteAccess]\r\nBackend=simulated\r\nSimEntries=MyISP\r\n'
  else start_nettal '[Settings]\r\nStartUpMinimise=1\r\n[RemoteAccess]\r\nBackend=simulated\r\nSimEntries=MyISP\r\n'; fi
  main=$(window '^Plaskit Nettal$') || fail "$how: no main window"
  for _ in $(seq 1 50); do iconic "$main" && break; sleep 0.1; done
  sleep 1
  iconic "$main" || fail "$how without a tray host: the main window is not minimised ($(xprop -id "$main" WM_STATE | tr -s '\n\t' ' '))"
  echo "$how without a tray host: minimised"
  stop_nettal
done
if command -v trayer >/dev/null; then
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 50); do xdotool search --classname trayer >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.5
  ARGS=/min start_nettal '[RemoteAccess]\r\nBackend=simulated\r\nSimEntries=MyISP\r\n'
  sleep 3
  kill -0 "$nettal_pid" || fail "/min with a tray host: nettal ended"
  shown=$(xdotool search --onlyvisible --name '^Plaskit Nettal$' 2>/dev/null)
  [ -z "$shown" ] || fail "/min with a tray host: the main window is shown"
  echo "/min with a tray host: hidden in the tray"
  stop_nettal
fi
echo "the other program kept the focus; minimised starts minimise or hide as the tray allows"
