// The vibrator and the idle screen's middle-key action, as effects the tests read back.
#pragma once

#include <cstdint>

namespace sim {

// SetVibration: the power asked for (0 stops it); logged "VIBRA <power>".
struct VibraCall {
  uint64_t tick;
  int power;
  bool operator==(const VibraCall&) const = default;
};

// Service 0x61 (the idle screen's middle-key action, as when Java is present); logged "IDLEMIDDLE".
struct IdleMiddleCall {
  uint64_t tick;
  bool operator==(const IdleMiddleCall&) const = default;
};

}  // namespace sim
