#!/bin/bash
# Configures and builds quietly: a progress line instead of the compiler's output; on a failure
# the errors and the place of the whole log.
#   scripts/build.sh [-DOPTION=VALUE ...] DIR [TARGET ...]     (no target: everything)
# JOBS sets how many compilers run at once (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."

options=()
while [[ $# -gt 0 && $1 == -D* ]]; do
  options+=("$1")
  shift
done
dir=${1:?usage: scripts/build.sh [-DOPTION=VALUE ...] DIR [TARGET ...]}
shift
targets=()
for t in "$@"; do targets+=(--target "$t"); done

mkdir -p "$dir"
log="$dir/build.log"
if ! cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "build: configuring $dir failed; the whole log: $log" >&2
  exit 1
fi

# Make prints "[ 42%] ..." as it goes; only the number is shown.
progress() {
  local shown=-1 percent
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    [[ $line =~ ^\[\ *([0-9]+)%\] ]] || continue
    percent=${BASH_REMATCH[1]}
    if [[ -t 1 ]]; then
      printf '\rbuilding %s: %3d%%' "$dir" "$percent"
    elif ((percent / 10 > shown / 10)); then
      echo "building $dir: $percent%"
    fi
    shown=$percent
  done
  [[ -t 1 ]] && printf '\n'
  return 0
}

set +e
cmake --build "$dir" -j"${JOBS:-$(nproc)}" "${targets[@]}" 2>&1 | progress
status=${PIPESTATUS[0]}
set -e
if [[ $status -ne 0 ]]; then
  grep -E 'error|Error' "$log" | head -n 30 >&2
  echo "build: failed; the whole log: $log" >&2
  exit 1
fi
