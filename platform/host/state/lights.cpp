/*
 * Keeps each light's last level and records every SetIllumination call as an effect, with a log
 * line only when the level changed.
 */
#include "state/lights.h"

#include <string>

#include "effects/effects.h"

namespace sim {

bool Lights::set(const LightCall& call, Effects& effects) {
  if (call.light < 0 || call.light >= kCount) return false;
  int& level = levels_[std::size_t(call.light)];
  bool changed = level != call.level;
  level = call.level;
  effects.record(call, changed ? "LIGHT " + std::to_string(call.light) + " " + std::to_string(call.level) : "");
  return true;
}

}  // namespace sim
