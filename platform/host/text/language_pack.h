// The simulated phone's language pack: texts the firmware gives by number. Where the firmware
// takes a text, a value below 0x10000 is such a number rather than an address.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

inline bool is_language_pack_number(uintptr_t text) { return text < 0x10000; }
// A visible stand-in for the firmware's string of that number.
std::u16string language_pack_text(unsigned number);

}  // namespace sim
