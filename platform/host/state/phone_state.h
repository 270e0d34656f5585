// What the phone knows of its own condition, as the services report it. A test sets it; the
// programs read it through the services.
#pragma once

#include <cstdint>

#include "lights.h"

namespace sim {

struct GprsState {
  bool enabled = true;     // IsGPRSEnabled
  bool connected = false;  // IsGPRSConnected: a data connection is up
  // Bytes moved so far. The counter the programs read (GetGPRSTrafficPointer) catches up with it
  // only when RefreshGPRSTraffic is called, as on the phone.
  uint32_t moved = 0;
  int32_t counter = 0;
};

struct PhoneState {
  GprsState gprs;
  bool screensaver = false;  // service 0x42: the screensaver is showing
  bool keypad_locked = false;  // IsUnlocked answers the opposite
  bool calling = false;      // IsCalling: a call is in progress
  Lights lights;
};

}  // namespace sim
