// Lookwise: walks the drives and lists the firmware services a chosen program calls.
#include "lookwise.h"

static void (*OnRedrawFunc)(void);
static int (*OnKeyFunc)(int key);
static WSHDR* ws;

static const char clBlack[4] = {0, 0, 0, 0x64};

static void OnRedraw(GUI*) {
  DrawRoundedFrame(0, 0, ScreenW(), ScreenH(), 0, 0, 0, clBlack, clBlack);
  if (OnRedrawFunc) OnRedrawFunc();
}

static void OnCreate(GUI*) {
  cpath = static_cast<char*>(malloc(CPATH_SIZE));
  if (cpath) cpath[0] = 0;
}

// When the GUI closes; and at unload, for what main took when the GUI never came.
static void ReleaseAll(void) {
  MenuDestroy();
  mfree(cpath);
  cpath = nullptr;
  if (ws) FreeWS(ws);
  ws = nullptr;
}

static void OnClose(GUI*) { ReleaseAll(); }

static int OnKey(GUI*, int key, int msg) {
  if ((msg == KEY_DOWN || msg == LONG_PRESS) && OnKeyFunc) return OnKeyFunc(key);
  return 0;
}

const APP_DESC app = {
    .name = "Test",
    .canvas = CANVAS_SCREEN,
    .gui_create = OnCreate,
    .gui_close = OnClose,
    .redraw = OnRedraw,
    .key = OnKey,
    .unload = ReleaseAll,
};

int main(const char*, const char*) {
  OnRedrawFunc = MenuOnRedraw;
  OnKeyFunc = MenuOnKey;
  ws = AllocWS(128);
  MenuCreate();
  ShowFileMenu();
  if (ws && inum == DRIVES)
    StartScreenApp();
  else
    StartFailed();
  return 0;
}
