#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh                # warnings stay warnings
#   scripts/test.sh --werror       # every warning fails the build (the CI run)
#   SANITIZE=1 scripts/test.sh     # then the whole suite again under
#                                  # AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$@"
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" --timeout 300)

[[ ${SANITIZE:-0} == 1 ]] || exit 0

# The second run: its own build folder, -O1 (the usual level for sanitized
# tests, quicker to build than -O2 and still readable in a report) with line
# tables only (-g1: a report names files and lines, and the build is not
# slowed by full debug information), no benchmarks.  Every report ends its process (halt_on_error, and the build
# does not recover), which fails its test; reports are also written to a
# folder, so that one from a process whose end no test sees still fails the
# run.
asan=${ASAN_BUILD_DIR:-$root/build-asan}
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DVELMORAFT_SANITIZE=ON -DVELMORAFT_BENCHMARKS=OFF >/dev/null
cmake --build "$asan" --parallel "$jobs"

reports=$asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/asan"
# The leaks of third-party libraries left out by name (tests/support/gui_main.cpp)
# are not reported again as a list of suppressions used.
export LSAN_OPTIONS="print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
status=0
(cd "$asan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" --timeout 600) || status=$?
if compgen -G "$reports/*" >/dev/null; then
  echo "Sanitizer reports:" >&2
  cat "$reports"/* >&2
  status=1
fi
exit "$status"
