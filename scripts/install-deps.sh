#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Nettal needs,
# and generates the locales the tests run under. Does nothing when all is there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang-format-14
  # qt6-svg-dev: the build renders the icon's PNG sizes from its SVG; the program loads no SVG
  qt6-base-dev qt6-base-dev-tools libqcustomplot-dev qt6-svg-dev
  qt6-qpa-plugins libgl-dev
  # translations: lupdate and lrelease, and Qt's own German texts (standard buttons, file dialogs)
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core locales
  xvfb xauth x11-utils imagemagick
  iproute2 dbus python3-dbusmock ppp
  # the tests' namespaces, daemons tied to the test (setpriv), a second user (useradd)
  util-linux passwd
  # the test against the real NetworkManager daemon, which starts it in namespaces of its own
  # (where systemd is not the init, as in containers and CI, installing it starts nothing)
  network-manager
  # the install check: desktop validators, the Debian package tools
  desktop-file-utils appstream dpkg-dev file
  # screenshots under Xvfb: a window manager, a tray host, scripted input
  openbox trayer xdotool
  # the dark theme of the screenshots; the Wayland test: Qt's platform, a headless compositor
  qt6-gtk-platformtheme qt6-wayland weston
  # the package check's lintian
  lintian
  # the benchmarks: system calls of a hidden poll, peak memory of a report
  strace time
  # the fuzz targets: clang and its libFuzzer and sanitizer libraries
  clang-14 libclang-rt-14-dev
  # the README's status bar example, run by a test
  jq
)

run_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  run_root apt-get update -qq
  run_root apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# Locales used by the formatting and store tests.
need_locales=()
for l in de_DE.UTF-8 en_US.UTF-8; do
  short=$(echo "$l" | sed 's/UTF-8/utf8/')
  if ! locale -a 2>/dev/null | grep -qx "$short"; then
    need_locales+=("$l")
  fi
done
if [ "${#need_locales[@]}" -gt 0 ]; then
  for l in "${need_locales[@]}"; do
    lang=${l%%.*}
    run_root localedef -i "$lang" -f UTF-8 "$l"
  done
fi
