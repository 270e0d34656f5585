/*
 * Builds token streams that put matches across the end of the decoder's output ring, classifies
 * where a match lies against that end, and packs the chosen fixtures. window_crossing starts with
 * pseudo-random literals and fills each lap with copies of them that never touch a ring end. It
 * places one crossing match per lap, checked with crossing_of, and ends with a tail. pack_crossing
 * feeds such a stream to Encoder::pack_tokens and takes the unpacked content from the encoder's
 * history.
 */
#include "crossing.h"

#include <algorithm>
#include <stdexcept>

#include "encoder.h"

namespace rarpack {

namespace {

constexpr uint32_t kStretch = 997;  // bytes with no repeat inside, copied over and over
constexpr uint32_t kTail = 1000;    // output after the last crossing

}  // namespace

// Example with a 1 MB ring: pos = ring - 128, length 257, distance 20111. The destination runs
// over the end (ring - 128 + 257 > ring), but the source starts at ring - 20239 and stays short of
// it, giving Destination.
Crossing crossing_of(uint32_t length, uint32_t distance, uint64_t pos, uint32_t ring) {
  uint64_t dest = pos % ring;
  // Adding ring before the modulo keeps the result non-negative when a source reaches back past
  // position 0, and places it near the ring's end.
  uint64_t src = (pos + ring - distance % ring) % ring;
  bool d = dest + length > ring, s = src + length > ring;
  return d && s ? Crossing::Both : d ? Crossing::Destination : s ? Crossing::Source : Crossing::None;
}

CrossingStream window_crossing(Crossing kind, uint32_t length, uint32_t distance, uint32_t ring, unsigned laps,
                               Token::Code code) {
  CrossingStream s;
  uint64_t pos = 0;
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (; pos < kStretch; ++pos) {
    // xorshift steps from a fixed seed, so the stretch is the same on every run.
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    s.tokens.push_back(Token::lit(uint8_t(x)));
  }
  // Copies of the stretch up to `end`, each kept short of a ring end at both its ends.
  auto fill_to = [&](uint64_t end) {
    while (pos < end) {
      uint64_t n = std::min<uint64_t>(end - pos, kMaxMatch);
      // Each copy stops at the next ring end for its destination and, two lines on, for its
      // source, so no filler match crosses an end.
      n = std::min(n, (pos / ring + 1) * ring - pos);
      uint64_t src = pos - kStretch;
      n = std::min(n, (src / ring + 1) * ring - src);
      // When no match fits, or a match would leave only 1 or 2 bytes before `end`, a literal is
      // written instead. This way the copy that reaches `end` is at least 3 long.
      if (n < 3 || (end - pos - n > 0 && end - pos - n < 3)) {
        s.tokens.push_back(Token::lit(uint8_t(pos * 7)));
        ++pos;
        continue;
      }
      s.tokens.push_back(Token::match(uint32_t(n), kStretch));
      pos += n;
    }
  };
  for (unsigned lap = 1; lap <= laps; ++lap) {
    uint64_t end = uint64_t(lap) * ring, dest = 0;
    // Destination: half the match lies before the end, so 257 starts at end - 128. Source: the
    // destination lies `distance` further on, so only the source straddles the end. Both: the
    // distance is subtracted first, so 258 at distance 1 starts at end - 128 with its source at
    // end - 129.
    switch (kind) {
      case Crossing::Destination:
        dest = end - std::max(1u, length / 2);
        break;
      case Crossing::Source:
        dest = end + distance - length / 2;
        break;
      case Crossing::Both:
        dest = end - std::max(1u, (length - distance) / 2);
        break;
      case Crossing::None:
        throw std::invalid_argument("no crossing asked for");
    }
    // A crossing that would start behind output already written, or that does not classify as
    // asked, cannot be made.
    if (dest < pos || crossing_of(length, distance, dest, ring) != kind)
      throw std::invalid_argument("length and distance cannot make that crossing");
    fill_to(dest);
    s.crossings.push_back(s.tokens.size());
    s.tokens.push_back(Token::match(length, distance, code));
    pos += length;
  }
  fill_to(pos + kTail);
  return s;
}

const std::vector<CrossingFixture>& crossing_fixtures() {
  using Code = Token::Code;
  constexpr uint32_t big = kDecoderWindow, small = 1u << 20;
  static const std::vector<CrossingFixture> fixtures = {
      // Every shape in the 1 MB window a phone short of memory gets; the 4 MB one, where a
      // lap takes four times the output, for the shape met in a real archive and one more.
      {"destination, from far back", big, Crossing::Destination, 257, 20111, Code::Auto, false},
      {"both, distance 1, right after a table switch", big, Crossing::Both, 258, 1, Code::Long, true},
      {"destination, from far back", small, Crossing::Destination, 257, 20111, Code::Auto, false},
      {"destination, the longest match", small, Crossing::Destination, 260, 0x40000, Code::Long, false},
      {"destination, a short match", small, Crossing::Destination, 2, 200, Code::Short, false},
      {"destination, a repeated distance", small, Crossing::Destination, 257, kStretch, Code::Repeat, false},
      {"destination, right after a table switch", small, Crossing::Destination, 257, 20111, Code::Auto, true},
      {"source, from far back", small, Crossing::Source, 259, 20111, Code::Auto, false},
      {"source, the farthest", small, Crossing::Source, 260, 300000, Code::Auto, false},
      {"source, one byte before the end", small, Crossing::Source, 3, 2, Code::Long, false},
      {"both, overlapping", small, Crossing::Both, 257, 100, Code::Auto, false},
      {"both, right after a table switch", small, Crossing::Both, 257, 3, Code::Auto, true},
  };
  return fixtures;
}

std::vector<uint8_t> pack_crossing(const CrossingFixture& f, std::vector<uint8_t>& content, EncoderStats* stats) {
  CrossingStream s = window_crossing(f.kind, f.length, f.distance, f.ring, 2, f.code);
  EncoderOptions options;
  options.window = f.ring;
  options.ring = f.ring;
  // The whole stream is one block, unless the fixture asks for new tables; those split it just
  // before each crossing match.
  options.block_tokens = s.tokens.size();
  if (f.after_table_switch) options.new_tables_at = s.crossings;
  Encoder encoder(options);
  std::vector<uint8_t> stream = encoder.pack_tokens(s.tokens, false);
  content = encoder.history();
  if (stats) *stats = encoder.stats();
  return stream;
}

}  // namespace rarpack
