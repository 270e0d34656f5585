// The menu's CSM and full-screen GUI, made each time the menu opens. Closing them hides the menu;
// the program stays for the next opening.
#include "quickfan.h"

static void gui_create(GUI*) { TakeScreenshot(); }

static void redraw(GUI*) { RedrawAll(); }

static int key(GUI*, int key, int msg) { return MenuKey(msg, key); }

static void csm_close(CSM_RAM*) {
  Menu_Hide();
  FreeScreenshot();
}

const APP_DESC app = {
    .name = "Quickfan 7",
    .canvas = CANVAS_SCREEN,
    .gui_create = gui_create,
    .redraw = redraw,
    .key = key,
    .csm_close = csm_close,
    .resident = 1,
};

void CreateQuickfanCSM(void) {
  if (menu_shown) return;
  Menu_Show();
  StartScreenApp();
  if (!MAINCSM_ID) Menu_Hide();
}
