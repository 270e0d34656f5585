#!/bin/bash
# Installs what is missing, builds what the tour needs (the runner, the programs and their phone
# images), lays out the drives in out/drives and plays the tour on the simulated phone:
# screenshots land in out/, what it played in out/tour.wav. Options are the runner's: ./run.sh --arm
# plays the tour on the phone images (ARM code on the emulated CPU). Then ./phone runs the phone
# by hand.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build tour
scripts/tour.sh build . --audio out/tour.wav "$@"
echo "screenshots: $(ls out/*.png | tr '\n' ' ')"
echo "what the phone played: out/tour.wav"
