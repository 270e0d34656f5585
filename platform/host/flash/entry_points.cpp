/*
 * Maps entry-point names to slots of the flash window and back. Name i of kEntries gets slot i.
 * When a call lands in the window, entry_point_at turns the address back into an index and returns
 * that slot's logging wrapper, which writes the FWCALL line and then runs the plain handler.
 */
#include "flash/entry_points.h"

#include <array>
#include <string>
#include <utility>

#include "flash/flash.h"
#include "phone.h"
#include "screens/phone_screens.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"
#include "text/wide.h"
#include "widgets/widgets.h"

namespace sim {

namespace {

int music_play(uint32_t, uint32_t, uint32_t, uint32_t) {
  open_phone_screen(Phone::current(), "player");
  return 0;
}

int show_text(uint32_t ws, uint32_t, uint32_t, uint32_t) {
  Phone& phone = Phone::current();
  if (!ws) phone.fault("SHOW_TEXT without a text");
  phone.widgets().message_box().show(1, ws_text(reinterpret_cast<const WSHDR*>(uintptr_t(ws))));
  return 0;
}

int key_lock(uint32_t, uint32_t, uint32_t, uint32_t) {
  Phone& phone = Phone::current();
  phone.state().modes.locked = true;
  phone.tasks().pend_redraw();
  return 0;
}

int call_list(uint32_t, uint32_t, uint32_t, uint32_t) {
  open_phone_screen(Phone::current(), "calls0");
  return 0;
}

const EntryPoint kEntries[] = {
    {"ELSE_MUSIC_PLAY", music_play},
    {"SHOW_TEXT", show_text},
    {"KEY_LOCK", key_lock},
    {"CALL_LIST", call_list},
};
constexpr size_t kCount = sizeof kEntries / sizeof kEntries[0];

// Every entry is logged as it runs.
template <size_t I>
int logged(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4) {
  Phone::current().log().line(std::string("FWCALL ") + kEntries[I].name);
  return kEntries[I].run(a1, a2, a3, a4);
}

// Builds one wrapper per table row at compile time, so each slot is a plain function pointer that
// still logs its own name.
template <size_t... I>
constexpr auto logged_table(std::index_sequence<I...>) {
  return std::array<EntryPoint, kCount>{EntryPoint{kEntries[I].name, logged<I>}...};
}
const auto kLogged = logged_table(std::make_index_sequence<kCount>());

}  // namespace

uintptr_t entry_point_address(std::string_view name) {
  for (size_t i = 0; i < kCount; ++i)
    if (name == kEntries[i].name) return flash::kEntries + i * flash::kEntrySize;
  return 0;
}

const EntryPoint* entry_point_at(uintptr_t address) {
  // An address must be kEntries plus whole slots: kEntries + 32 is index 2, KEY_LOCK, and kEntries
  // + 20 gives nullptr.
  if (address < flash::kEntries || (address - flash::kEntries) % flash::kEntrySize) return nullptr;
  size_t index = (address - flash::kEntries) / flash::kEntrySize;
  return index < kCount ? &kLogged[index] : nullptr;
}

}  // namespace sim
