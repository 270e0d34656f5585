// What the phone knows of its own condition, one area per header, as the services report it.
// A test or the runner sets it (set_table.h names every settable value); the programs read it
// through the services in state_services.cpp.
#pragma once

#include "state/battery.h"
#include "state/gprs.h"
#include "state/lights.h"
#include "state/modes.h"
#include "state/network.h"
#include "state/processor.h"
#include "state/vibration.h"

namespace sim {

struct PhoneState {
  BatteryState battery;
  GprsState gprs;
  Lights lights;
  ModesState modes;
  NetworkState network;
  ProcessorState processor;
};

}  // namespace sim
