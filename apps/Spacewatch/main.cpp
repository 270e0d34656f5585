// Spacewatch: checks the free space of disks 0 and 4 at a fixed interval and says so when a
// disk's free share falls below its limit. A timer program: no CSM, no screen; it stays loaded
// and checks for ever.
#include "frame/frame.h"
#include "settings.h"

#define MESSAGE_SIZE 64

static GBSTMR mytmr;

// "Message" comes from the settings file, so it is never handed to sprintf as a format: the
// first "%d" becomes the disk number, "%%" a percent sign, and any other '%' stays as it is.
static void FormatMessage(char* out, const char* format, int disk) {
  int n = 0;
  bool number_done = false;
  for (const char* p = format; *p && n < MESSAGE_SIZE - 1; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out[n++] = '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 'd' && !number_done) {
      out[n++] = char('0' + disk);
      number_done = true;
      ++p;
    } else {
      out[n++] = *p;
    }
  }
  out[n] = 0;
}

static void checkdiskspace(int disk, unsigned int limit) {
  unsigned int err_free = 0, err_total = 0;
  auto free_bytes = static_cast<unsigned int>(GetFreeFlexSpace(disk, &err_free));
  auto total = static_cast<unsigned int>(GetTotalFlexSpace(disk, &err_total));
  // An absent disk, or one too small to have a hundredth, has no share to compare.
  if (err_free || err_total || total / 100 == 0) return;
  if (free_bytes / (total / 100) >= limit) return;
  char text[MESSAGE_SIZE];
  FormatMessage(text, MESSAGE, disk);
  ShowMSG(1, text);
}

static void update(GBSTMR*) {
  if (DISK0) checkdiskspace(0, DISK0LIM);
  if (DISK4) checkdiskspace(4, DISK4LIM);
  GBS_StartTimerProc(&mytmr, int(T), update);
}

int main(const char*, const char*) {
  LockSched();
  InitConfig();
  update(&mytmr);
  UnlockSched();
  return 0;
}
