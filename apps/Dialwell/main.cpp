// Dialwell: start, the daemon's message handler, the vibration when a call is connected, and
// the clean-up.
#include "dialwell.h"

#define TICKS_PER_SECOND 216

static GBSTMR vibra_tmr;

static void vibra_tmr_proc(GBSTMR*) { SetVibration(0); }

static int MyCSM_onMessage(CSM_RAM*, GBS_MSG* msg) {
  int taken = 0;
  BalanceOnMessage(msg, &taken);
  if (taken) return 0;
  if (IS_DIAL && IdleGuiOnTop()) ResetDialler();  // the dialler has gone
  if (BalanceIsMyConfig(msg)) {
    ShowMSG(1, "Dialwell config updated!");
    BalanceReload();
  }
  if (MsgId(msg) == MSG_CALL_CONNECTED && MsgParam(msg) == 1 && !MsgData0(msg) && ENA_VIBRA) {
    call_flag = 1;
    SetVibration(int(vibraPower));
    GBS_StartTimerProc(&vibra_tmr, int(vibraDuration) * TICKS_PER_SECOND / 1000, vibra_tmr_proc);
  }
  if (IdleGuiOnTop()) DrawMSProgress();
  PatchDialler();
  return 1;
}

// Nothing of the daemon may run once it is gone: timers, the vibration, the patched dialler and
// an open menu or editor are all undone.
static void Dialwell_Destructor(CSM_RAM*) {
  BalanceClose();
  GBS_DelTimer(&vibra_tmr);
  SetVibration(0);
  CallChoiceClose();
  DiallerClose();
}

static void Dialwell_Free(void) {
  CallChoiceFree();
  DiallerFree();
}

const APP_DESC app = {
    .name = "DialwellCZ",
    .canvas = CANVAS_FIXED,
    .message = MyCSM_onMessage,
    .csm_close = Dialwell_Destructor,
    .unload = Dialwell_Free,
};

int main(const char*, const char*) {
  if (!CallChoiceStart() || !DiallerStart()) {
    Dialwell_Free();
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    return 0;
  }
  for (int slot = 0; slot < SLOTS; ++slot) slot_pics[slot] = GetPicNByUnicodeSymbol(slot_chars[slot]);
  BalanceStart();
  StartDaemon();
  return 0;
}
