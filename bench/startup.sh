#!/usr/bin/env bash
# Start-up until the station chooser is viewable, against a bare Qt Widgets
# window started the same way, on a private Xvfb display.
#   bench/startup.sh [build folder] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-20}
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb
"$build/bench/startup-time" --runs "$runs" -- "$build/bench/bare-window" | tail -1
"$build/bench/startup-time" --runs "$runs" -- "$build/velmoraft-screening" | tail -1
