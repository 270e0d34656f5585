#!/bin/sh
# Makes Quickfan's files afresh and compares them with those kept in the drives folder given.
# Usage: check_data.sh PYTHON RUN_HOST PHONE RARPACK BCFG DRIVES
set -eu
kept=$6
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
sh "$(dirname "$0")/make_data.sh" "$1" "$2" "$3" "$4" "$5" "$fresh"
diff -r "$fresh/0/ZBin/Quickfan/data/images" "$kept/0/ZBin/Quickfan/data/images"
cmp "$fresh/4/Archives/notes.rar" "$kept/4/Archives/notes.rar"
cmp "$fresh/4/ZBin/etc/Quickfan7.bcfg" "$kept/4/ZBin/etc/Quickfan7.bcfg"
