// The EEPROM blocks the firmware keeps in flash (GetEELiteBlockAddress): a few numbered blocks,
// the full EEPROM's below 5000 and the light EEPROM's from 5000, each at a fixed address from
// kEeprom up. Their contents are the phone's own and read as zeros.
#pragma once

#include <cstdint>

namespace sim::flash {

// The address of block `number`; 0 for a number of no block (negative numbers among them).
uintptr_t eeprom_block(int number);

}  // namespace sim::flash
