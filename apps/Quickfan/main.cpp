// Quickfan: start-up. The menu is read once here; then the program waits, resident, for the open
// key on the idle screen.
#include "quickfan.h"
#include "settings.h"

static void ShowMessage(const char* text) { ShowMSG(2, text); }

// A start that cannot go on: the message, then the unload, both after main has returned.
static void Fail(const char* text) {
  SUBPROC(reinterpret_cast<void*>(ShowMessage), text);
  SUBPROC(reinterpret_cast<void*>(ElfKiller));
}

int main(const char*, const char*) {
  LoadSettings();
  if (!enable_menu) {
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    return 0;
  }
  if (Menu_Load()) {
    Menu_Free();
    Fail("\xCD\xE5 \xEC\xEE\xE3\xF3 \xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC StartMenu");
    return 0;
  }
  if (!AddKeyHook(my_keyhook, keybmsg_hook_mode)) {
    Menu_Free();
    Fail("StartMenu: \xCD\xE5 \xEC\xEE\xE3\xF3  \xE7\xE0\xF0\xE5\xE3\xE8\xF1\xF2\xF0\xE8\xF0\xEE\xE2\xE0\xF2\xFC "
         "\xEE\xE1\xF0\xE0\xE1\xEE\xF2\xF7\xE8\xEA!!!");
  }
  return 0;
}
