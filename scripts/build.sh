#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR).
#   scripts/build.sh            # warnings stay warnings
#   scripts/build.sh --werror   # every warning fails the build (the CI build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
werror=OFF
for arg in "$@"; do
  case $arg in
    --werror) werror=ON ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBENCH_WARNINGS_AS_ERRORS=$werror >/dev/null
cmake --build "$build" --parallel "$(nproc)"
