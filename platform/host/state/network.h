// The radio network and the SIM, as RAM_IMSI and the call services report them. One model for
// every program that reads the network.
//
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
};

}  // namespace sim
