/*
 * Finds an EEPROM block's address by walking the block list in address order and adding up the
 * sizes of the blocks before it, so block 52 lies at kEeprom + 0x140.
 */
#include "flash/eeprom.h"

#include "flash/flash.h"

namespace sim::flash {

namespace {

struct Block {
  int number;
  uint32_t size;
};

// In address order.
const Block kBlocks[] = {
    {1, 0x40}, {2, 0x100}, {52, 0x20}, {4999, 0x80}, {5000, 0x200}, {5001, 0x40}, {5005, 0x400}, {5093, 0x80},
};

}  // namespace

uintptr_t eeprom_block(int number) {
  uintptr_t at = kEeprom;
  for (const Block& b : kBlocks) {
    if (b.number == number) return at;
    at += b.size;
  }
  return 0;
}

}  // namespace sim::flash
