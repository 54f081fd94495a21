#!/usr/bin/env bash
# The demo's settings name a picture converter that is there: a new settings
# file names the converter built here, and a file an older demo wrote, whose
# converter is gone, is mended with its other lines kept.
#   test_demo_settings.sh <scripts/demo-settings.sh> <build folder>
set -euo pipefail
script=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
value() { sed -n "s/^$1=\"\\(.*\\)\"\$/\\1/p" "$2"; }

# A new file.
"$script" "$tmp/new.ini" "$build" "$tmp/demo" >/dev/null
converter=$(value Converter_Program "$tmp/new.ini")
[[ -x $converter ]] || fail "a new file names the converter '$converter', which is not there"
[[ $(stat -c %a "$tmp/new.ini") == 600 ]] || fail "a new file is readable by others"
[[ $(value Picture_Folder "$tmp/new.ini") == "$tmp/demo/pictures/" ]] || fail "a new file's picture folder"

# An older demo's file whose converter is gone.
printf '[Settings]\nDefault_Lab_Code="LAB7"\nConverter_Program="%s"\nPicture_Folder="/x;y/"\n' \
  "$build/bench-convert-gone" >"$tmp/old.ini"
chmod 600 "$tmp/old.ini"
"$script" "$tmp/old.ini" "$build" "$tmp/demo" >/dev/null
converter=$(value Converter_Program "$tmp/old.ini")
[[ -x $converter ]] || fail "an older file still names '$converter', which is not there"
[[ $(value Default_Lab_Code "$tmp/old.ini") == LAB7 ]] || fail "an older file lost its lab code"
[[ $(value Picture_Folder "$tmp/old.ini") == "/x;y/" ]] || fail "an older file lost its picture folder"
[[ $(stat -c %a "$tmp/old.ini") == 600 ]] || fail "a mended file is readable by others"

# A file whose converter is there is left as it is.
cp -p "$tmp/old.ini" "$tmp/kept.ini"
sed -i 's/LAB7/LAB8/' "$tmp/kept.ini"
before=$(md5sum <"$tmp/kept.ini")
"$script" "$tmp/kept.ini" "$build" "$tmp/demo" >/dev/null
[[ $(md5sum <"$tmp/kept.ini") == "$before" ]] || fail "a file with a converter that is there was changed"
echo "demo settings: ok"
