// The radio network and the SIM, as RamNet, RAM_IMSI and the call services report them. One model
// for every program that reads the network.
//
// - The radio cells (RamNet): the serving cell (0) and neighbours 1 to 6, each a NET_CELL record;
//   a level of 0 is no cell.
// - The SIM: its IMSI record (records/radio.h); the built-in SIM is on the test network 001-01
//   (IMSI 001010123456789). `set imsi none` takes the SIM out (every byte 0xFF).
// - Registration: while the phone is registered the network answers (calls connect, USSD
//   requests get their answers); without it nothing answers: the runner's `connect`, `ussd` and
//   `ussd-notify` are refused and requests are logged with "(no network)".
#pragma once

#include <firmware/records.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

using ImsiRecord = std::array<uint8_t, IMSI_SIZE>;

// The record of an IMSI of 6 to 15 digits; nothing for anything else.
std::optional<ImsiRecord> imsi_record(std::string_view digits);
inline constexpr ImsiRecord kNoSim = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr const char* kTestImsi = "001010123456789";

struct NetworkState {
  bool registered = true;
  ImsiRecord imsi = *imsi_record(kTestImsi);
  std::array<NET_CELL, NET_CELLS> cells = {{
      {60, 7012, 3305, 62, 34, 34, 0, 12},
      {75, 7013, 3305, 71, 25, 25, 0, 0},
      {512, 7021, 3305, 80, 16, 20, 0, 0},
      {88, 7044, 3306, 93, 3, 3, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},
  }};
};

}  // namespace sim
