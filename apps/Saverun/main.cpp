// Saverun: when the phone's screensaver time comes, starts a program of the user's choice, a
// loadable program or a Java application. A timer program: no CSM; it polls the screensaver
// state and starts the program once.
#include "frame/frame.h"
#include "settings.h"

// Its own count: 262 ticks to the second.
#define CHECK_PERIOD 262

static int work;  // 1 once the program was started; never cleared
static GBSTMR mytmr;

static void startelf(const char* path, const char* param) {
  int length = int(strlen(path)) + 1;
  WSHDR* ws = AllocWS(length);
  if (!ws) return;
  str_2ws(ws, path, unsigned(length));
  ExecuteFile(ws, nullptr, param);
  FreeWS(ws);
}

static void Check(GBSTMR*) {
  if (IsScreenSaver() && work != 1) {
    if (run == DISPLAY_MIDLET)
      StartJavaApplication(midlet);
    else
      startelf(elf, nullptr);
    work = 1;
  }
  GBS_StartTimerProc(&mytmr, CHECK_PERIOD, Check);
}

int main(const char*, const char*) {
  InitConfig();
  Check(&mytmr);
  return 0;
}
