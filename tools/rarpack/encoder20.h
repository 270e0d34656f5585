// The RAR 2.0 method: LZ blocks (literals and matches over the window) or multimedia blocks
// (per-channel prediction errors). Entries are packed on their own, never solid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rarpack {

struct Encoder20Options {
  unsigned channels = 0;          // 0: LZ blocks; 1-4: multimedia blocks with that many channels
  uint32_t window = 1u << 20;     // the method reaches back at most 1 MB
  size_t block_symbols = 1 << 15;  // symbols per table set
  unsigned chain = 32;            // match candidates tried per position
};

// What the packed stream holds, so that tests can tell which symbol kinds a fixture exercises.
struct Encoder20Stats {
  uint64_t literals = 0;
  uint64_t last_matches = 0;    // symbol 256
  uint64_t repeats = 0;         // symbols 257-260
  uint64_t short_matches = 0;   // symbols 261-268
  uint64_t long_matches = 0;    // symbols 270-297
  uint64_t table_sets = 0;
  uint64_t audio_bytes = 0;
};

std::vector<uint8_t> pack20(const uint8_t* data, size_t size, const Encoder20Options& options,
                            Encoder20Stats* stats = nullptr);

}  // namespace rarpack
