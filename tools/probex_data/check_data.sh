#!/bin/sh
# Makes Probex's files afresh and compares them with those kept in the drives folder given.
# Usage: check_data.sh RUN_HOST MAKE_BLIB PHONE DRIVES
set -eu
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
sh "$(dirname "$0")/make_data.sh" "$1" "$2" "$3" "$fresh"
cmp "$fresh/0/ZBin/swi.blib" "$4/0/ZBin/swi.blib"
cmp "$fresh/0/ZBin/img/shot.png" "$4/0/ZBin/img/shot.png"
