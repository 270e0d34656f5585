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

static void OnClose(GUI*) {
  MenuDestroy();
  mfree(cpath);
  cpath = nullptr;
  FreeWS(ws);
  ws = nullptr;
}

static int OnKey(GUI*, GUI_MSG* msg) {
  int id = msg->gbsmsg->msg;
  if ((id == KEY_DOWN || id == LONG_PRESS) && OnKeyFunc) return OnKeyFunc(msg->gbsmsg->submess & 0xFF);
  return 0;
}

const APP_DESC app = {
    .name = "Test",
    .canvas = CANVAS_SCREEN,
    .gui_create = OnCreate,
    .gui_close = OnClose,
    .redraw = OnRedraw,
    .key = OnKey,
};

int main(const char*, const char*) {
  OnRedrawFunc = MenuOnRedraw;
  OnKeyFunc = MenuOnKey;
  ws = AllocWS(128);
  MenuCreate();
  ShowFileMenu();
  StartScreenApp();
  return 0;
}
