#!/bin/bash
# Plays the tour twice, on the host images and on the phone images (ARM code on the emulated
# CPU): what the runner prints and every screenshot must be the same, byte for byte.
# usage: same_on_both_builds.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in host arm; do
  mkdir -p "$work/$kind/out"
  cp -r "$source/data/drives" "$work/$kind/out/drives"
  flags=()
  [ "$kind" = arm ] && flags=(--arm)
  (cd "$work/$kind" && "$build/run-host" "$build/host/phone" --drives out/drives --script "$source/data/tour.txt" \
    "${flags[@]}" > log.txt) || { echo "the tour failed on the $kind images:"; cat "$work/$kind/log.txt"; exit 1; }
done
diff "$work/host/log.txt" "$work/arm/log.txt"
shots=0
for shot in "$work"/host/out/*.png; do
  cmp "$shot" "$work/arm/out/$(basename "$shot")"
  shots=$((shots + 1))
done
[ "$shots" -gt 0 ] || { echo "the tour wrote no screenshot"; exit 1; }
echo "the tour printed the same and wrote $shots identical screenshots on both builds"
