// What the phone tells of itself: its model, software and language texts (Get_Phone_Info) and the
// identity area the firmware keeps at fixed addresses of the flash window. The contents are the
// simulated phone's own; the fields are as the firmware lays them out, so that a field filled to
// its end holds no zero byte:
//   kHardwareCode  5 bytes, no zero      kHash          16 bytes of any value
//   kImei          15 digits, a zero     kBuildDate     8 bytes "DD.MM.YY", no zero
//   kBuildTime     8 bytes "HH:MM:SS"    kCoreVersion   16 bytes, text ended by zeros
// The IMEI's last digit is its check digit by the mod-10 rule.
#pragma once

#include <cstdint>

namespace sim::flash {

constexpr uintptr_t kHardwareCode = 0xA0000210;
constexpr uintptr_t kHash = 0xA0000238;
constexpr uintptr_t kImei = 0xA000065C;
constexpr uintptr_t kBuildDate = 0xA0000800;
constexpr uintptr_t kBuildTime = 0xA0000808;
constexpr uintptr_t kCoreVersion = 0xA0000890;

constexpr int kHardwareCodeSize = 5;
constexpr int kHashSize = 16;
constexpr int kImeiSize = 16;
constexpr int kBuildTextSize = 8;
constexpr int kCoreVersionSize = 16;

// Get_Phone_Info(n): 7 software version, 9 model, 10 language pack, 11 T9 language; an empty
// text for every other number.
const char* phone_info(int n);

// Writes the identity area; once, when the window is made.
void put_identity();

}  // namespace sim::flash
