// The phone's flash window: from 0xA0000000 up to below 0xA8000000 (the window from 0xA8000000 up
// holds program images) the phone keeps data of its own at fixed addresses, as a phone keeps them
// in flash. The window is mapped once per process, read-only, and reserved whole, so no image or
// heap block ever lies in it; what the phone put nowhere reads as zeros.
//
// Fixed addresses (the same in every run):
//   kDescriptors   the CSM descriptors of the phone's own screens, one slot of 64 bytes each
//   kPictureTable  the built-in pictures' table (GetPITaddr), kPictureEntrySize bytes a number
//   kPixels        the pictures' pixels, RGB565, which the table's offsets point into
//   kEntries       the entry points (entry_points.h), kEntrySize bytes apart
//   identity area  the phone's model, IMEI and version texts at the addresses of identity.h
//   kEeprom        the EEPROM blocks (eeprom.h)
//   kServiceCode   where each service the phone provides has its code, kServiceCodeSize apart
//   kServiceTable  the service table: 4096 words, word n the address of service n's code (or of
//                  the object of 0x8000 + n), 0 for a number the phone does not provide
// A call into the window is a call of an entry point when it lands on one (up to four words of
// arguments, a word of result); any other call into the window, and any write to it, is a fault
// naming the program and the address, and the phone goes on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim::flash {

constexpr uintptr_t kBase = 0xA0000000;
constexpr uintptr_t kEnd = 0xA8000000;
constexpr uintptr_t kDescriptors = 0xA0100000;
constexpr uintptr_t kDescriptorSlot = 64;
constexpr uintptr_t kPictureTable = 0xA0200000;
constexpr uintptr_t kPictureEntrySize = 20;
constexpr uintptr_t kPixels = 0xA0300000;
constexpr uintptr_t kEntries = 0xA0F00000;
constexpr uintptr_t kEntrySize = 16;
constexpr uintptr_t kEeprom = 0xA0E00000;
constexpr uintptr_t kServiceCode = 0xA0E80000;
constexpr uintptr_t kServiceCodeSize = 16;
constexpr uintptr_t kServiceTable = 0xA0FD4000;
constexpr unsigned kServiceTableWords = 4096;

inline bool inside(const void* p) {
  auto a = reinterpret_cast<uintptr_t>(p);
  return a >= kBase && a < kEnd;
}

// Maps the window, fills it and takes the faults in it, once per process; a clear report and an
// abort when the range is taken.
void map();

// Word n of the service table, as the window holds it.
uint32_t service_table_word(unsigned n);

// Writes bytes at a fixed address of the window (the same bytes every time in a process).
void write(uintptr_t address, const void* bytes, size_t size);

}  // namespace sim::flash
