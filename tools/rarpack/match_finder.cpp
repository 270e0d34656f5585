/*
 * Finds LZ matches and turns data into literal and match tokens. It uses a hash chain over 3-byte
 * prefixes and a table of the last position of each 2-byte pair. best_at only sees positions that
 * index_up_to has already added. parse keeps that order and indexes each position once as the
 * parse passes it. best_at weighs matches at recent distances against fresh ones. parse adds a
 * one-step lazy look and passes each match's distance to recent, so the next lookup sees it.
 */
#include "match_finder.h"

#include <algorithm>
#include <cstring>

namespace rarpack {

namespace {

constexpr unsigned kHashBits = 18;
constexpr uint32_t kShortReach = 256;  // short matches (length 2) reach this far
constexpr uint32_t kLazyLimit = 64;    // matches this long are taken without looking ahead

// On a little-endian load, the lowest set bit of x ^ y lies in the first byte that differs, so ctz
// / 8 counts the equal bytes that come before it.
uint32_t common_length(const uint8_t* a, const uint8_t* b, uint32_t limit) {
  uint32_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + uint32_t(__builtin_ctzll(x ^ y) / 8);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

MatchFinder::MatchFinder(uint32_t window, unsigned chain, bool lazy)
    : window_(window), max_distance_(window - 1), chain_(chain), lazy_(lazy) {
  reset();
}

void MatchFinder::reset() {
  head_.assign(size_t(1) << kHashBits, 0);
  prev_.assign(window_, 0);
  pairs_.assign(65536, 0);
  indexed_ = 0;
}

uint32_t MatchFinder::hash3(const uint8_t* p) {
  uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  return (v * 2654435761u) >> (32 - kHashBits);
}

void MatchFinder::index_up_to(const std::vector<uint8_t>& data, size_t end) {
  for (; indexed_ < end; ++indexed_) {
    const uint8_t* p = data.data() + indexed_;
    // Tags are position + 1, so 0 in head_, prev_ or pairs_ means no earlier position.
    uint32_t tag = uint32_t(indexed_) + 1;
    // A pair entry needs two bytes and a hash entry needs three, so the last positions go into
    // pairs_ only or into neither table.
    if (indexed_ + 1 < data.size()) pairs_[p[0] << 8 | p[1]] = tag;
    if (indexed_ + 2 < data.size()) {
      uint32_t& h = head_[hash3(p)];
      prev_[indexed_ & (window_ - 1)] = h;
      h = tag;
    }
  }
}

MatchFinder::Candidate MatchFinder::best_at(const std::vector<uint8_t>& data, size_t pos,
                                            const RecentDistances& recent) const {
  const uint8_t* here = data.data() + pos;
  uint32_t limit = uint32_t(std::min<size_t>(kMaxMatch, data.size() - pos));
  Candidate rep, fresh;
  if (limit < 2) return fresh;

  // Recent distances are tried first. A distance of 0, or one that reaches before the data or past
  // the window, is skipped.
  for (uint32_t d : recent.dist) {
    if (d == 0 || d > pos || d > max_distance_) continue;
    uint32_t n = common_length(here, here - d, limit);
    if (n >= 2 && n > rep.length) rep = {n, d};
  }

  if (limit >= 3) {
    uint32_t tag = head_[hash3(here)];
    for (unsigned tries = 0; tag && tries < chain_; ++tries) {
      size_t cand = tag - 1;
      // Chains run from newer to older positions, so the first candidate beyond the window ends
      // the walk.
      if (cand >= pos || pos - cand > max_distance_) break;
      uint32_t d = uint32_t(pos - cand);
      uint32_t n = common_length(here, here - d, limit);
      // How long a fresh match must be depends on its distance through long_match_min; shorter
      // finds are dropped even when they are the longest so far.
      if (n >= long_match_min(d) && n > fresh.length) {
        fresh = {n, d};
        if (n == limit) break;
      }
      uint32_t next = prev_[cand & (window_ - 1)];
      // prev_ is a ring, so a slot can already hold the link of a position one window later. A
      // link that does not point further back marks that case.
      if (next >= tag) break;  // the slot was reused by a newer position
      tag = next;
    }
  }
  // Length-2 matches come only from the pair table, and only within 256 bytes.
  if (fresh.length < 2) {
    uint32_t tag = pairs_[here[0] << 8 | here[1]];
    if (tag && pos - (tag - 1) <= kShortReach) fresh = {2, uint32_t(pos - (tag - 1))};
  }
  // A repeated distance costs far fewer bits than a new one.
  if (rep.length && rep.length + 1 >= fresh.length) return rep;
  return fresh;
}

void MatchFinder::parse(const std::vector<uint8_t>& data, size_t start, std::vector<Token>& out,
                        RecentDistances& recent) {
  index_up_to(data, start);
  size_t pos = start;
  while (pos < data.size()) {
    Candidate here = best_at(data, pos, recent);
    // Lazy look: when the match one byte later is at least two bytes longer (here 4, next 6), a
    // literal goes out now. Matches of 64 or more are taken at once.
    if (lazy_ && here.length >= 2 && here.length < kLazyLimit && pos + 1 < data.size()) {
      index_up_to(data, pos + 1);
      Candidate next = best_at(data, pos + 1, recent);
      // Setting the length to 0 sends this position down the literal path below.
      if (next.length > here.length + 1) here.length = 0;
    }
    if (here.length == 0) {
      index_up_to(data, pos + 1);
      out.push_back(Token::lit(data[pos]));
      ++pos;
      continue;
    }
    out.push_back(Token::match(here.length, here.distance));
    recent.use(here.distance);
    pos += here.length;
    index_up_to(data, pos);
  }
}

}  // namespace rarpack
