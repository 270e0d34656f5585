#!/bin/bash
# Installs what is missing, builds, copies the built-in drives to out/drives and boots the
# simulated phone on them, playing the tour; screenshots land in out/, what it played in
# out/tour.wav. Options are the runner's: ./run.sh --arm plays the tour on the phone images
# (ARM code on the emulated CPU).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
rm -rf out/drives
mkdir -p out
cp -r data/drives out/drives
build/run-host build/host/phone --drives out/drives --script data/tour.txt --audio out/tour.wav "$@"
echo "screenshots: $(ls out/*.png | tr '\n' ' ')"
echo "what the phone played: out/tour.wav"
