#!/bin/sh
# Makes Probex's files of the drives folder given: the service file 0:\ZBin\swi.blib from the
# simulated phone's service table, and the screenshot 0:\ZBin\img\shot.png, the idle screen as
# the runner shows it on empty drives at its usual date and time.
# Usage: make_data.sh RUN_HOST MAKE_BLIB PHONE DRIVES
set -eu
run_host=$1 make_blib=$2 phone=$3 drives=$4
mkdir -p "$drives/0/ZBin/img"
"$run_host" "$make_blib" "$drives/0/ZBin/swi.blib"
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
mkdir -p "$empty/0" "$empty/4"
printf 'shot %s\n' "$drives/0/ZBin/img/shot.png" | "$run_host" "$phone" --drives "$empty" --script - > /dev/null
