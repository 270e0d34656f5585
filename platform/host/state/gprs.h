// The data connection as the GPRS services report it.
#pragma once

#include <cstdint>

namespace sim {

struct GprsState {
  bool enabled = true;     // IsGPRSEnabled
  bool connected = false;  // IsGPRSConnected: a data connection is up
  // Bytes moved so far. The counter the programs read (GetGPRSTrafficPointer) catches up with it
  // only when RefreshGPRSTraffic is called, as on the phone.
  uint32_t moved = 0;
  int32_t counter = 0;
};

}  // namespace sim
