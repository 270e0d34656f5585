// The RAR 1.5 method: literals, short, long and repeated matches over adaptive orderings, steered by flag bytes,
// with the literal-only mode the decoder falls into after a run of literals. Entries are packed
// on their own, never solid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rarpack {

struct Encoder15Stats {
  uint64_t literals = 0;
  uint64_t long_matches = 0;
  uint64_t short_matches = 0;     // length 2-10 within 256 bytes
  uint64_t recent_distances = 0;  // one of the four last distances
  uint64_t last_repeats = 0;      // the last match once more
  uint64_t flag_bytes = 0;
  uint64_t literal_mode_entries = 0;  // runs of literals that switched the decoder to literals only
  uint64_t literal_mode_exits = 0;    // escapes that left that mode
};

std::vector<uint8_t> pack15(const uint8_t* data, size_t size, Encoder15Stats* stats = nullptr);

}  // namespace rarpack
