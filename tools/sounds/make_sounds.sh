#!/bin/bash
# Makes the sounds of the built-in drives, reproducibly, with Debian's espeak-ng and sox:
#   DRIVES/0/ZBin/sndElfs/Chimeo/  the talking clock's words in Russian (numbers given as words)
#                                  and its chime x.wav
#   DRIVES/4/Music/                a few short tunes for the player, 8 and 16 bits, mono and stereo
#   DRIVES/0/ZBin/Sonetta/Sonetta.dat  the player's parameters: the tunes as its playlist
# usage: make_sounds.sh DRIVES
set -euo pipefail
drives=${1:?usage: make_sounds.sh DRIVES}
clock="$drives/0/ZBin/sndElfs/Chimeo"
music="$drives/4/Music"
mkdir -p "$clock" "$music"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# sox without randomness (-R) and without dither (-D), so that every run gives the same bytes.
sox=(sox -R -D)

# One spoken recording: 16-bit mono at 11025 Hz, silence trimmed at both ends so that the words
# of an announcement follow closely.
say() {
  espeak-ng -v ru -s 150 -w "$work/say.wav" "$2"
  "${sox[@]}" "$work/say.wav" -r 11025 -b 16 -c 1 "$clock/$1.wav" \
    silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
}

say 0 "ноль"
numbers=(три четыре пять шесть семь восемь девять десять одиннадцать двенадцать тринадцать
         четырнадцать пятнадцать шестнадцать семнадцать восемнадцать девятнадцать двадцать
         "двадцать один" "двадцать два" "двадцать три")
for i in "${!numbers[@]}"; do say $((i + 3)) "${numbers[$i]}"; done
say 30 "тридцать"
say 40 "сорок"
say 50 "пятьдесят"
say 1_1 "один"
say 2_2 "два"
say 1_2 "одна"
say 2_1 "две"
say xxx "ровно"
say hour2 "час"
say hour3 "часа"
say hour1 "часов"
say min2 "минута"
say min1 "минуты"
say min3 "минут"

# The chime: two bell strokes, a fifth apart, each dying away.
"${sox[@]}" -n -r 11025 -b 16 -c 1 "$work/ding.wav" synth 0.7 sine 880 sine 1320 remix - fade q 0.005 0.7 0.65 vol 0.5
"${sox[@]}" -n -r 11025 -b 16 -c 1 "$work/dong.wav" synth 1.0 sine 587 sine 880 remix - fade q 0.005 1.0 0.95 vol 0.5
"${sox[@]}" "$work/ding.wav" "$work/dong.wav" "$clock/x.wav"

# A tune: notes of the given length, each a plucked string (two voices for stereo).
# tune FILE RATE BITS CHANNELS SECONDS NOTE...   (a NOTE of two voices is "A4/E5")
tune() {
  local file=$1 rate=$2 bits=$3 channels=$4 length=$5
  shift 5
  local parts=() n=0
  for note in "$@"; do
    local voices=(pluck "${note%%/*}")
    [ "$channels" = 2 ] && voices+=(pluck "${note##*/}")
    "${sox[@]}" -n -r "$rate" -b "$bits" -c "$channels" "$work/n$n.wav" synth "$length" "${voices[@]}" \
      fade q 0.002 "$length" 0.05 vol 0.6
    parts+=("$work/n$n.wav")
    n=$((n + 1))
  done
  "${sox[@]}" "${parts[@]}" "$music/$file"
}

tune Morning.wav 16000 16 2 0.25 C4/E4 E4/G4 G4/C5 C5/E5 E4/G4 G4/C5 C5/E5 E5/G5 \
  D4/F4 F4/A4 A4/D5 D5/F5 G4/B4 B4/D5 D5/G5 C5/E5
tune Evening.wav 11025 8 1 0.4 A3 C4 E4 A4 G4 E4 D4 C4 A3 C4 B3 A3
tune Bells.wav 22050 16 1 0.5 E5 C5 D5 G4 G4 D5 E5 C5
tune March.wav 8000 8 2 0.2 G3/D4 G3/D4 G3/D4 D4/B4 C4/G4 C4/G4 C4/G4 A3/E4 \
  G3/D4 B3/G4 D4/B4 G4/D5 D4/B4 B3/G4 G3/D4 G3/D4

# The player's parameters: the count, each path with its length (the zero byte counted), then
# repeat off, random off, volume 3 and its indicator 3.
tunes=(Morning Evening Bells March)
mkdir -p "$drives/0/ZBin/Sonetta"
{
  printf "\\x$(printf %02x ${#tunes[@]})"
  for t in "${tunes[@]}"; do
    path="4:\\Music\\$t.wav"
    printf "\\x$(printf %02x $((${#path} + 1)))\\x00"
    printf '%s\0' "$path"
  done
  printf '\x00\x00\x03\x03'
} > "$drives/0/ZBin/Sonetta/Sonetta.dat"
