// Orbix: the daemon, its reload timer and its life.
#include "orbix.h"

#define TICKS_PER_MINUTE 12960
#define FIRST_SCROLL 216

static GBSTMR mytmr;

static void TimerReloadProc(GBSTMR*);

static void StartReload(void) {
  // A period of 0 turns reloading off. Otherwise the period counts minutes, converted to timer
  // ticks.
  if (RCNFQ_PERIOD) GBS_StartTimerProc(&mytmr, int(RCNFQ_PERIOD) * TICKS_PER_MINUTE, TimerReloadProc);
}

static void TimerReloadProc(GBSTMR*) {
  ScanOrganizer();
  // Each reload re-arms the timer, so reloads repeat every period.
  StartReload();
}

static int MyCSM_onMessage(CSM_RAM*, GBS_MSG* msg) {
  const char* path = static_cast<const char*>(MsgData0(msg));
  // Only a reconfigure request for this program's own settings file reloads. The timer is stopped
  // first so that the new period replaces the old one.
  if (MsgId(msg) == MSG_RECONFIGURE_REQ && path && successed_config_filename &&
      ConfigPathEquals(path, successed_config_filename)) {
    if (IsTimerProc(&mytmr)) GBS_StopTimer(&mytmr);
    InitConfig();
    ScanOrganizer();
    StartReload();
    ShowConfigUpdated();
  }
  // After every message, including the ones that did not reload, the lines are redrawn if the idle
  // CSM exists and the daemon setting is on.
  if (CSM_RAM* idle = FindCSMbyID(CSM_root()->idle_id))
    if (ENA_START_DMN) RedrawScreen(idle);
  return 1;
}

static void FreeLines(void) {
  for (MS_LINE& line : ms_app) {
    if (line.date) FreeWS(line.date);
    if (line.text) FreeWS(line.text);
    line.date = line.text = nullptr;
  }
}

// Both timers stop before the lines go, so that no reload can write into freed strings.
static void maincsm_onclose(CSM_RAM*) {
  GBS_DelTimer(&mytmr);
  GBS_DelTimer(&tmr_scroll);
  FreeLines();
}

const APP_DESC app = {
    .name = "Orbix",
    .canvas = CANVAS_FIXED,
    .message = MyCSM_onMessage,
    .csm_close = maincsm_onclose,
};

int main(const char*, const char*) {
  bool ok = true;
  for (MS_LINE& line : ms_app) {
    line.date = AllocWS(APP_TEXT_SIZE);
    line.text = AllocWS(APP_TEXT_SIZE);
    // One failed allocation in any line fails the start, and every string allocated so far is
    // freed.
    ok = ok && line.date && line.text;
  }
  if (!ok) {
    FreeLines();
    // With no strings there is nothing to draw, so the program ends through ElfKiller.
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    return 0;
  }
  InitConfig();
  ScanOrganizer();
  StartDaemon();
  StartReload();
  // Scrolling starts only after the first scan has measured the text widths it depends on.
  GBS_StartTimerProc(&tmr_scroll, FIRST_SCROLL, scroll_timer_proc);
  return 0;
}
