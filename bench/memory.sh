#!/usr/bin/env bash
# Peak memory at the rack screen with a loaded rack, against a bare Qt
# Widgets window, each in its own process on a private Xvfb display.
#   bench/memory.sh [build folder] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-3}
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for ((i = 0; i < runs; ++i)); do
  "$build/bench/rack-screen-memory" --bare
  "$build/bench/rack-screen-memory"
done
