// The GUI method table of a screen application.
#include "frame.h"

static void OnRedraw(GUI* gui) {
  if (app.redraw) app.redraw(gui);
}

static void onCreate(GUI* gui, void* (*)(int)) {
  gui->state = GUI_STATE_CREATED;
  if (app.gui_create) app.gui_create(gui);
}

static void onClose(GUI* gui, void (*)(void*)) {
  gui->state = GUI_STATE_CLOSED;
  if (app.gui_close) app.gui_close(gui);
}

// Keeps the phone from falling back to the idle screen while the program has the focus.
static void onFocus(GUI* gui, void* (*)(int), void (*)(void*)) {
  DisableIDLETMR();
  gui->state = GUI_STATE_FOCUSED;
}

static void onUnfocus(GUI* gui, void (*)(void*)) {
  if (gui->state == GUI_STATE_FOCUSED) gui->state = GUI_STATE_CREATED;
}

static int OnKey(GUI* gui, GUI_MSG* msg) {
  return app.key ? app.key(gui, MsgKey(msg->gbsmsg), MsgId(msg->gbsmsg)) : 0;
}

static void onDestroy(GUI* gui, void (*fr)(void*)) { kill_data(gui, fr); }

static int method8(void) { return 0; }
static int method9(void) { return 0; }

const GUI_METHODS gui_methods = {
    .OnRedraw = OnRedraw,
    .onCreate = onCreate,
    .onClose = onClose,
    .onFocus = onFocus,
    .onUnfocus = onUnfocus,
    .OnKey = OnKey,
    .slot6 = nullptr,
    .onDestroy = onDestroy,
    .method8 = method8,
    .method9 = method9,
    .slot10 = nullptr,
};
