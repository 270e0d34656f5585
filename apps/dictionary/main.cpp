// dictionary: start-up from the word list beside the program, and the CSM that owns the dialog.
#include "dictionary.h"

#define PATH_SIZE 256

WSHDR* ews;
static unsigned char* data;

// The screen is the firmware's input dialog.
static int dict_screen_create(void) {
  ews = AllocWS(256);
  return ews ? create_ed() : 0;
}

static void dictcsm_onclose(CSM_RAM*) {
  if (ews) FreeWS(ews);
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
    .screen_create = dict_screen_create,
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
  StartScreenApp();
  UnlockSched();
  return 0;
}
