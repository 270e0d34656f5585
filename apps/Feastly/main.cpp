// Feastly: the daemon "Feastly 0.52". It reads both files at start, again when the date has
// changed, on a settings update and, with "Realtime loading file", at every drawing; it draws
// after every message while the idle screen is on top.
#include "feastly.h"

#define MSG_TOGGLE 2732  // shows or hides the text
#define FONT 7
#define PEN_COLOUR 0
#define NAMES_WS 104
#define REMINDERS_WS 124
#define ALL_WS 233
// DayList writes at most five bytes of each date array: indices 0 to MAX_NEXT_DAYS + 1.
#define DATES_SIZE 30
// Only byte 1 of each day buffer is read or written.
#define DAY_SIZE 10

static WSHDR* ws_jmeno;
static WSHDR* ws_poznamka;
static WSHDR* ws_vsechno;
// 1 lets Redraw draw; MSG_TOGGLE flips it and a settings reload sets it back to 1.
static int showAll = 1;

static void SetCodePage(void) { LNG_chngr = cfgLngCodePage == CODE_PAGE_CZ_SK ? 128 : 0; }

// Reminders come first after "-", names follow on a new line after "  *"; a lone space is drawn
// when neither is shown.
static void vypis_vse(void) {
  ascii2ws(ws_jmeno, dnesni_jmeno);
  ascii2ws(ws_poznamka, dnesni_poznamka);
  bool names = *dnesni_jmeno && shwName;
  bool reminders = *dnesni_poznamka && shwRmnd;
  if (names && reminders)
    wsprintf(ws_vsechno, "-%w\n  *%w", ws_poznamka, ws_jmeno);
  else if (reminders)
    wsprintf(ws_vsechno, "-%w ", ws_poznamka);
  else if (names)
    wsprintf(ws_vsechno, "%w ", ws_jmeno);
  else
    wsprintf(ws_vsechno, "%s", " ");
}

static void ReadBoth(void) {
  if (shwName) nacti_jmena();
  if (shwRmnd) nacti_rmnd();
}

static bool Visible(void) {
  switch (cfgShowIn) {
    case SHOW_LOCKED:
      return !IsUnlocked();
    case SHOW_UNLOCKED:
      return IsUnlocked();
    default:
      return true;
  }
}

static void Redraw(CSM_RAM* idle) {
  TDate date;
  TTime time;
  GetDateTime(&date, &time);
  // Draws only when "Show In ..." allows the lock state, the idle GUI is on top, the text is not
  // toggled off and a top GUI exists.
  if (!Visible() || !IsGuiOnTop(reinterpret_cast<MAIN_CSM*>(idle)->gui_id) || showAll != 1 || !GetTopGUI()) return;
  // Realtime loading re-reads the settings and both files on every drawing.
  if (rlLoad) {
    InitConfig();
    SetCodePage();
    ReadBoth();
  }
  // After midnight the files are read again before the colour is chosen.
  if (load_den[1] != date.day || load_mesic[1] != date.month) ReadBoth();
  int colour = int(cfgName);
  // A reminder found for any shown day picks cfgRmnd, e.g. colour 2 instead of 1 with the
  // defaults.
  if (shwRmnd && rmnd_den[1] == date.day && rmnd_mesic[1] == date.month) colour = int(cfgRmnd);
  vypis_vse();
  int x = int(cfgXosa), y = int(cfgYosa);
  // Right and bottom edges are X-pos + Width and Y-pos + Height, e.g. 5 + 125 = 130 with the
  // defaults.
  DrawString(ws_vsechno, x, y, x + int(cfgWdth), y + int(cfgHght), FONT, TEXT_OUTLINE,
             GetPaletteAdrByColorIndex(PEN_COLOUR), GetPaletteAdrByColorIndex(colour));
}

// Returns 1 for every message; a settings reload re-reads both files whatever the show settings,
// then the idle CSM is redrawn.
static int MyCSM_onMessage(CSM_RAM*, GBS_MSG* msg) {
  if (ReloadConfigOnRequest(msg)) {
    SetCodePage();
    nacti_jmena();
    nacti_rmnd();
    showAll = 1;
    ShowConfigUpdated();
  }
  if (MsgId(msg) == MSG_TOGGLE) showAll = !showAll;
  if (CSM_RAM* idle = FindCSMbyID(CSM_root()->idle_id)) Redraw(idle);
  return 1;
}

// The byte buffers, allocated at start.
struct Buffer {
  char** var;
  int size;
};
// Allocate and FreeAll both walk this table, so an entry added here is allocated, zeroed and
// freed.
static const Buffer buffers[] = {
    {&next_den, DATES_SIZE}, {&next_mesic, DATES_SIZE}, {&dnesni_jmeno, NAMES_SIZE},
    {&dnesni_poznamka, REMINDERS_SIZE}, {&load_den, DAY_SIZE}, {&load_mesic, DAY_SIZE},
    {&rmnd_den, DAY_SIZE}, {&rmnd_mesic, DAY_SIZE},
};

static void FreeAll(void) {
  if (ws_jmeno) FreeWS(ws_jmeno);
  if (ws_poznamka) FreeWS(ws_poznamka);
  if (ws_vsechno) FreeWS(ws_vsechno);
  ws_jmeno = ws_poznamka = ws_vsechno = nullptr;
  for (const Buffer& b : buffers) {
    if (*b.var) mfree(*b.var);
    *b.var = nullptr;
  }
}

static void handler2(CSM_RAM*) { FreeAll(); }

const APP_DESC app = {
    .name = "Feastly 0.52",
    .canvas = CANVAS_FIXED,
    .message = MyCSM_onMessage,
    .csm_close = handler2,
};

static bool Allocate(void) {
  ws_jmeno = AllocWS(NAMES_WS);
  ws_poznamka = AllocWS(REMINDERS_WS);
  ws_vsechno = AllocWS(ALL_WS);
  bool ok = ws_jmeno && ws_poznamka && ws_vsechno;
  for (const Buffer& b : buffers) {
    *b.var = static_cast<char*>(malloc(size_t(b.size)));
    if (*b.var)
      zeromem(*b.var, b.size);
    else
      ok = false;
  }
  return ok;
}

int main(const char*, const char*) {
  InitConfig();
  SetCodePage();
  // On failure, what was obtained is freed and unloading is queued.
  if (!Allocate()) {
    FreeAll();
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    return 0;
  }
  nacti_jmena();
  nacti_rmnd();
  StartDaemon();
  return 0;
}
