#!/bin/bash
# Lays out the drives a person starts with:
#   scripts/drives.sh BUILD_DIR DRIVES_DIR
# The phone images come from BUILD_DIR/phone, or from PHONE_IMAGES where that build has none (the
# sanitized configuration builds no phone images of its own).
# DRIVES_DIR becomes a fresh copy of data/drives with the suite's phone images in 0:\ZBin (so
# that Lookwise has programs to scan), the bouncing clock's in 0:\ZBin\screensavers, and a
# 4:\ZBin\etc for settings files, as on a phone with a memory card.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
images=${PHONE_IMAGES:-$build/phone}
drives=$2

rm -rf "$drives"
mkdir -p "$(dirname "$drives")"
cp -r "$root/data/drives" "$drives"
mkdir -p "$drives/4/ZBin/etc"
while read -r program; do
  [[ -z $program || ! -f $images/$program.elf ]] && continue
  cp "$images/$program.elf" "$drives/0/ZBin/"
done <"$images/programs.txt"
# The screensaver that Saverun's settings on the card name: the bouncing clock's phone image.
mkdir -p "$drives/0/ZBin/screensavers"
cp "$images/Tickle.elf" "$drives/0/ZBin/screensavers/"
