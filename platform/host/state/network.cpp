#include "state/network.h"

namespace sim {

std::optional<ImsiRecord> imsi_record(std::string_view digits) {
  if (digits.size() < 6 || digits.size() > 15) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  ImsiRecord r;
  r.fill(0xFF);
  r[0] = 8;
  // The parity and type nibble, then the digits, low nibble first.
  std::array<uint8_t, 16> nibbles;
  nibbles.fill(0xF);
  nibbles[0] = digits.size() % 2 ? 9 : 1;
  for (size_t i = 0; i < digits.size(); ++i) nibbles[i + 1] = uint8_t(digits[i] - '0');
  for (size_t i = 0; i < 8; ++i) r[i + 1] = uint8_t(nibbles[2 * i] | nibbles[2 * i + 1] << 4);
  return r;
}

}  // namespace sim
