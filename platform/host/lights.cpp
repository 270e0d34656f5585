/*
 * Keeps a record of every SetIllumination call and the current level of each light; a light number
 * outside the phone's range faults the program.
 */
#include "lights.h"

#include <string>

#include "log.h"
#include "phone.h"
#include "state/phone_state.h"
#include "svc.h"

namespace sim {

bool Lights::set(const LightCall& call, Log& log) {
  if (call.light < 0 || call.light >= kCount) return false;
  calls_.push_back(call);
  int& level = levels_[std::size_t(call.light)];
  // The call is recorded even when the level stays the same, but only a change logs a line.
  if (level != call.level) log.line("LIGHT " + std::to_string(call.light) + " " + std::to_string(call.level));
  level = call.level;
  return true;
}

}  // namespace sim

extern "C" void svc_SetIllumination(int light, int param, int level, int delay) {
  sim::Phone& phone = sim::Phone::current();
  if (!phone.state().lights.set({phone.timers().now(), light, param, level, delay}, phone.log()))
    phone.fault("SetIllumination of light " + std::to_string(light) + ", which the phone does not have");
}
