// The simulated phone's language pack: texts the firmware gives by number. Where the firmware
// takes a text, a value below 0x10000 is such a number rather than an address. A short table of
// numbers has texts of our own (the words the phone's own screens and boxes use); every other
// number shows as "LGP#<number>", so that a person sees which string a program asked for.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

// The numbers with texts of our own.
enum LanguagePack : unsigned {
  kLgpYes = 1,
  kLgpNo,
  kLgpBack,
  kLgpSelect,
  kLgpOk,
  kLgpCancel,
  kLgpOptions,
  kLgpExit,
  kLgpSave,
  kLgpDelete,
  kLgpEdit,
  kLgpMenu,
};

inline bool is_language_pack_number(uintptr_t text) { return text < 0x10000; }
std::u16string language_pack_text(unsigned number);

}  // namespace sim
