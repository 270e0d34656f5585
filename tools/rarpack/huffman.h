// Canonical Huffman codes with lengths up to 15, in the order the decoder builds them: by length,
// then by symbol value.
#pragma once

#include <cstdint>
#include <vector>

namespace rarpack {

constexpr unsigned kMaxCodeLength = 15;

// Code lengths for the given symbol frequencies. Unused symbols get 0. A code always has at least
// two symbols, so that it is complete and every reader accepts it: a single used symbol is paired
// with a neighbour.
std::vector<uint8_t> code_lengths(const std::vector<uint32_t>& freq, unsigned max_length = kMaxCodeLength);

// The code of each symbol, right-aligned in `length` bits.
std::vector<uint32_t> canonical_codes(const std::vector<uint8_t>& lengths);

}  // namespace rarpack
