// One step of an LZ stream: a literal byte or a match.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rarpack {

struct Token {
  // How a match is coded. Auto picks the cheapest form that fits; the others force one, for
  // fixtures that need a particular symbol.
  enum class Code : uint8_t { Auto, Last, Repeat, Short, Long };

  uint32_t length = 0;  // 0 for a literal
  uint32_t distance = 0;
  uint8_t literal = 0;
  Code code = Code::Auto;

  static Token lit(uint8_t byte) { return Token{0, 0, byte, Code::Auto}; }
  static Token match(uint32_t length, uint32_t distance, Code code = Code::Auto) {
    return Token{length, distance, 0, code};
  }
  // Symbol 258: the last match once more, whatever it was (nothing before the first match).
  static Token last() { return Token{0, 0, 0, Code::Last}; }
  bool is_literal() const { return length == 0 && code != Code::Last; }
};

// The four most recent distances, most recent first, as both sides keep them.
struct RecentDistances {
  uint32_t dist[4] = {};
  int find(uint32_t d) const {
    for (int i = 0; i < 4; ++i)
      if (dist[i] == d) return i;
    return -1;
  }
  // A used distance moves to the front; a new one pushes the oldest out.
  void use(uint32_t d) {
    int i = find(d);
    for (int k = (i < 0 ? 3 : i); k > 0; --k) dist[k] = dist[k - 1];
    dist[0] = d;
  }
};

// Shortest long match the format can express at a distance: the decoder adds one to the length
// from 8192 on and another from 262144 on.
inline uint32_t long_match_min(uint32_t distance) {
  return distance >= 0x40000 ? 5 : distance >= 0x2000 ? 4 : 3;
}
constexpr uint32_t kMaxMatch = 257;  // every kind but the short match reaches this length

}  // namespace rarpack
