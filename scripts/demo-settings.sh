#!/usr/bin/env bash
# Writes the demo's settings file, or mends one an earlier demo wrote.
#   scripts/demo-settings.sh <settings file> <build folder> <demo folder>
# A new file names the demo database and picture folder under <demo folder>
# and the picture converter built in <build folder>.  An existing file is
# kept as it is, except that a converter it names which is not there (an
# older build put it elsewhere) is replaced by the one built here.
set -euo pipefail
settings=$1
build=$2
demo=$3
converter=$build/tools/bench-convert
database=$demo/lab.sqlite

# A value in double quotes, so that ';' and '\' reach the program unchanged.
ini_value() {
  local v=${1//\\/\\\\}
  v=${v//\"/\\\"}
  printf '"%s"' "$v"
}

if [[ ! -x $converter ]]; then
  echo "The picture converter $converter is not built." >&2
  exit 1
fi

if [[ -f $settings ]]; then
  named=$(sed -n 's/^Converter_Program=//p' "$settings" | head -n 1)
  named=${named#\"}
  named=${named%\"}
  named=${named//\\\\/\\}
  if [[ -n $named && ! -x $named ]]; then
    (
      umask 077
      while IFS= read -r line || [[ -n $line ]]; do
        if [[ $line == Converter_Program=* ]]; then
          printf 'Converter_Program=%s\n' "$(ini_value "$converter")"
        else
          printf '%s\n' "$line"
        fi
      done <"$settings" >"$settings.new"
    )
    mv "$settings.new" "$settings"
    chmod 600 "$settings"
    echo "Settings: the converter $named is not there; $converter takes its place"
  fi
  exit 0
fi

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
    echo "Converter_Program=$(ini_value "$converter")"
    echo "Camera_Back_End=$(ini_value synthetic)"
    echo "Camera_App_Name=$(ini_value "Bench Camera")"
    echo "Camera_Registry_Key=$(ini_value 'HKEY_LOCAL_MACHINE\Software\CameraVendor\BenchCam')"
  } >"$settings"
)
chmod 600 "$settings"
echo "Settings written to $settings"
