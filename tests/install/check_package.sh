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
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 libqcustomplot2.1-qt6 libc6 libstdc++6; do
  if ! grep -q "\b$lib\b" <<<"$depends"; then echo "dependency missing: $lib"; exit 1; fi
done
[ "$(dpkg-deb -f "$deb" Package)" = nettal ]

contents=$(dpkg-deb -c "$deb")
grep -Eq ' ./usr/lib/([^/]+/)?nettal/plugins/nettal-history\.so$' <<<"$contents" || { echo "not in the package: the history plug-in"; exit 1; }
# A private plug-in folder: the package runs no ldconfig.
if dpkg-deb -I "$deb" | grep -q ldconfig; then echo "the package runs ldconfig"; exit 1; fi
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

# The package's documents, its maintainer and what lintian says.
for f in ./usr/share/doc/nettal/copyright ./usr/share/doc/nettal/changelog.Debian.gz ./usr/share/man/man1/nettal.1.gz; do
  grep -q " $f\$" <<<"$contents" || { echo "not in the package: $f"; exit 1; }
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
echo "Maintainer: $maintainer"
if grep -Eq 'localhost|nettal\.org' <<<"$maintainer $(dpkg-deb -f "$deb" Homepage)"; then
  echo "the maintainer or homepage names an address the project does not own"; exit 1
fi
if command -v lintian >/dev/null; then
  lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -q '^E: ' "$work/lintian.log"; then echo "lintian reports errors"; exit 1; fi
fi

# Installed into a temporary root and started from there: an installed program keeps its
# settings in $XDG_CONFIG_HOME/nettal, not beside the executable.
guard="@{3C6B2A10-7D4E-4F21-9A58-61E0B4C7D293}-$(id -u)"
if grep -qF "$guard" /proc/net/unix; then
  echo "another Nettal of this user runs: the start from the package is left out"
else
  export XDG_CONFIG_HOME=$work/config
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=offscreen \
    "$work/root/usr/bin/nettal" >"$work/run.log" 2>&1 &
  app=$!
  sleep 3
  kill -TERM "$app"
  wait "$app" || { cat "$work/run.log"; echo "the packaged program did not end in order"; exit 1; }
  [ -f "$XDG_CONFIG_HOME/nettal/Nettal.ini" ] || { cat "$work/run.log"; echo "no settings in $XDG_CONFIG_HOME/nettal"; exit 1; }
  [ ! -e "$work/root/usr/bin/Nettal.ini" ] || { echo "settings written beside the executable"; exit 1; }
  echo "settings written to \$XDG_CONFIG_HOME/nettal/Nettal.ini"
fi
echo "package in order"
