#!/bin/sh
# Makes Quickfan's files on the built-in drives, under the drives folder given:
#   0/ZBin/Quickfan/data/images/*.gpf  the theme and icons: theme.py draws them as PNG, and
#                                      Convertix, in the simulated phone, makes the GPF files
#   4/Archives/notes.rar               the guide in notes/, packed by rarpack
#   4/ZBin/etc/Quickfan7.bcfg          the settings Quickfan writes at its first start, with
#                                      Lookwise as the folder explorer (set with bcfg)
# Usage: make_data.sh PYTHON RUN_HOST PHONE RARPACK BCFG DRIVES
set -eu
python=$1 run_host=$2 phone=$3 rarpack=$4 bcfg=$5 drives=$6
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The phone, on a drives folder of its own; fails on a fault or a leak.
run_phone() {
  "$run_host" "$phone" --drives "$work/drives" --script "$work/script" > "$work/log"
  if grep -q -e '^FAULT' -e '^LEAK' "$work/log"; then
    cat "$work/log" >&2
    exit 1
  fi
}

mkdir -p "$work/drives/0/theme" "$work/drives/4/ZBin/etc"
"$python" "$here/theme.py" "$work/drives/0/theme"
for png in "$work"/drives/0/theme/*.png; do
  printf 'start Convertix "0:\\theme\\%s"\n' "$(basename "$png")" >> "$work/script"
done
echo 'start Quickfan' >> "$work/script"
run_phone
"$bcfg" set "$work/drives/4/ZBin/etc/Quickfan7.bcfg" "Folder explorer elf path" '0:\ZBin\Lookwise.elf'

images="$drives/0/ZBin/Quickfan/data/images"
mkdir -p "$images" "$drives/4/Archives" "$drives/4/ZBin/etc"
rm -f "$images"/*.gpf
cp "$work"/drives/0/theme/*.gpf "$images/"
cp "$work/drives/4/ZBin/etc/Quickfan7.bcfg" "$drives/4/ZBin/etc/"
rm -f "$drives/4/Archives/notes.rar"
(cd "$here/notes" && "$run_host" "$rarpack" "$drives/4/Archives/notes.rar" *)
