// The phone's modes: keypad lock, sound profile, screensaver, Java, a call in progress.
#pragma once

#include <cstdint>

namespace sim {

struct ModesState {
  bool locked = false;       // IsUnlocked reads 0 while locked; the idle screen shows a lock sign
  int32_t profile = 0;       // GetProfile: 0 normal .. 4 headset
  bool screensaver = false;  // service 0x42: the screensaver is showing
  bool java = true;          // IsNoJava reads 0 while Java is present
  bool calling = false;      // IsCalling
};

}  // namespace sim
