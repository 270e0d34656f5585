// Trickle: how much GPRS data the phone has moved and what it cost, on the idle screen, for the
// whole count and for the current (or last) data connection.
#include "frame/idle_hook.h"
#include "settings.h"

#define MSG_TRICKLE_REFRESH 0x1FF
#define FIRST_PERIOD 100
#define PERIOD 786
#define BRUSH_COLOUR 32
#define WS_CAPACITY 20

static int* trickle;            // the firmware's byte counter
static unsigned int trickle_old;  // the counter when the current connection began
static unsigned int trickle_ses;  // bytes of the current or last connection
static int flag_ses;              // 1 while a connection is being counted
// Costs in hundredths of the monetary unit, counted in whole numbers so that no rounding of a
// fraction loses a hundredth.
static unsigned int dolg;
static unsigned int dolg_ses;
static WSHDR* ws;

const APP_DESC app = {
    .name = "Trickle",
    .canvas = CANVAS_FIXED,
};

// The price is per MiB, in kopecks: 100 × roubles + kopecks.
static unsigned int CostOf(unsigned int bytes) {
  uint64_t price = 100ull * cena_rubl + cena_kop;
  return static_cast<unsigned int>(bytes * price >> 20);
}

static void Refresh(void) {
  RefreshGPRSTraffic();
  auto count = static_cast<unsigned int>(*trickle);
  dolg = CostOf(count);
  int connected = IsGPRSConnected();
  if (connected && !flag_ses) {
    trickle_old = count;
    flag_ses = 1;
  }
  if (connected && flag_ses) {
    trickle_ses = count - trickle_old;
    dolg_ses = CostOf(trickle_ses);
  }
  if (!connected && flag_ses) flag_ses = 0;
}

// Restores the wallpaper under the text, then draws it.
static void DrawStr(WSHDR* text, void* canvas, int x, int y, int colour) {
  int h = GetFontYSIZE(int(font_size));
  int right = x + 6 * wstrlen(text) + 6;
  DrawCanvas(canvas, x, y, right, y + h, 1);
  DrawString(text, x, y, right, y + h, int(font_size), 0, GetPaletteAdrByColorIndex(colour),
             GetPaletteAdrByColorIndex(BRUSH_COLOUR));
}

static void ShowSize(WSHDR* text, void* canvas, unsigned int bytes, int x, int y, int colour) {
  if (bytes < 1024)
    wsprintf(text, "%u b", bytes);
  else
    wsprintf(text, "%u Kb", bytes / 1024);
  DrawStr(text, canvas, x, y, colour);
}

static void ShowCost(WSHDR* text, void* canvas, unsigned int cost, int x, int y, int colour) {
  wsprintf(text, "%u.%02u %t", cost / 100, cost % 100, cena_edin);
  DrawStr(text, canvas, x, y, colour);
}

static void ShowFigures(void* canvas, unsigned int bytes, unsigned int cost, int x, int y, int colour) {
  ShowSize(ws, canvas, bytes, x, y, colour);
  ShowCost(ws, canvas, cost, x, y + GetFontYSIZE(int(font_size)), colour);
}

static void Draw(void* canvas) {
  if (show != SHOW_LAST_SESSION)
    ShowFigures(canvas, static_cast<unsigned int>(*trickle), dolg, int(coordX_all), int(coordY_all), int(color_all));
  if (show != SHOW_GENERAL)
    ShowFigures(canvas, trickle_ses, dolg_ses, int(coordX_old), int(coordY_old), int(color_old));
}

static int MyIDLECSM_onMessage(CSM_RAM* data, GBS_MSG* msg) {
  int result;
  if (MsgId(msg) == MSG_TRICKLE_REFRESH) {
    Refresh();
    result = 0;
  } else {
    if (MsgId(msg) == MSG_RECONFIGURE_REQ) {
      InitConfig();
      StartIdleRefresh(MSG_TRICKLE_REFRESH, FIRST_PERIOD, PERIOD);
    }
    result = old_icsm_onMessage(data, msg);
  }
  if (!IsScreenSaver() && IsGPRSEnabled())
    if (void* canvas = IdleCanvas(data)) Draw(canvas);
  return result;
}

static void MyIDLECSM_onClose(CSM_RAM* data) {
  FreeWS(ws);
  StopIdleRefresh();
  LeaveIdleHook(data);
}

int main(const char*, const char*) {
  InitConfig();
  ws = AllocWS(WS_CAPACITY);
  if (!ws) {
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    return 0;
  }
  trickle = GetGPRSTrafficPointer();
  InstallIdleHook(MyIDLECSM_onMessage, MyIDLECSM_onClose);
  StartIdleRefresh(MSG_TRICKLE_REFRESH, FIRST_PERIOD, PERIOD);
  return 0;
}
