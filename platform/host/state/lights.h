// The phone's lights: the display (0), the keyboard (1), the dynamic lights of some models (2),
// one more the firmware numbers 3, and the flash of the newer family (4). SetIllumination sets a
// light's level in percent; the phone keeps each light's level, and every call is an effect
// (LightCall) with the tick it came at. A change of level is logged ("LIGHT 4 100").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sim {

class Effects;

struct LightCall {
  uint64_t tick;
  int light;
  int param;
  int level;
  int delay;
  bool operator==(const LightCall&) const = default;
};

class Lights {
 public:
  static constexpr int kCount = 5;

  // false for a light the phone does not have.
  bool set(const LightCall& call, Effects& effects);
  int level(int light) const { return levels_.at(std::size_t(light)); }

 private:
  std::array<int, kCount> levels_{};
};

}  // namespace sim
