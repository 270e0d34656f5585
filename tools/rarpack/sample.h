// Deterministic sample data for tests and benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rarpack {

// Prose-like text: words of a skewed vocabulary, sentences, lines and paragraphs.
std::vector<uint8_t> text_like(size_t size, uint64_t seed);
// Binary-like data: tables of counters and fixed-point values, noise, code-like byte soup, and
// copies of earlier stretches from up to about 4 MB back.
std::vector<uint8_t> binary_like(size_t size, uint64_t seed);

// Binary-like data whose matches often cross the ends of a decoder's output ring of `ring` bytes:
// at every end a stretch copied from far back (or, every other end, repeating at a short
// distance) straddles it, and copies of that stretch follow through the next lap, so their
// sources straddle it too.
std::vector<uint8_t> crossing_like(size_t size, uint64_t seed, uint32_t ring);

// Interleaved 8-bit sound: a slow wave per channel plus a little noise.
std::vector<uint8_t> wave_like(unsigned channels, size_t frames, uint64_t seed);

}  // namespace rarpack
