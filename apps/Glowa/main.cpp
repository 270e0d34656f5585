// Glowa: a flashlight. Switches the display, keyboard, dynamic and flash lights fully on or off by
// key, and can keep re-applying them so that the firmware does not dim them.
#include "frame/frame.h"
#include "settings.h"

#define LIGHT_DISPLAY 0
#define LIGHT_KEYBOARD 1
#define LIGHT_DYNAMIC 2
#define LIGHT_FLASH 4
#define FULL 100

// The screen is black with white writing. The phone's palette has white at 0 and black at 1.
#define INK 0
#define PAPER 1

// Levels in percent of the lights 0, 1, 2 and 4.
static int pr0, pr1, pr2, pr4;
static int started;          // the lights are re-applied periodically
static int started_elf = 1;  // the settings are not yet taken into the levels
static GBSTMR update_tmr;

static const char help_text[] =
    "\xD3\xEF\xF0\xE0\xE2\xEB\xE5\xED\xE8\xE5:\r *,0,#,9 - \xE2\xEA\xEB./\xE2\xFB\xEA\xEB. "
    "\xF0\xE5\xE6\xE8\xEC\xEE\xE2 \xEF\xEE\xE4\xF1\xE2\xE5\xF2\xEA\xE8\r 5 - \xE2\xEA\xEB./"
    "\xE2\xFB\xEA\xEB. \xE0\xE2\xF2\xEE\xEE\xE1\xED\xEE\xE2\xEB\xE5\xED\xE8\xFF "
    "\xF0\xE5\xE6\xE8\xEC\xE0 \xEF\xEE\xE4\xF1\xE2\xE5\xF2\xEA\xE8(\xE2\xE5\xF7\xED\xFB\xE9 "
    "\xF4\xEE\xED\xE0\xF0\xFC)";

static void SetLight(int light, int level) { SetIllumination(light, 1, level, 0); }

// A period of 0 from the settings file would re-arm the timer for the same instant for ever.
static int UpdatePeriod(void) {
  return blink_delay < 1 ? 1 : blink_delay > BLINK_DELAY_MAX ? BLINK_DELAY_MAX : int(blink_delay);
}

// Applies the lights; also the timer procedure of the periodic mode.
static void vklvikl(GBSTMR*) {
  if (started_elf) {
    pr0 = FULL * c_pr0;
    pr1 = FULL * c_pr1;
    pr2 = FULL * c_pr2;
    pr4 = FULL * c_pr4;
    started = c_started;
    started_elf = 0;
    REDRAW();
  }
  SetLight(LIGHT_DISPLAY, pr0);
  SetLight(LIGHT_KEYBOARD, pr1);
  SetLight(LIGHT_DYNAMIC, pr2);
  SetLight(LIGHT_FLASH, pr4);
  if (started) GBS_StartTimerProc(&update_tmr, UpdatePeriod(), vklvikl);
}

// The lights that would otherwise stay on after the program: the dynamic lights and the flash.
static void vikl(void) {
  SetLight(LIGHT_DYNAMIC, 0);
  SetLight(LIGHT_FLASH, 0);
}

static void Toggle(int* level) { *level = *level ? 0 : FULL; }

static void TogglePeriodicMode(void) {
  if (started) GBS_DelTimer(&update_tmr);
  started = !started;
}

// Key hints in the bottom corners: a triangle pointing down on the left (help), a cross on the
// right (close).
static void risuemIkonki(int width, int height) {
  const char* ink = GetPaletteAdrByColorIndex(INK);
  DrawLine(4, height - 6, 10, height - 6, 0, ink);
  DrawLine(4, height - 6, 7, height - 3, 0, ink);
  DrawLine(10, height - 6, 7, height - 3, 0, ink);
  DrawLine(7, height - 6, 7, height - 3, 0, ink);
  DrawLine(width - 11, height - 7, width - 5, height - 3, 0, ink);
  DrawLine(width - 11, height - 3, width - 5, height - 7, 0, ink);
  DrawLine(width - 10, height - 7, width - 4, height - 3, 0, ink);
  DrawLine(width - 10, height - 3, width - 4, height - 7, 0, ink);
}

static void OnRedraw(GUI*) {
  int sh = ScreenW(), v = ScreenH();
  DrawRoundedFrame(0, 0, sh - 1, v - 1, 0, 0, 0, GetPaletteAdrByColorIndex(PAPER), GetPaletteAdrByColorIndex(PAPER));
  // The banner's box is the whole screen and its brush fills it: the hints come after it.
  WSHDR* ws = AllocWS(64);
  if (ws) {
    wsprintf(ws, "%t", "Glowa\nversion 0.5\n\nby the Glowa team");
    DrawString(ws, 1, 1, sh, v, 7, TEXT_ALIGNMIDDLE, GetPaletteAdrByColorIndex(INK), GetPaletteAdrByColorIndex(PAPER));
    FreeWS(ws);
  }
  risuemIkonki(sh, v);
}

static void byAvtor(void) { ShowMSG(0, help_text); }

static int OnKey(GUI*, int key, int msg) {
  if (msg != KEY_DOWN && msg != LONG_PRESS) return 0;
  switch (key) {
    case LEFT_SOFT: byAvtor(); return 0;
    case RED_BUTTON: return 1;
    case '*': Toggle(&pr0); break;
    case '0': Toggle(&pr1); break;
    case '#': Toggle(&pr2); break;
    case '9': Toggle(&pr4); break;
    case '5': TogglePeriodicMode(); break;
  }
  vklvikl(nullptr);
  REDRAW();
  return 0;
}

// The display and keyboard lights stay as they are.
static void onClose(GUI*) { vikl(); }

// A pending re-apply must not outlive the image, whether the GUI was made or not.
static void csm_close(CSM_RAM*) { GBS_DelTimer(&update_tmr); }

// The new period takes effect with the next re-apply.
static int message(CSM_RAM*, GBS_MSG* msg) {
  if (ReloadConfigOnRequest(msg)) ShowConfigUpdated();
  return 1;
}

const APP_DESC app = {
    .name = "Glowa v0.5",
    .canvas = CANVAS_SCREEN,
    .gui_close = onClose,
    .redraw = OnRedraw,
    .key = OnKey,
    .message = message,
    .csm_close = csm_close,
};

int main(const char*, const char*) {
  InitConfig();
  StartScreenApp();
  if (MAINCSM_ID) vklvikl(nullptr);
  return 0;
}
