// Brushly's start: a picture file named at start is read first; a file it cannot take ends the
// program with its message before any screen is shown.
#include "brushly.h"
#include "settings.h"

static const char* const read_errors[4] = {
    nullptr,
    "\xCD\xE5 \xEE\xF2\xEA\xF0\xFB\xE2\xE0\xE5\xF2\xF1\xFF!!!",  // "Does not open!!!"
    "\xDD\xF2\xEE \xED\xE5 BMP!!!",                              // "This is not a BMP!!!"
    "\xCD\xE5\xEF\xEE\xE4\xE4\xE5\xF0\xE6\xE8\xE2\xE0\xE5\xEC\xFB\xE9 \xF4\xEE\xF2\xEC\xE0\xF2!!!",  // "Unsupported format!!!"
};

// The display settings, and the buffers of a picture read from a file: without them the program
// does not start.
static int csm_create(CSM_RAM*) {
  pic_mod = uint8_t(DEF_PICT_MOD);
  zoom_mod = uint8_t(DEF_ZOOM_MOD);
  return !opened || crpic() == 0;
}

// The canvas reports closing on the key after the exit was confirmed; a menu over it may get
// that key instead, so any message closes the CSM once the user has said yes.
static int message(CSM_RAM* csm, GBS_MSG*) {
  if (Quit) csm->state = CSM_STATE_CLOSE;
  return 1;
}

// A picture read at start but never shown.
static void unload(void) { FreePicture(); }

const APP_DESC app = {
    .name = "Brushly v0.03.1b",
    .canvas = CANVAS_SCREEN,
    .csm_create = csm_create,
    .gui_create = canvas_create,
    .gui_close = canvas_close,
    .redraw = canvas_redraw,
    .key = canvas_key,
    .message = message,
    .unload = unload,
};

int main(const char*, const char* fname) {
  if (fname && fname[0] && fname[1] == ':') {
    opened = 1;
    int result = readBMP(fname);
    if (result == BMP_NO_MEMORY) {
      StartFailed();
      return 0;
    }
    if (result != BMP_OK) {
      LockSched();
      ShowMSG(1, read_errors[result]);
      UnlockSched();
      SUBPROC(reinterpret_cast<void*>(ElfKiller));
      return 0;
    }
  }
  InitConfig();
  StartScreenApp();
  return 0;
}
