#!/bin/bash
# Every golden screenshot of the tests is a sound PNG by pngcheck's reading, an outside check of
# the phone's own PNG writer.
# usage: pngcheck_goldens.sh SOURCE_DIR
set -euo pipefail
source=$1
mapfile -t goldens < <(find "$source/apps" "$source/platform" "$source/tests" "$source/tools" \
  -path '*/golden/*.png' -type f | sort)
if [ ${#goldens[@]} -eq 0 ]; then
  echo "no golden screenshots found under $source"
  exit 1
fi
failed=0
for golden in "${goldens[@]}"; do
  pngcheck -q "$golden" > /dev/null || { echo "pngcheck refuses ${golden#$source/}"; failed=1; }
done
echo "${#goldens[@]} goldens checked"
exit $failed
