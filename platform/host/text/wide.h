// The firmware's wide strings: a header (WSHDR) and a body whose first unit is the length.
#pragma once

#include <string>

#include <firmware/records.h>

namespace sim {

std::u16string ws_text(const WSHDR* ws);
std::string utf8_of(const WSHDR* ws);
// Writes text into ws, cut at its capacity; returns the length written.
int ws_assign(WSHDR* ws, std::u16string_view text);

}  // namespace sim
