#!/bin/bash
# Installs what the build and the tests need on a fresh Debian 12 machine (run as root).
# Does nothing when everything is present already.
set -euo pipefail

packages=(
  cmake make g++ g++-multilib
  libgtest-dev:i386
  libpng-dev:i386 liblzma-dev:i386 zlib1g-dev:i386
  xfonts-base
  fonts-dejavu-core            # the words of the file coder's pictures
  gcc-arm-none-eabi binutils-arm-none-eabi libstdc++-arm-none-eabi-dev libnewlib-dev libnewlib-arm-none-eabi
  qemu-user            # runs the 32-bit host build where the kernel cannot
  libunicorn-dev:i386  # the emulated ARM926 that runs the phone images in the simulated phone
  libcpp-httplib-dev:i386   # the runner's web page server
  chromium chromium-driver python3-selenium   # the page's test in a real browser
  clang libclang-rt-14-dev     # the fuzz targets (libFuzzer and sanitizers, built natively)
  hyperfine                    # the benchmarks
  python3 python3-pil pngcheck
  espeak-ng sox                # the talking clock's recordings, the chimes and tunes
  unar libarchive-tools 7zip
  dict-freedict-ces-eng
  calendar                     # Hungarian name days: a calendar nobody here wrote, for Feastly's check
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
