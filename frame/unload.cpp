// Self-unload: the release of the image is the program's very last action.
#include "frame.h"

// The linker marks the first byte of the image.
extern "C" char __ehdr_start[] __attribute__((visibility("hidden")));
char* const ELF_BEGIN = __ehdr_start;

// Calls func_p(p) as a tail call, so that nothing of the image runs after a release.
void kill_data(void* p, void (*func_p)(void*)) { func_p(p); }

void seqkill(void* data, void (*next)(void*), void* p3, void (*seqkiller)(void*, void (*)(void*), void*)) {
  seqkiller(data, next, p3);
}

void ElfKiller(void) {
  if (app.unload) app.unload();
  kill_data(ELF_BEGIN, reinterpret_cast<void (*)(void*)>(mfree_adr()));
}
