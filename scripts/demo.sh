#!/usr/bin/env bash
# Starts the screening bench on a fresh machine without a laboratory server:
# installs what is missing, builds, makes the demo laboratory database and a
# picture folder under demo/ (kept between runs), writes the settings file
# beside the program when there is none, and starts the program.
#
#   scripts/demo.sh            # start (the demo database is made once)
#   scripts/demo.sh --fresh    # throw the demo database away first
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
demo=$root/demo

"$root/scripts/install-deps.sh"
BUILD_DIR=$build "$root/scripts/build.sh"

mkdir -p "$demo/pictures"
database=$demo/lab.sqlite
if [[ ${1:-} == --fresh ]]; then
  rm -f "$database" "$database-wal" "$database-shm"
fi
if [[ ! -f $database ]]; then
  "$build/tools/make-demo-db" "$database" LAB1 >/dev/null
  echo "Demo laboratory database written to $database"
fi

"$root/scripts/demo-settings.sh" "$build/screening.ini" "$build" "$demo"

echo "Demo passwords: 2468 (Maria Lopez), 1357 (Tom Becker), 9753 (Ana Kowalski, administrator)"
exec "$build/velmoraft-screening"
