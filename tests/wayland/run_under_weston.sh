#!/usr/bin/env bash
# Runs Nettal as a native Wayland client: a headless weston, a private session bus with a
# StatusNotifierItem watcher (python3-dbusmock), then the window tests and the real program.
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

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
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

# The real program, a portable copy on the simulated line: it starts, stays up and ends in
# order on SIGTERM, having saved its settings.
guard="@{3C6B2A10-7D4E-4F21-9A58-61E0B4C7D293}-$(id -u)"
if grep -qF "$guard" /proc/net/unix; then
  echo "another Nettal of this user runs: the start of the real program is left out"
  exit 0
fi
mkdir "$work/app"
cp "$nettal" "$work/app/nettal"
printf '[RemoteAccess]\r\nBackend=simulated\r\nSimEntries=MyISP\r\n' >"$work/app/Nettal.ini"
"$work/app/nettal" >"$work/nettal.log" 2>&1 &
app=$!
sleep 4
if ! kill -0 "$app" 2>/dev/null; then
  cat "$work/nettal.log"; echo "nettal ended under weston"; exit 1
fi
kill -TERM "$app"
wait "$app"
status=$?
[ "$status" -eq 0 ] || { cat "$work/nettal.log"; echo "nettal ended with status $status"; exit 1; }
grep -q "IsLocked=0" "$work/app/Nettal.ini" || { echo "nettal did not save its settings"; exit 1; }
echo "nettal ran as a Wayland client and ended in order"
