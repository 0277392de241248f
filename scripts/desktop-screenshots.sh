#!/usr/bin/env bash
# Screenshots of Nettal as installed, under Xvfb with a window manager (openbox) and a tray
# host (trayer), on a simulated line: the main window, Options over it, the tray menu and the
# ticker balloon. Usage: bash scripts/desktop-screenshots.sh OUTDIR   (after scripts/build.sh)
# For a dark theme, with qt6-gtk-platformtheme installed:
#   QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark bash scripts/desktop-screenshots.sh OUTDIR
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:?output folder}")
mkdir -p "$out"
if [ "${INSIDE_XVFB:-}" != 1 ]; then
  exec env INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$out"
fi

prefix=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$prefix"' EXIT
cmake --install build --prefix "$prefix" >/dev/null
# The installed program keeps its settings beside itself when it may write there.
printf '[Settings]\r\nStartUpRunMonitoring=1\r\nTransferTicker=1\r\nTransferTickerValue=1\r\nUnitTransferTotal=2\r\n[RemoteAccess]\r\nBackend=simulated\r\nSimEntries=MyISP\r\nSimRcvdPerSecond=900000\r\nSimSentPerSecond=300000\r\nSimDialDelayMs=200\r\n' \
  >"$prefix/bin/Nettal.ini"
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
export XDG_DATA_DIRS="$prefix/share:/usr/share"

openbox >/dev/null 2>&1 &
sleep 1
trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 --transparent false \
  --tint 0xdddddd >/dev/null 2>&1 &
sleep 1
"$prefix/bin/nettal" >/dev/null 2>&1 &
main=
for _ in $(seq 1 30); do
  main=$(xdotool search --onlyvisible --name '^Plaskit Nettal$' 2>/dev/null | head -1) || true
  [ -n "$main" ] && break
  sleep 0.5
done
[ -n "$main" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 1
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key Down; sleep 0.3; xdotool key alt+c; sleep 2.5     # pick the entry, Connect
import -window root "$out/main-window.png"
xdotool key alt+o; sleep 1.5                                   # Options
import -window root "$out/options.png"
xdotool key Escape; sleep 0.5
read -r width height < <(xdpyinfo | awk '/dimensions/{split($2,a,"x"); print a[1], a[2]}')
xdotool mousemove $((width - 12)) $((height - 12)); sleep 0.3
xdotool click 3; sleep 1                                       # the tray icon's menu
import -window root "$out/tray-menu-and-balloon.png"
xdotool key Escape
echo "screenshots in $out"
