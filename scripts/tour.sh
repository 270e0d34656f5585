#!/bin/bash
# Lays out the drives a person starts with (scripts/drives.sh) in WORK_DIR/out/drives and plays
# the tour on them:
#   scripts/tour.sh BUILD_DIR WORK_DIR [runner option ...]
# The tour's screenshots land in WORK_DIR/out/, with WORK_DIR/out/index.html showing them in
# order, each with the script lines that led to it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
shift 2

"$root/scripts/drives.sh" "$build" "$work/out/drives"
cd "$work"
"$build/run-host" "$build/host/phone" --drives "$work/out/drives" --script "$root/data/tour.txt" "$@"
python3 "$root/tools/tour/tour_index.py" "$root/data/tour.txt" "$work/out/index.html"
