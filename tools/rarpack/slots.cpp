/*
 * Builds the length, distance and short-distance slot tables, each once on first use, from runs of
 * (slot count, extra bits). Each base follows the one before it by 2^bits. A value maps to the
 * last slot whose base does not exceed it.
 */
#include "slots.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

namespace rarpack {

namespace {

struct Table {
  std::array<uint32_t, 64> base{};
  std::array<uint8_t, 64> bits{};
  unsigned size = 0;
};

// Slots whose widths come in groups: widths[i] slots of i extra bits... given as a list of
// (slot count, bits) runs.
template <std::size_t N>
Table make_table(const std::array<std::pair<unsigned, unsigned>, N>& runs) {
  Table t;
  uint32_t base = 0;
  for (auto [count, bits] : runs)
    for (unsigned k = 0; k < count; ++k) {
      t.base[t.size] = base;
      t.bits[t.size] = uint8_t(bits);
      ++t.size;
      // In the length table, slots 0 to 7 take no extra bits, so slot 8 starts at 8 with 1 bit and
      // slot 12 at 16.
      base += 1u << bits;
    }
  return t;
}

Table length_table() {
  return make_table(std::array<std::pair<unsigned, unsigned>, 6>{{{8, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}});
}

Table distance_table() {
  std::array<std::pair<unsigned, unsigned>, 18> runs{};
  runs[0] = {4, 0};
  for (unsigned b = 1; b <= 15; ++b) runs[b] = {2, b};
  // 4 + 2·15 + 14 + 12 = 60 slots, matching kDistanceSlots.
  runs[16] = {14, 16};
  runs[17] = {12, 18};
  return make_table(runs);
}

Table short_table() {
  // 2 + 1 + 1 + 1 + 3 = 8 slots, with bases 0, 4, 8, 16, 32, 64, 128 and 192, covering 0 to 255.
  return make_table(std::array<std::pair<unsigned, unsigned>, 6>{{{2, 2}, {1, 3}, {1, 4}, {1, 5}, {3, 6}}});
}

Slot find(const Table& t, uint32_t value) {
  // Scans down from the last slot. Values past the last slot's range stop at the assert.
  unsigned i = t.size - 1;
  while (t.base[i] > value) --i;
  assert(value - t.base[i] < (1u << t.bits[i]));
  return {i, value - t.base[i], t.bits[i]};
}

}  // namespace

Slot length_slot(uint32_t value) {
  static const Table t = length_table();
  return find(t, value);
}

Slot distance_slot(uint32_t value) {
  static const Table t = distance_table();
  return find(t, value);
}

Slot short_slot(uint32_t value) {
  static const Table t = short_table();
  return find(t, value);
}

}  // namespace rarpack
