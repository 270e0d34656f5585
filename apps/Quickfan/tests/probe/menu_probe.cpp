// A test program: Quickfan without its start-up. The tests call Menu_Load and Menu_Free with
// Quickfan's settings and read the tree and the theme it leaves in memory, and call the key hook
// installer.
#include "../../quickfan.h"
#include "../../settings.h"

#define PROBE_API extern "C" __attribute__((visibility("default")))

int main(const char*, const char*) { return 0; }

PROBE_API int probe_load(void) {
  LoadSettings();
  return Menu_Load();
}
PROBE_API MENU* probe_root(void) { return root; }
// The theme images in the order of the settings.
PROBE_API void probe_theme(int* handles) {
  const int theme[] = {mainimg, top_img, btm_img, item_img, button_img, mcursor_img, scursor_img};
  for (int i = 0; i < 7; ++i) handles[i] = theme[i];
}
PROBE_API void probe_free(void) { Menu_Free(); }
PROBE_API unsigned probe_hex(const char* s) { return HexToInt(s); }
PROBE_API int probe_start_key_hook(int mode) { return StartKeyHook(mode); }
PROBE_API void probe_unload(void) { SUBPROC(reinterpret_cast<void*>(ElfKiller)); }
