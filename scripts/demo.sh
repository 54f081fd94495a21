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

# A value in double quotes, so that ';' and '\' reach the program unchanged.
ini_value() {
  local v=${1//\\/\\\\}
  v=${v//\"/\\\"}
  printf '"%s"' "$v"
}

settings=$build/screening.ini
if [[ ! -f $settings ]]; then
  browser=/usr/bin/xdg-open
  for candidate in xdg-open firefox chromium sensible-browser; do
    if command -v "$candidate" >/dev/null 2>&1; then
      browser=$(command -v "$candidate")
      break
    fi
  done
  (
    umask 077
    {
      echo "[Settings]"
      echo "Db_Connection_String=$(ini_value "Driver={Embedded Lab Database};Database=$database")"
      echo "Default_Lab_Code=$(ini_value LAB1)"
      echo "Document_Web_Root=$(ini_value http://localhost/documents)"
      echo "Browser_Program=$(ini_value "$browser")"
      echo "Debug_Login_Password=$(ini_value 2468)"
      echo "Picture_Folder=$(ini_value "$demo/pictures/")"
      echo "Converter_Program=$(ini_value "$build/tools/bench-convert")"
      echo "Camera_Back_End=$(ini_value synthetic)"
      echo "Camera_App_Name=$(ini_value "Bench Camera")"
      echo "Camera_Registry_Key=$(ini_value 'HKEY_LOCAL_MACHINE\Software\CameraVendor\BenchCam')"
    } >"$settings"
  )
  chmod 600 "$settings"
  echo "Settings written to $settings"
fi

echo "Demo passwords: 2468 (Maria Lopez), 1357 (Tom Becker), 9753 (Ana Kowalski, administrator)"
exec "$build/velmoraft-screening"
