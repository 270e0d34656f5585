// Loadbar: the processor's recent load as a scrolling bar graph in a rectangle of the idle
// screen, each bar coloured by the clock at its moment. A background daemon beneath the idle
// screen: it paces itself by a message to itself and draws after every message of the interface
// task.
#include "frame/bar_graph.h"
#include "frame/idle_hook.h"
#include "frame/image.h"
#include "settings.h"

#define SAMPLE_COMMAND 1
#define OWN_TICKS_PER_SECOND 262  // the period's own count
#define MIN_W 30
#define MIN_H 10
#define MAX_SIDE 255  // an image record's sides are bytes
#define BANNER_CAPACITY 100
#define BANNER_FONT 7
#define BANNER_GAP 3
#define BANNER_PEN 0    // palette: white
#define BANNER_BRUSH 1  // palette: black, the outline
#define OTHER_CLOCK_COLOUR 0xFFFF
#define BANNER "Loadbar: CPU load"

static IMGHDR img1;
static uint16_t* img1_bmp;
static uint8_t* loads;   // bar height of each sample, in pixels
static uint8_t* clocks;  // processor clock of each sample, in MHz
static int w, h;
static int period;
static int hhh;  // the next sample to write, the oldest
static int cop;  // set once the history has wrapped
static WSHDR* ws1;

// The command to itself; the sender is recognised by this very text, not by its letters.
static const char ipc_my_name[] = "Loadbar";
static IPC_REQ gipc = {ipc_my_name, ipc_my_name, nullptr};

static void FreeMem(void) {
  if (img1_bmp) mfree(img1_bmp);
  if (loads) mfree(loads);
  if (clocks) mfree(clocks);
  img1_bmp = nullptr;
  loads = clocks = nullptr;
}

static int Side(int first, int last, int min) {
  int side = last - first + 1;
  if (side < min) return min;
  return side > MAX_SIDE ? MAX_SIDE : side;
}

// The settings and what follows from them; the history starts over in new buffers. 0 when
// there is no memory for them (nothing is drawn then).
static int RereadSettings(void) {
  InitConfig();
  period = int(cfgUpTime) * OWN_TICKS_PER_SECOND / 10;
  if (period < 1) period = 1;
  w = Side(position.x, position.x2, MIN_W);
  h = Side(position.y, position.y2, MIN_H);
  img1_bmp = static_cast<uint16_t*>(malloc(size_t(2 * w * h)));
  loads = static_cast<uint8_t*>(malloc(size_t(w)));
  clocks = static_cast<uint8_t*>(malloc(size_t(w)));
  hhh = cop = 0;
  if (!img1_bmp || !loads || !clocks) {
    FreeMem();
    return 0;
  }
  zeromem(img1_bmp, 2 * w * h);
  zeromem(loads, w);
  zeromem(clocks, w);
  img1 = {uint8_t(w), uint8_t(h), IMG_RGB565, reinterpret_cast<uint8_t*>(img1_bmp)};
  return 1;
}

static uint16_t Colour565(const char* c) {
  auto red = uint8_t(c[0]), green = uint8_t(c[1]), blue = uint8_t(c[2]);
  auto colour = uint16_t((red & 0xF8) << 8 | (green & 0xFC) << 3 | blue >> 3);
  // The transparent value would hide the bars: the nearest visible colour instead.
  return colour == IMG_RGB565_CLEAR ? IMG_RGB565_CLEAR + 1 : colour;
}

static uint16_t ClocksColour(int mhz) {
  if (mhz == 26 || mhz == 52) return Colour565(cfgLoad52);
  if (mhz == 104 || mhz == 208) return Colour565(cfgLoad104);
  return OTHER_CLOCK_COLOUR;
}

static void TimerProc(GBSTMR*) { GBS_SendMessage(MMI_CEPID, MSG_IPC, SAMPLE_COMMAND, &gipc, 0); }

static int IsOwnSample(const GBS_MSG* msg) {
  auto* ipc = static_cast<const IPC_REQ*>(MsgData0(msg));
  return MsgId(msg) == MSG_IPC && MsgParam(msg) == SAMPLE_COMMAND && ipc && ipc->name_from == ipc_my_name &&
         ipc->name_to && strcmp_nocase(ipc->name_to, ipc_my_name) == 0;
}

static void TakeSample(void) {
  if (loads) {
    int load = GetCPULoad();
    if (load > 100) load = 100;
    if (load < 0) load = 0;
    loads[hhh] = uint8_t(load * h / 100);
    clocks[hhh] = uint8_t(GetCPUClock());
    if (++hhh == w) {
      hhh = 0;
      cop = 1;
    }
  }
  GBS_StartTimerProc(&mytmr, period, TimerProc);
}

static int ShownNow(void) {
  if (cfgShowIn == SHOW_BOTH) return 1;
  return (cfgShowIn == SHOW_UNLOCK) == (IsUnlocked() != 0);
}

static void Draw(void* canvas) {
  int x = position.x, y = position.y;
  // The image's box: a rectangle raised to the smallest size is covered whole.
  DrawCanvas(canvas, x, y, x + w - 1, y + h - 1, 1);
  FillBarGraph(img1_bmp, w, h, loads, clocks, hhh, uint16_t(IMG_RGB565_CLEAR), ClocksColour);
  const char* pen = GetPaletteAdrByColorIndex(BANNER_PEN);
  const char* brush = GetPaletteAdrByColorIndex(BANNER_BRUSH);
  DrwImg(&img1, x, y, pen, brush);
  if (!cop && cfgStTxt == BANNER_YES) {
    int font_h = GetFontYSIZE(BANNER_FONT);
    int top = y - font_h - BANNER_GAP;
    DrawString(ws1, 0, top, ScreenW() - 1, top + font_h, BANNER_FONT, TEXT_OUTLINE, pen, brush);
  }
}

static int maincsm_onmessage(CSM_RAM*, GBS_MSG* msg) {
  if (IsMyConfigRequest(msg)) {
    ShowConfigUpdated();
    FreeMem();
    RereadSettings();
  }
  if (IsOwnSample(msg)) TakeSample();
  CSM_RAM* idle = FindCSMbyID(CSM_root()->idle_id);
  if (idle && img1_bmp && ShownNow())
    if (void* canvas = IdleCanvas(idle)) Draw(canvas);
  return 1;
}

static int maincsm_oncreate(CSM_RAM*) {
  ws1 = AllocWS(BANNER_CAPACITY);
  if (!ws1) return 0;
  wsprintf(ws1, "%t", BANNER);
  TimerProc(&mytmr);
  return 1;
}

static void maincsm_onclose(CSM_RAM*) {
  GBS_DelTimer(&mytmr);
  FreeMem();
  if (ws1) FreeWS(ws1);
  ws1 = nullptr;
}

const APP_DESC app = {
    .name = "Loadbar",
    .canvas = CANVAS_FIXED,
    .csm_create = maincsm_oncreate,
    .message = maincsm_onmessage,
    .csm_close = maincsm_onclose,
    .unload = FreeMem,
};

int main(const char*, const char*) {
  if (!RereadSettings()) {
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    return 0;
  }
  StartDaemon();
  return 0;
}
