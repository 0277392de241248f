#!/usr/bin/env bash
# Screenshots of Nettal as installed, under Xvfb with a window manager (openbox) and a tray
# host (trayer), on a simulated line: the main window, Options over it, the history (chart,
# log, IP list, a record's details over it), the statistics, the limit warning and the tray
# menu. Usage (after scripts/build.sh):
#   bash scripts/desktop-screenshots.sh OUTDIR [light|dark] [SCALE] [WIDTHxHEIGHT] [en|de]
# dark uses GTK's Adwaita dark through qt6-gtk-platformtheme; SCALE is QT_SCALE_FACTOR (1, 2);
# the screen is 1024x768 at scale 1 and 1600x1200 otherwise unless given; de runs in German.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:?output folder}")
theme=${2:-light}
scale=${3:-1}
size=${4:-}
language=${5:-en}
if [ -z "$size" ]; then
  size="1024x768"
  [ "$scale" != 1 ] && size="1600x1200"
fi
mkdir -p "$out"
if [ "${INSIDE_XVFB:-}" != 1 ]; then
  exec env INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 ${size}x24" bash "$0" "$out" "$theme" "$scale" "$size" "$language"
fi

prefix=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$prefix"' EXIT
cmake --install build --prefix "$prefix" >/dev/null
# An installed program keeps its settings in $XDG_CONFIG_HOME/nettal.
export XDG_CONFIG_HOME=$prefix/config
mkdir -p "$XDG_CONFIG_HOME/nettal"
ini=$XDG_CONFIG_HOME/nettal/Nettal.ini
{
  printf '[Settings]\r\nStartUpRunMonitoring=1\r\nTransferTicker=1\r\nTransferTickerValue=1\r\nUnitTransferTotal=2\r\n'
  printf 'TransferLimit=1\r\nTransferLimitValue=30000000\r\nTransferLimitWarning=1\r\nLogIPAddress=1\r\n'
  printf 'LastDateStamp=12\r\n'
  for i in $(seq 1 12); do printf 'DateStamp%d=3/%d/2024|9:05:07 AM\r\n' "$i" "$i"; done
  printf '[RemoteAccess]\r\nBackend=simulated\r\nSimEntries=MyISP\r\nSimRcvdPerSecond=900000\r\n'
  printf 'SimSentPerSecond=300000\r\nSimDialDelayMs=200\r\n'
  for i in $(seq 1 12); do
    printf '[3/%d/2024|9:05:07 AM]\r\nSent=%d\r\nRcvd=%d\r\nDuration=%d\r\nIPAddress=10.0.%d.%d\r\n' \
      "$i" $((i * 3100000 % 17000000 + 2000000)) $((i * 7300000 % 41000000 + 5000000)) $((i * 600000)) \
      $((i % 3)) $((i * 7 % 200 + 1))
  done
} >"$ini"
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
locale=en_US.UTF-8
[ "$language" = de ] && locale=de_DE.UTF-8
export XDG_DATA_DIRS="$prefix/share:/usr/share" LANG=$locale LC_ALL=$locale QT_SCALE_FACTOR=$scale
if [ "$theme" = dark ]; then
  export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
fi
tag="$theme-x$scale-$size-$language"

openbox >/dev/null 2>&1 &
sleep 1
trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 --transparent false \
  --tint 0xdddddd >/dev/null 2>&1 &
sleep 1
"$prefix/bin/nettal" >/dev/null 2>&1 &

window() { # waits for a visible window whose title matches, prints its id
  local id=
  for _ in $(seq 1 40); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  echo "no window named $1" >&2
  return 1
}
shot() { sleep 0.8; import -window root "$out/$1-$tag.png"; }

# The titles and access keys of the language shown.
if [ "$language" = de ]; then
  t_options=' - Optionen$' t_warning='Übertragungswarnung$' t_statistics='Verbindungsstatistik$' t_history=' - Verlauf$'
  k_connect=alt+v k_history=alt+a k_yes=alt+j
else
  t_options=' - Options$' t_warning='Transfer warning$' t_statistics='Connection Statistics$' t_history=' - History$'
  k_connect=alt+c k_history=alt+h k_yes=alt+y
fi

main=$(window '^Plaskit Nettal$')
sleep 1
key() { xdotool windowactivate --sync "$1" 2>/dev/null || true; shift; xdotool key "$@"; sleep 0.4; }
key "$main" Down                                               # pick the entry
key "$main" "$k_connect"; sleep 2.5                                   # Connect
shot main-window
key "$main" alt+o; options=$(window "$t_options"); shot options
key "$options" Escape
# The limit warning comes up by itself once 30 MB have passed in all, without taking the focus.
warning=$(window "$t_warning"); shot warning
key "$warning" Escape
key "$main" alt+s; statistics=$(window "$t_statistics")
key "$statistics" space; sleep 2; shot statistics               # Enable the link figures
key "$statistics" Escape
key "$main" "$k_history"; history=$(window "$t_history")
key "$history" Tab space; sleep 1                                # Import...
box=$(window '^Nettal$'); shot message-box-over-history
key "$box" "$k_yes"; sleep 1.5                                      # Yes: the running file
shot history-chart
key "$history" Tab Tab Right; sleep 0.5                          # the complete log
key "$history" Tab Down Down Down; shot history-log
key "$history" Return; details=$(window '^Nettal$'); shot history-details
key "$details" Return
key "$history" shift+Tab Right; sleep 0.5; shot history-ip-list  # the IP list
key "$history" Right; sleep 0.5; shot history-by-period             # the totals by period
key "$history" Escape
echo "screenshots in $out"
