// Matches placed across the end of the decoder's window, where its output ring wraps: the
// destination crosses it, the source does, or both. Decoders take a slower, masked path there,
// which ordinary data reaches only by chance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "token.h"

namespace rarpack {

struct EncoderStats;

constexpr uint32_t kDecoderWindow = 4u << 20;  // the decoder's output ring; 1 MB when memory is short

enum class Crossing { None, Destination, Source, Both };

// How a match written at output position `pos` lies against the ends of a ring of `ring` bytes.
// Sources before the output's start count from the ring's end, as the decoder's masking does.
Crossing crossing_of(uint32_t length, uint32_t distance, uint64_t pos, uint32_t ring);

struct CrossingStream {
  std::vector<Token> tokens;
  std::vector<size_t> crossings;  // token indices of the crossing matches
};

// A stream over `laps` laps of the ring, each lap ending in one match of the given shape and
// code across the ring's end. Between them the same short stretch is copied over and over
// (mostly symbol 258), never across an end, so that a lap takes a few bytes of input and a
// decoder meets the next crossing long after its last refill. The shapes need: Destination
// distance >= length; Source distance >= length / 2; Both distance <= length - 2. Throws
// std::invalid_argument for a shape the numbers cannot make.
CrossingStream window_crossing(Crossing kind, uint32_t length, uint32_t distance, uint32_t ring, unsigned laps,
                               Token::Code code = Token::Code::Auto);

// The shapes worth keeping as fixtures: each crossing in both ring sizes, the shortest and
// longest matches, every way of coding one, and a crossing right after a table switch.
struct CrossingFixture {
  const char* name;
  uint32_t ring;
  Crossing kind;
  uint32_t length, distance;
  Token::Code code;
  bool after_table_switch;
};
const std::vector<CrossingFixture>& crossing_fixtures();

// A fixture's entry: two laps, packed with the ring as the dictionary; `content` gets what it
// unpacks to and `stats` what the stream holds.
std::vector<uint8_t> pack_crossing(const CrossingFixture& f, std::vector<uint8_t>& content, EncoderStats* stats);

}  // namespace rarpack
