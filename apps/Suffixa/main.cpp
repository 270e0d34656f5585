// Suffixa: start-up, and the CSM that owns the menu.
#include "suffixa.h"

static void suffixa_close(CSM_RAM*) { FreeForms(); }

const APP_DESC app = {
    .name = "Suffixa",
    .canvas = CANVAS_FIXED,
    .screen_create = CreateExtensionMenu,
    .csm_close = suffixa_close,
};

// With no section read, the error dialog shows and ElfKiller is run through SUBPROC; no screen app
// is started.
int main(const char*, const char*) {
  load_data();
  if (sections_count == 0) {
    ShowDialog_Error(1, "nothing!", nullptr);
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    return 0;
  }
  LockSched();
  // The screen app starts under the scheduler lock.
  StartScreenApp();
  UnlockSched();
  return 0;
}
