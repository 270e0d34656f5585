// Length and distance slots of the RAR 2.9 LZ method: a value is coded as a slot symbol plus
// extra bits holding value - base.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rarpack {

struct Slot {
  unsigned index;  // the slot symbol
  uint32_t extra;  // value - base of the slot
  unsigned bits;   // how many bits `extra` takes
};

constexpr unsigned kLengthSlots = 28;
constexpr unsigned kDistanceSlots = 60;
constexpr unsigned kShortSlots = 8;

// Length values 0..255 (length minus its kind's minimum).
Slot length_slot(uint32_t value);
// Distance values 0..4194303 (distance - 1).
Slot distance_slot(uint32_t value);
// Short-match distance values 0..255.
Slot short_slot(uint32_t value);

}  // namespace rarpack
