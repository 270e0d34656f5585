// Processor and memory as GetCPULoad, GetCPUClock and GetFreeRamAvail report them.
#pragma once

#include <cstdint>
#include <optional>

namespace sim {

struct ProcessorState {
  int32_t load = 5;      // percent
  int32_t clock = 104;   // MHz
  // GetFreeRamAvail: the heap's free bytes unless a test set a figure.
  std::optional<int32_t> free_ram;
};

}  // namespace sim
