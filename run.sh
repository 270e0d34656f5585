#!/bin/bash
# Installs what is missing, builds what the tour needs (the runner, the programs and their phone
# images), lays out the drives in out/drives and plays the tour on the simulated phone:
# screenshots land in out/ (out/index.html shows them in order), what it played in out/tour.wav.
# Options are the runner's: ./run.sh --arm plays the tour on the phone images (ARM code on the
# emulated CPU). Then ./phone runs the phone by hand.
#
# ./run.sh --interactive [runner option ...] lays out out/drives the same way and serves the
# phone in a web page instead (http://127.0.0.1:8176/ unless --serve says otherwise).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build tour
if [[ ${1:-} == --interactive ]]; then
  shift
  scripts/drives.sh build out/drives
  serve=(--serve 127.0.0.1:8176)
  for option in "$@"; do [[ $option == --serve ]] && serve=(); done
  exec build/run-host build/host/phone --drives out/drives "${serve[@]}" "$@"
fi
scripts/tour.sh build . --audio out/tour.wav "$@"
echo "screenshots: $(ls out/*.png | tr '\n' ' ')"
echo "the tour at a glance: out/index.html"
echo "what the phone played: out/tour.wav"
