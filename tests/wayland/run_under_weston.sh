#!/usr/bin/env bash
# Runs Nettal as a native Wayland client: a headless weston, a private session bus with a
# StatusNotifierItem watcher (python3-dbusmock), then the window tests and the real program: its
# tray icon registers as a StatusNotifierItem, and /min minimises its window without a tray.
# Usage: run_under_weston.sh TEST_BINARY NETTAL_BINARY   (exit 77: skipped, with the reason)
set -uo pipefail
tests=$1
nettal=$2
skip() { echo "SKIPPED: $*"; exit 77; }
command -v weston >/dev/null || skip "weston is not installed (Debian package weston)"
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] \
  || ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 \
  || skip "Qt's wayland platform is not installed (Debian package qt6-wayland)"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
socket=nettal-weston-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1280 --height=900 \
  >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
  tail -5 "$work/weston.log"
  skip "weston could not start its headless back end here"
fi

dbus-daemon --session --address="unix:dir=$work" --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
[ -s "$work/bus" ] || { echo "dbus-daemon did not start"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
/usr/bin/python3 -m dbusmock org.kde.StatusNotifierWatcher /StatusNotifierWatcher org.kde.StatusNotifierWatcher \
  >"$work/watcher.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Introspectable.Introspect >/dev/null 2>&1 && break
  sleep 0.1
done
mock() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher "$@" >/dev/null
}
mock org.freedesktop.DBus.Mock.AddMethod string:org.kde.StatusNotifierWatcher \
  string:RegisterStatusNotifierItem string:s string: string: || { echo "the watcher mock did not start"; exit 1; }
mock org.freedesktop.DBus.Mock.AddMethod string:org.kde.StatusNotifierWatcher \
  string:RegisterStatusNotifierHost string:s string: string:
mock org.freedesktop.DBus.Mock.AddProperty string:org.kde.StatusNotifierWatcher \
  string:IsStatusNotifierHostRegistered variant:boolean:true
mock org.freedesktop.DBus.Mock.AddProperty string:org.kde.StatusNotifierWatcher \
  string:ProtocolVersion variant:int32:0

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
"$tests" || exit 1

# The real program, a portable copy on the simulated line. In a network namespace of its own it
# has a single-instance guard of its own (an abstract socket); the bus and the compositor are
# reached by their paths.
isolate=()
if unshare -n true 2>/dev/null; then
  isolate=(unshare -n)
elif grep -qF "@{3C6B2A10-7D4E-4F21-9A58-61E0B4C7D293}-$(id -u)" /proc/net/unix; then
  echo "another Nettal of this user runs: the start of the real program is left out"
  exit 0
fi
mkdir "$work/app"
cp "$nettal" "$work/app/nettal"
run_nettal() { # LOG ARGS...: starts the program (Wayland requests logged), leaves its pid in $app
  local log=$1
  shift
  printf '[RemoteAccess]\r\nBackend=simulated\r\nSimEntries=MyISP\r\n' >"$work/app/Nettal.ini"
  (cd "$work/app" && WAYLAND_DEBUG=client exec "${isolate[@]}" ./nettal "$@" >"$log" 2>&1) &
  app=$!
  sleep 4
  kill -0 "$app" 2>/dev/null || { tail -20 "$log"; echo "nettal ended under weston"; exit 1; }
}
end_nettal() { # LOG: ends the program in order on SIGTERM, having saved its settings
  kill -TERM "$app"
  wait "$app"
  local status=$?
  [ "$status" -eq 0 ] || { grep -v '^\[' "$1" | tail -20; echo "nettal ended with status $status"; exit 1; }
  grep -q "IsLocked=0" "$work/app/Nettal.ini" || { echo "nettal did not save its settings"; exit 1; }
}

# With the watcher: the tray icon registers as a StatusNotifierItem; /min hides the window in
# the tray, so it never becomes a toplevel.
mock org.freedesktop.DBus.Mock.ClearCalls || { echo "the watcher mock cannot forget its calls"; exit 1; }
run_nettal "$work/nettal.log"
registered=$(dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
  org.freedesktop.DBus.Mock.GetMethodCalls string:RegisterStatusNotifierItem)
echo "$registered" | grep -q 'string "' || { echo "the program registered no StatusNotifierItem"; exit 1; }
grep -q 'xdg_toplevel@[0-9]*\.set_title("Plaskit Nettal")' "$work/nettal.log" \
  || { echo "the main window did not open"; exit 1; }
end_nettal "$work/nettal.log"
run_nettal "$work/hidden.log" /min
grep -q 'xdg_toplevel@[0-9]*\.set_title("Plaskit Nettal")' "$work/hidden.log" \
  && { echo "/min with a tray: the main window was shown"; exit 1; }
end_nettal "$work/hidden.log"

# Without a tray host (no session bus, so no watcher): /min asks the compositor to minimise the
# window, which it can bring back from there.
(unset DBUS_SESSION_BUS_ADDRESS; run_nettal "$work/minimised.log" /min; end_nettal "$work/minimised.log") || exit 1
grep -q 'xdg_toplevel@[0-9]*\.set_minimized()' "$work/minimised.log" \
  || { echo "/min without a tray: the main window was not minimised"; exit 1; }
echo "nettal ran as a Wayland client: its tray icon a StatusNotifierItem, /min minimised without a tray, and it ended in order"
