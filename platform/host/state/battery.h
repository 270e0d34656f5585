// The battery as GetAkku, RamCap and RamChargerState report it.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

namespace sim {

struct BatteryState {
  // GetAkku(a, b) by its two arguments: (0, 9) the battery in mV, (0, 1), (0, 2), (0, 3) the other
  // voltages, (1, 3) the temperature in raw tenths of a kelvin (2980 is 25 °C); others read 0.
  std::map<std::pair<int, int>, int32_t> akku = {
      {{0, 9}, 4000}, {{0, 1}, 4000}, {{0, 2}, 4000}, {{0, 3}, 4000}, {{1, 3}, 2980}};
  uint16_t capacity = 80;  // RamCap: charge in percent
  uint8_t charger = 0;     // RamChargerState: 0 discharging .. 3 charged (any byte settable)

  int32_t read(int a, int b) const {
    auto it = akku.find({a, b});
    return it == akku.end() ? 0 : it->second;
  }
  void set_voltages(int32_t mv) {
    for (int b : {9, 1, 2, 3}) akku[{0, b}] = mv;
  }
};

}  // namespace sim
