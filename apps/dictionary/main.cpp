// dictionary: start-up from the word list beside the program, and the CSM that owns the dialog.
#include "dictionary.h"

#define PATH_SIZE 256

WSHDR* ews;
static unsigned char* data;

// The screen is the firmware's input dialog: it takes the place of the frame's GUI, and its id
// goes in the GUI word, where the frame's message handler looks for it.
static void dictcsm_oncreate(CSM_RAM* csm) {
  csm->state = 0;
  csm->unk1 = 0;
  ews = AllocWS(256);
  int id = ews ? create_ed() : 0;
  if (!id) {
    csm->state = CSM_STATE_CLOSE;
    return;
  }
  reinterpret_cast<MAIN_CSM*>(csm)->gui_id = MAINGUI_ID = id;
}

static void dictcsm_onclose(CSM_RAM*) {
  FreeWS(ews);
  ews = nullptr;
  mfree(dict);
  dict = nullptr;
}

static void unload(void) {
  un7zexit();
  mfree(data);
}

const APP_DESC app = {
    .name = "Zivovodozi 0.4",
    .canvas = CANVAS_FIXED,
    .gui_create = nullptr,
    .gui_close = nullptr,
    .redraw = nullptr,
    .key = nullptr,
    .csm_create = nullptr,
    .message = nullptr,
    .csm_close = dictcsm_onclose,
    .unload = unload,
};

// The word list: the program's own path with "dic" for its last three characters.
static bool data_path(const char* exename, char* path) {
  size_t len = exename ? strlen(exename) : 0;
  if (len < 3 || len >= PATH_SIZE) return false;
  strcpy(path, exename);
  strcpy(path + len - 3, "dic");
  return true;
}

int main(const char* exename, const char*) {
  char path[PATH_SIZE];
  int size = 0;
  if (!data_path(exename, path) || !(data = loadfile(path, &size)) || !un7zinit(data, size)) {
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    return 0;
  }
  LockSched();
  MAINCSM.onCreate = dictcsm_oncreate;
  StartScreenApp();
  UnlockSched();
  return 0;
}
