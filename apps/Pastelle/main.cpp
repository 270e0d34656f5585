// Pastelle: the text of "paste.tmo", which other programs write, in a box on the idle screen.
#include "frame/idle_hook.h"
#include "settings.h"

#define MSG_PASTE_REFRESH 0x3AC
#define FIRST_PERIOD TICKS_PER_SECOND
#define PASTE_CAPACITY 256

const APP_DESC app = {
    .name = "Pastelle",
    .canvas = CANVAS_FIXED,
};

// "Refresh time" is in tenths of a second.
static int Period(void) { return int(REFRESH * TICKS_PER_SECOND / 10); }

static int AlignAttr(void) {
  int align = cfgalign == ALIGN_LEFT ? TEXT_ALIGNLEFT : cfgalign == ALIGN_RIGHT ? TEXT_ALIGNRIGHT : TEXT_ALIGNMIDDLE;
  return align | TEXT_OUTLINE;
}

// The file is a wide string's body: a 16-bit length, then the characters. The length comes from
// another program: only what fits the string and was really read is taken.
static void Read_Paste(WSHDR* ws) {
  char path[160];
  snprintf(path, sizeof path, "%.127s\\paste.tmo", root_dir);
  unsigned int err;
  int f = fopen(path, A_ReadWrite, P_READ | P_WRITE, &err);
  if (f == -1) return;
  uint16_t n;
  if (fread(f, &n, sizeof n, &err) == sizeof n) {
    if (n > ws->maxlen) n = ws->maxlen;
    lseek(f, 0, 0, &err, &err);
    int units = fread(f, ws->wsbody, (n + 1) * 2, &err) / 2 - 1;
    ws->wsbody[0] = uint16_t(units < 0 ? 0 : units < n ? units : n);
  }
  fclose(f, &err);
}

// The text is drawn outlined over what is there; the box is not erased first (the idle screen
// repaints itself before every message reaches the hooks), so what other hooks drew beneath stays.
static void Draw(void) {
  WSHDR* ws = AllocWS(PASTE_CAPACITY);
  if (!ws) return;
  Read_Paste(ws);
  DrawString(ws, int(cfgx), int(cfgy), int(cfgx2), int(cfgy2), int(cfgfont), AlignAttr(),
             GetPaletteAdrByColorIndex(int(cfgcolor)), GetPaletteAdrByColorIndex(int(cfgbordercolor)));
  FreeWS(ws);
}

static int MyIDLECSM_onMessage(CSM_RAM* data, GBS_MSG* msg) {
  int result;
  if (MsgId(msg) == MSG_PASTE_REFRESH) {
    result = 0;
  } else {
    if (ReloadConfigOnRequest(msg)) SetIdleRefreshPeriod(Period());
    result = old_icsm_onMessage(data, msg);
  }
  if (IdleCanvas(data)) Draw();
  return result;
}

static void MyIDLECSM_onClose(CSM_RAM* data) {
  StopIdleRefresh();
  LeaveIdleHook(data);
}

int main(const char*, const char*) {
  InstallIdleHook(MyIDLECSM_onMessage, MyIDLECSM_onClose);
  InitConfig();
  StartIdleRefresh(MSG_PASTE_REFRESH, FIRST_PERIOD, Period());
  return 0;
}
