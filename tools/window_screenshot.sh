#!/bin/sh
# Takes a picture of the main window as it starts on an empty settings store,
# under Xvfb, and prints its title, its side panels by dock area and the
# connections by name that failed.
#   tools/window_screenshot.sh [BUILD_DIR] [OUT.png]
set -eu
build=${1:-build}
out=${2:-main_window.png}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/config" "$tmp/data" "$tmp/cache"
XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tools/kmo_probe/kmo_probe" window --out "$out"
