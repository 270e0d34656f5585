/*
 * Builds length-limited Huffman code lengths and the canonical codes for them. code_lengths runs a
 * plain Huffman merge over the frequencies; if the deepest code is over the limit, it flattens the
 * frequencies and merges again until the depths fit. canonical_codes then takes those lengths and
 * numbers the codes by length and, within a length, by symbol order.
 */
#include "huffman.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

namespace rarpack {

namespace {

// Plain Huffman depths; frequencies of used symbols are non-zero.
std::vector<uint8_t> huffman_depths(const std::vector<uint32_t>& freq) {
  struct Node {
    uint64_t weight;
    int left, right;
  };
  std::vector<Node> nodes;
  using Item = std::pair<uint64_t, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  for (size_t s = 0; s < freq.size(); ++s) {
    if (!freq[s]) continue;
    queue.push({freq[s], int(nodes.size())});
    // A leaf is marked by left == -1 and keeps its symbol in right; inner nodes keep two node
    // indices.
    nodes.push_back({freq[s], -1, int(s)});
  }
  while (queue.size() > 1) {
    auto [wa, a] = queue.top();
    queue.pop();
    auto [wb, b] = queue.top();
    queue.pop();
    // Equal weights pop in order of smaller node index, because the pair compares the index
    // second, so the same input always gives the same depths.
    queue.push({wa + wb, int(nodes.size())});
    nodes.push_back({wa + wb, a, b});
  }
  std::vector<uint8_t> depth(freq.size(), 0);
  // The root is the last node pushed. code_lengths makes sure there are at least two leaves, so
  // the root is never a leaf.
  std::vector<std::pair<int, int>> stack{{int(nodes.size()) - 1, 0}};
  while (!stack.empty()) {
    auto [n, d] = stack.back();
    stack.pop_back();
    if (nodes[n].left < 0) {
      depth[nodes[n].right] = uint8_t(std::min(d, 255));
    } else {
      stack.push_back({nodes[n].left, d + 1});
      stack.push_back({nodes[n].right, d + 1});
    }
  }
  return depth;
}

}  // namespace

std::vector<uint8_t> code_lengths(const std::vector<uint32_t>& freq, unsigned max_length) {
  std::vector<uint32_t> f = freq;
  int used = int(std::count_if(f.begin(), f.end(), [](uint32_t v) { return v != 0; }));
  if (used == 0) return std::vector<uint8_t>(f.size(), 0);
  if (used == 1) {
    size_t s = size_t(std::find_if(f.begin(), f.end(), [](uint32_t v) { return v != 0; }) - f.begin());
    // Pairs a lone symbol with a neighbour of frequency 1, so both get length 1: with only symbol
    // 5 used, symbol 4 joins it; with only symbol 0 used, symbol 1 joins. This needs freq to hold
    // at least two entries.
    f[s == 0 ? 1 : s - 1] = 1;
  }
  for (;;) {
    std::vector<uint8_t> depth = huffman_depths(f);
    if (*std::max_element(depth.begin(), depth.end()) <= max_length) return depth;
    // Too deep: flatten the distribution and try again.
    for (auto& v : f)
      if (v) v = (v >> 1) | 1;
  }
}

std::vector<uint32_t> canonical_codes(const std::vector<uint8_t>& lengths) {
  uint32_t count[kMaxCodeLength + 1] = {};
  for (uint8_t l : lengths) ++count[l];
  // Length 0 marks an unused symbol and must not shift the codes of length 1.
  count[0] = 0;
  uint32_t next[kMaxCodeLength + 2] = {};
  uint32_t code = 0;
  for (unsigned l = 1; l <= kMaxCodeLength; ++l) {
    // The first code of each length is (first code of the previous length + its count) shifted
    // left. With lengths {1,2,2}: next[1] = 0, next[2] = (0+1)<<1 = 2, so the codes are 0, 10 and
    // 11.
    code = (code + count[l - 1]) << 1;
    next[l] = code;
  }
  std::vector<uint32_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s]) codes[s] = next[lengths[s]]++;
  return codes;
}

}  // namespace rarpack
