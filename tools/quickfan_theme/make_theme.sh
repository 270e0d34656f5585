#!/bin/sh
# Makes Quickfan's theme: theme.py draws the pictures as PNG, and Convertix, in the simulated
# phone, turns each into the GPF file the menu reads.
# Usage: make_theme.sh PYTHON RUN_HOST PHONE OUTPUT_FOLDER
set -eu
python=$1 run_host=$2 phone=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/drives/0/theme" "$work/drives/4"
"$python" "$here/theme.py" "$work/drives/0/theme"
for png in "$work"/drives/0/theme/*.png; do
  printf 'start Convertix "0:\\theme\\%s"\n' "$(basename "$png")" >> "$work/script"
done
"$run_host" "$phone" --drives "$work/drives" --script "$work/script" > "$work/log"
if grep -q -e '^FAULT' -e '^LEAK' "$work/log"; then
  cat "$work/log" >&2
  exit 1
fi
mkdir -p "$out"
rm -f "$out"/*.gpf
cp "$work"/drives/0/theme/*.gpf "$out/"
