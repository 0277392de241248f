#!/usr/bin/env bash
# Builds the Debian package with cpack, then checks its control data (dependencies found by the
# shared-library scan), its contents, that apt can satisfy it on this release, and that the
# unpacked program runs.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/nettal_*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 libqt6svg6 libc6 libstdc++6; do
  if ! grep -q "\b$lib\b" <<<"$depends"; then echo "dependency missing: $lib"; exit 1; fi
done
[ "$(dpkg-deb -f "$deb" Package)" = nettal ]

contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/nettal ./usr/share/applications/org.nettal.Nettal.desktop \
         ./usr/share/metainfo/org.nettal.Nettal.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.nettal.Nettal.svg \
         ./usr/share/icons/hicolor/48x48/apps/org.nettal.Nettal.png \
         ./usr/share/nettal/autostart/org.nettal.Nettal.desktop; do
  grep -q " $f\$" <<<"$contents" || { echo "not in the package: $f"; exit 1; }
done

# Every dependency is known to this release's package lists (no change to the system).
if command -v apt-get >/dev/null && [ -n "$(ls /var/lib/apt/lists/ 2>/dev/null | grep -v -e lock -e partial)" ]; then
  apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; echo "apt cannot satisfy the package"; exit 1; }
fi

dpkg-deb -x "$deb" "$work/root"
env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/nettal" --help | grep -q '^Usage: nettal '
echo "package in order"
