// The phone's entry points: functions at fixed addresses of the flash window that programs find
// by name (GetFunctionPointer) or call by address (a start menu's CALL and ENTRY items).
//
// One table, name -> effect:
//   ELSE_MUSIC_PLAY  opens the media player
//   SHOW_TEXT        shows argument 1, a wide string, in a message box (ShowMSG 1)
//   KEY_LOCK         locks the keypad
//   CALL_LIST        opens call list 0
// Each call is logged "FWCALL <name>"; an entry returns 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace sim {

struct EntryPoint {
  const char* name;
  int (*run)(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4);
};

// The entry named so; 0 when there is none.
uintptr_t entry_point_address(std::string_view name);
// The entry at an address of the window; nullptr when none starts there.
const EntryPoint* entry_point_at(uintptr_t address);

}  // namespace sim
