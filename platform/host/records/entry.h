// Unpacking a packed entry into the firmware's AB_UNPRES for a program: the item array and
// every item's data are blocks of the program's heap (texts are wide strings), so a program that
// forgets FreeUnpackABentry leaves them behind and is told so when it unloads.
#pragma once

#include <string_view>

#include <firmware/entries.h>

namespace sim {

class Heap;

// Fills the entry with the items of `packed`, allocating for `owner`. Returns the item count, or
// -1 with an empty entry when the bytes are damaged or the heap says no (nothing is left
// allocated then).
int unpack_entry(Heap& heap, int owner, AB_UNPRES* entry, std::string_view packed);
// Releases what unpack_entry allocated and empties the entry. False when the entry holds a
// pointer that is not a heap block (the caller faults).
bool free_entry(Heap& heap, AB_UNPRES* entry);

}  // namespace sim
