// Loadglyph: on a large idle screen, a strip of the recent processor load (130 samples, 25
// pixels high) and the time of day in large digits made of built-in pictures. An idle-screen hook
// of the message handler only; no settings; another program switches it off with a message.
#include "frame/bar_graph.h"
#include "frame/idle_hook.h"
#include "frame/image.h"

#define MSG_LOAD_SAMPLE 0xDE  // parameter: the load in percent, or SWITCH_OFF
#define SWITCH_OFF (-1)
#define MSG_SWALLOWED 0x1B7   // with parameter 2, kept from the idle screen
#define SWALLOWED_PARAM 2
#define SAMPLE_PERIOD 50

#define STRIP_W 130
#define STRIP_H 25
#define STRIP_X 1
#define STRIP_Y 132

#define CLOCK_Y 192
#define CLOCK_LEFT 27
#define CLOCK_RIGHT 102
#define DIGIT_0 0x470
#define SEPARATOR 0x47B
#define HOUR_TENS_X 27
#define HOUR_UNITS_X 43
#define SEPARATOR_X 62
#define MINUTE_TENS_X 71
#define MINUTE_UNITS_X 87

static uint8_t img1_bmp[STRIP_W * STRIP_H];
static IMGHDR img1 = {STRIP_W, STRIP_H, IMG_RGB332, img1_bmp};
static uint8_t loads[STRIP_W];   // bar height of each sample
static uint8_t clocks[STRIP_W];  // processor clock / 18 + 2 of each sample: the bar's colour
static int hhh;                  // the next sample to write, the oldest
static int run;                  // 1 while the display is on

const APP_DESC app = {
    .name = "Loadglyph",
    .canvas = CANVAS_FIXED,
};

static void TimerProc(GBSTMR*) {
  GBS_SendMessage(MMI_CEPID, MSG_LOAD_SAMPLE, GetCPULoad(), 0, 0);
  GBS_StartTimerProc(&mytmr, SAMPLE_PERIOD, TimerProc);
}

static void SwitchOff(void) {
  run = 0;
  zeromem(img1_bmp, sizeof img1_bmp);
  GBS_StopTimer(&mytmr);
  BypassIdleHook();
}

// Any program may send the message: a load outside 0..100 would overrun the strip's column.
static void RecordSample(int load) {
  if (load < 0) load = 0;
  if (load > 100) load = 100;
  LockSched();
  loads[hhh] = uint8_t(load * STRIP_H / 100);
  clocks[hhh] = uint8_t(GetCPUClock() / 18 + 2);
  if (++hhh == STRIP_W) hhh = 0;
  UnlockSched();
}

static void DrawStrip(void* canvas) {
  DrawCanvas(canvas, 0, STRIP_Y, STRIP_W, STRIP_Y + STRIP_H - 1, 1);
  FillBarGraph(img1_bmp, STRIP_W, STRIP_H, loads, clocks, hhh, uint8_t(IMG_RGB332_CLEAR),
               [](uint8_t clock) { return clock; });
  DrwImg(&img1, STRIP_X, STRIP_Y, GetPaletteAdrByColorIndex(0), GetPaletteAdrByColorIndex(1));
}

static void DrawClock(void* canvas) {
  // The whole height of the digits, so that no part of the old ones stays.
  DrawCanvas(canvas, CLOCK_LEFT, CLOCK_Y, CLOCK_RIGHT, CLOCK_Y + GetImgHeight(DIGIT_0) - 1, 1);
  TDate date;
  TTime t;
  GetDateTime(&date, &t);
  DrawImg(HOUR_TENS_X, CLOCK_Y, DIGIT_0 + t.hour / 10);
  DrawImg(HOUR_UNITS_X, CLOCK_Y, DIGIT_0 + t.hour % 10);
  DrawImg(SEPARATOR_X, CLOCK_Y, SEPARATOR);
  DrawImg(MINUTE_TENS_X, CLOCK_Y, DIGIT_0 + t.min / 10);
  DrawImg(MINUTE_UNITS_X, CLOCK_Y, DIGIT_0 + t.min % 10);
}

static int MyIDLECSM_onMessage(CSM_RAM* data, GBS_MSG* msg) {
  // Switched off, the handler only passes messages on: a hook installed later may still call it.
  if (!run) return old_icsm_onMessage(data, msg);
  int id = MsgId(msg);
  int param = MsgParam(msg);
  int result = 0;
  if (id == MSG_LOAD_SAMPLE) {
    if (param == SWITCH_OFF)
      SwitchOff();
    else
      RecordSample(param);
  } else if (id != MSG_SWALLOWED || param != SWALLOWED_PARAM) {
    result = old_icsm_onMessage(data, msg);
  }
  if (run)
    if (void* canvas = IdleCanvas(data)) {
      DrawStrip(canvas);
      DrawClock(canvas);
    }
  return result;
}

int main(const char*, const char*) {
  run = 1;
  hhh = 0;
  LockSched();
  InstallIdleHook(MyIDLECSM_onMessage, nullptr);
  GBS_StartTimerProc(&mytmr, SAMPLE_PERIOD, TimerProc);
  UnlockSched();
  return 0;
}
