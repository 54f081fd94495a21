#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh            # warnings stay warnings
#   scripts/test.sh --werror   # every warning fails the build (the CI run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$@"
build=${BUILD_DIR:-$root/build}
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 300
