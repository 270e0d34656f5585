// Quickfan: start-up. The menu is read once here; then the program waits, resident, for the open
// key on the idle screen.
#include "quickfan.h"
#include "settings.h"

int main(const char*, const char*) {
  LoadSettings();
  if (!enable_menu) {
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    return 0;
  }
  if (Menu_Load()) {
    Menu_Free();
    QuitWith("\xCD\xE5 \xEC\xEE\xE3\xF3 \xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC StartMenu");
    return 0;
  }
  StartKeyHook(keybmsg_hook_mode);
  return 0;
}
