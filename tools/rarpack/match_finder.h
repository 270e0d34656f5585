// Finds matches with hash chains and turns data into tokens (greedy with one step of lazy look).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "token.h"

namespace rarpack {

class MatchFinder {
 public:
  MatchFinder(uint32_t window, unsigned chain, bool lazy);
  void reset();
  // Tokens for data[start, end); matches may reach back into data before start. `recent` is the
  // decoder's distance history at start and is kept up to date.
  void parse(const std::vector<uint8_t>& data, size_t start, std::vector<Token>& out, RecentDistances& recent);

 private:
  struct Candidate {
    uint32_t length = 0;
    uint32_t distance = 0;
  };
  void index_up_to(const std::vector<uint8_t>& data, size_t end);
  Candidate best_at(const std::vector<uint8_t>& data, size_t pos, const RecentDistances& recent) const;
  static uint32_t hash3(const uint8_t* p);

  uint32_t window_;
  uint32_t max_distance_;
  unsigned chain_;
  bool lazy_;
  std::vector<uint32_t> head_;   // hash3 -> last position + 1 (0: none)
  std::vector<uint32_t> prev_;   // position & (window - 1) -> earlier position + 1 with the same hash
  std::vector<uint32_t> pairs_;  // two bytes -> last position + 1
  size_t indexed_ = 0;           // positions below this are in the chains
};

}  // namespace rarpack
