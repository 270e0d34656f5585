#!/bin/bash
# Makes the sounds and pictures of the drives afresh and compares them with those kept in the
# drives folder given, file by file.
# usage: check_fresh.sh DRIVES
set -euo pipefail
kept=${1:?usage: check_fresh.sh DRIVES}
tools=$(cd "$(dirname "$0")/.." && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$tools/sounds/make_sounds.sh" "$fresh"
/usr/bin/python3 "$tools/pictures/make_pictures.py" "$fresh"
diff -r "$fresh/0/ZBin/sndElfs" "$kept/0/ZBin/sndElfs"
diff -r "$fresh/0/ZBin/Sonetta" "$kept/0/ZBin/Sonetta"
for tune in "$fresh"/4/Music/*.wav; do cmp "$tune" "$kept/4/Music/$(basename "$tune")"; done
cmp "$fresh/4/Pictures/sunset.bmp" "$kept/4/Pictures/sunset.bmp"
diff -r "$fresh/0/ZBin/pass" "$kept/0/ZBin/pass"
for coded in photo.psk note.plk; do cmp "$fresh/0/Misc/$coded" "$kept/0/Misc/$coded"; done
