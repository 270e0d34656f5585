// The firmware's wide strings: a header (WSHDR) and a body whose first unit is the length,
// followed by the characters; the header's maxlen is the capacity.
#pragma once

#include <string>

#include <firmware/records.h>

namespace sim {

class Heap;

// Characters held, never more than the capacity (a damaged length unit is not trusted).
int ws_length(const WSHDR* ws);
std::u16string ws_text(const WSHDR* ws);
std::string utf8_of(const WSHDR* ws);
// Writes text into ws, cut at its capacity; returns the length written.
int ws_assign(WSHDR* ws, std::u16string_view text);

// Makes an empty wide string of `capacity` characters over a caller's body of capacity + 1 units,
// with the markers of a header whose body is not allocated.
void ws_init_local(WSHDR* ws, uint16_t* body, uint16_t capacity);
// A wide string of `capacity` characters, header and body in one heap block accounted to `owner`
// as a wide string; nullptr when the heap says no or the capacity does not fit the header.
WSHDR* ws_alloc(Heap& heap, int capacity, int owner);

}  // namespace sim
