#!/bin/bash
# RAR extraction speed: Unrollo run by the simulated phone (extracting through its files; also
# under qemu when the machine runs 32-bit programs itself) and Unrollo's decoders built natively,
# side by side with unar and bsdtar, on a text-like, a binary-like and a window-crossing archive
# (matches across the end of the 4 MB window at every lap) made by rarpack.
# Usage: bench/rar_bench.sh [BUILD_DIR]   (RAR_BENCH_BYTES: unpacked size, RAR_BENCH_RUNS: runs,
# RAR_BENCH_PACK: rarpack options for another method, e.g. "--rar20", "--rar20 --channels 2" or
# "--rar15")
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bytes=${RAR_BENCH_BYTES:-67108864}
runs=${RAR_BENCH_RUNS:-5}
pack=${RAR_BENCH_PACK:-}
work=$build/bench/rar$(echo "$pack" | tr -c 'a-z0-9' '-' | sed 's/-*$//')
run="$build/run-host"
mkdir -p "$work/drives/0" "$work/drives/4"
command -v hyperfine >/dev/null || { echo "rar_bench: hyperfine is missing (apt-get install hyperfine)" >&2; exit 1; }

for kind in text binary crossing; do
  if [ ! -f "$work/$kind.rar" ] || [ "$(stat -c %s "$work/$kind.bin" 2>/dev/null)" != "$bytes" ]; then
    echo "making $kind.rar ($bytes bytes unpacked; this takes a while under an emulator)"
    "$run" "$build/host/make_sample" "$kind" "$bytes" "$work/$kind.bin"
    (cd "$work" && "$run" "$build/host/rarpack" $pack "$kind.rar" "$kind.bin")
  fi
  cp "$work/$kind.rar" "$work/drives/0/$kind.rar"
done

# Each tool: its name, what prepares a run, the command, and the file it makes.
tools=(phone native unar bsdtar)
if ! grep -q qemu "$run" && command -v qemu-i386 >/dev/null; then tools=(phone qemu native unar bsdtar); fi
for kind in text binary crossing; do
  out="$work/out-$kind"
  args=()
  for tool in "${tools[@]}"; do
    case $tool in
      phone | qemu)
        args+=(--prepare "rm -rf '$work/drives/0/$kind'")
        emulator=$([ "$tool" = qemu ] && echo qemu-i386 || echo "'$run'")
        cmd="$emulator '$build/host/unrollo_run' '$work/drives' '0:\\$kind.rar'" ;;
      native)
        args+=(--prepare "rm -rf '$out/native' && mkdir -p '$out/native/0' && ln -sf '$work/$kind.rar' '$out/native/0/'")
        cmd="'$build/bench/native/unrollo_native' '$out/native' '0:\\$kind.rar'" ;;
      unar)
        args+=(--prepare "rm -rf '$out/unar'")
        cmd="unar -q -f -D -o '$out/unar' '$work/$kind.rar'" ;;
      bsdtar)
        args+=(--prepare "rm -rf '$out/bsdtar' && mkdir -p '$out/bsdtar'")
        cmd="bsdtar -xf '$work/$kind.rar' -C '$out/bsdtar'" ;;
    esac
    args+=(-n "$tool" "$cmd")
  done
  hyperfine --warmup 1 --runs "$runs" --ignore-failure --export-json "$work/$kind.json" "${args[@]}"
  # The output of each tool's last run (the phone's and qemu's share a drive: the last was qemu's).
  for tool in "${tools[@]}"; do
    case $tool in
      phone | qemu) file="$work/drives/0/$kind/$kind.bin" ;;
      native) file="$out/native/0/$kind/$kind.bin" ;;
      *) file="$out/$tool/$kind.bin" ;;
    esac
    if cmp -s "$file" "$work/$kind.bin"; then echo correct; else echo WRONG; fi > "$work/$kind.$tool.correct"
  done
done
"$run" "$build/host/unrollo_run" "$work/drives" '0:\text.rar' | grep heap > "$work/heap.txt"

python3 - "$work" "$bytes" <<'PY'
import json, os, sys
work, size = sys.argv[1], int(sys.argv[2])
names = {"phone": "Unrollo (simulated phone)", "qemu": "Unrollo (simulated phone under qemu)",
         "native": "Unrollo (native)", "unar": "unar", "bsdtar": "bsdtar"}
# Wall time (median) and processor time (user + system, mean): on a busy machine the second is
# the steadier measure, and the ratios to unar are taken from it.
print("\n| archive | tool | median s | MB/s | CPU s | CPU time / unar's | output |")
print("|---|---|---|---|---|---|---|")
for kind in ("text", "binary", "crossing"):
    with open(f"{work}/{kind}.json") as f:
        results = {r["command"]: r for r in json.load(f)["results"]}
    packed = os.path.getsize(f"{work}/{kind}.rar")
    cpu = {tool: r["user"] + r["system"] for tool, r in results.items()}
    for tool, r in results.items():
        correct = open(f"{work}/{kind}.{tool}.correct").read().strip()
        ratio = "" if tool in ("unar", "bsdtar") else f"{cpu[tool] / cpu['unar']:.2f}"
        print(f"| {kind} ({size >> 20} MB, packed {packed / size:.0%}) | {names[tool]} | {r['median']:.3f} | "
              f"{size / r['median'] / 1e6:.1f} | {cpu[tool]:.3f} | {ratio} | {correct} |")
print("\n" + open(f"{work}/heap.txt").read().strip())
PY
