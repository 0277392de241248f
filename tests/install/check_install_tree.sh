#!/usr/bin/env bash
# Installs the build into a temporary prefix as a user would, then checks that every file is in
# place, that the desktop validators accept the launcher, the autostart entry and the AppStream
# metadata, and that the installed program starts from there.
# Usage: check_install_tree.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.nettal.Nettal
fail=0
need() {
  if [ ! -s "$prefix/$1" ]; then echo "missing: $1"; fail=1; fi
}
need bin/nettal
plugin=$(cd "$prefix" && ls lib*/nettal/plugins/nettal-history.so lib/*/nettal/plugins/nettal-history.so 2>/dev/null | head -n 1 || true)
[ -n "$plugin" ] || { echo "missing: the history plug-in (lib.../nettal/plugins/nettal-history.so)"; fail=1; }
need share/applications/$id.desktop
need share/metainfo/$id.metainfo.xml
need share/nettal/autostart/$id.desktop
need share/icons/hicolor/scalable/apps/$id.svg
for size in 16 22 24 32 48 64 128 256; do
  png=share/icons/hicolor/${size}x${size}/apps/$id.png
  need "$png"
  if [ -s "$prefix/$png" ] && ! file -b "$prefix/$png" | grep -q "PNG image data, $size x $size,"; then
    echo "not a $size x $size PNG: $png ($(file -b "$prefix/$png"))"; fail=1
  fi
done
[ -x "$prefix/bin/nettal" ] || { echo "bin/nettal is not executable"; fail=1; }
[ "$fail" -eq 0 ] || exit 1
# The chart library is the plug-in's, loaded with the history, not the program's at start.
if readelf -d "$prefix/bin/nettal" | grep -Eq 'NEEDED.*(QCustomPlot|PrintSupport)'; then
  echo "bin/nettal links the chart library"; exit 1
fi
readelf -d "$prefix/$plugin" | grep -q 'NEEDED.*QCustomPlot' || { echo "the plug-in does not link the chart library"; exit 1; }

desktop-file-validate "$prefix/share/applications/$id.desktop" "$prefix/share/nettal/autostart/$id.desktop"
grep -qx 'Categories=Network;Monitor;' "$prefix/share/applications/$id.desktop"
grep -qx 'Exec=nettal /min' "$prefix/share/nettal/autostart/$id.desktop"
# German name and comment beside the English ones.
grep -qx 'Name\[de\]=Nettal' "$prefix/share/applications/$id.desktop"
grep -q '^Comment\[de\]=Zählt ' "$prefix/share/applications/$id.desktop"
grep -q '<summary xml:lang="de">' "$prefix/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
grep -q '<screenshot type="default">' "$prefix/share/metainfo/$id.metainfo.xml"

# The installed program runs from its prefix: it answers without a display.
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/nettal" --version | grep -q '^nettal (Nettal) '
# Its translation travels inside it.
env -u DISPLAY -u WAYLAND_DISPLAY LANGUAGE=de "$prefix/bin/nettal" --help | grep -q '^Aufruf: nettal '
echo "install tree in order"
