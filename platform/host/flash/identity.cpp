/*
 * Holds the simulated phone's identity texts and bytes. phone_info hands out the short texts by
 * Get_Phone_Info number. put_identity copies each fixed-size field into the identity area of the
 * flash window through write, at the full size of its array.
 */
#include "flash/identity.h"

#include <cstring>

#include "flash/flash.h"

namespace sim::flash {

namespace {

const char kModel[] = "PX10";
const char kSoftware[] = "21";
const char kLanguagePack[] = "ru";
const char kT9Language[] = "ru";

// Given one char at a time, so the array holds exactly kHardwareCodeSize bytes with no ending
// zero; kDate and kTime are built the same way.
const char kHardware[kHardwareCodeSize] = {'H', 'W', '0', '4', 'B'};
const uint8_t kHashBytes[kHashSize] = {0x5A, 0x17, 0xC3, 0x08, 0x9E, 0x41, 0xD2, 0x6B,
                                       0x30, 0xF5, 0x84, 0x2C, 0xB9, 0x06, 0x7D, 0xE1};
// 14 digits and the check digit 6.
const char kImeiText[kImeiSize] = "351234560012346";
const char kDate[kBuildTextSize] = {'1', '4', '.', '0', '3', '.', '0', '9'};
const char kTime[kBuildTextSize] = {'1', '0', ':', '2', '5', ':', '4', '0'};
const char kCore[kCoreVersionSize] = "CORE 3.11.042";

}  // namespace

const char* phone_info(int n) {
  switch (n) {
    case 7: return kSoftware;
    case 9: return kModel;
    case 10: return kLanguagePack;
    case 11: return kT9Language;
    default: return "";
  }
}

void put_identity() {
  write(kHardwareCode, kHardware, sizeof kHardware);
  write(kHash, kHashBytes, sizeof kHashBytes);
  write(kImei, kImeiText, sizeof kImeiText);
  write(kBuildDate, kDate, sizeof kDate);
  write(kBuildTime, kTime, sizeof kTime);
  write(kCoreVersion, kCore, sizeof kCore);
}

}  // namespace sim::flash
