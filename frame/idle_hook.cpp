/*
 * Patches the idle CSM by pointing it at a copy of its descriptor that carries the program's
 * message handler and optional close handler, keeping the old ones in globals for chaining and for
 * removal. A timer loop sends a refresh message to the interface task, and IdleCanvas finds where
 * to paint. LeaveIdleHook ends the program from inside the close handler.
 */
#include "idle_hook.h"

FAMILY_CSM_DESC icsmd;
const CSM_DESC* oldicsmd;
int (*old_icsm_onMessage)(CSM_RAM*, GBS_MSG*);
void (*old_icsm_onClose)(CSM_RAM*);
GBSTMR mytmr;

// The part of the descriptor that is copied: handlers, instance size and states, not the name.
#define IDLE_DESC_COPY offsetof(CSM_DESC, maincsm_name)
#define IDLE_DESC_COPY_NSG offsetof(CSM_DESC_NSG, maincsm_name)

static int refresh_msg;
static int refresh_period;

static CSM_RAM* IdleCSM(void) { return FindCSMbyID(CSM_root()->idle_id); }

void InstallIdleHook(int (*onmessage)(CSM_RAM*, GBS_MSG*), void (*onclose)(CSM_RAM*)) {
  // The scheduler stays locked so no message reaches the idle CSM while its descriptor is copied
  // and swapped.
  LockSched();
  CSM_RAM* idle = IdleCSM();
  oldicsmd = idle->constr;
  int nsg = IsNewSgold();
  // Copies handlers, size and states in this phone's layout; icsmd's name header is left as it is.
  memcpy(&icsmd, idle->constr, nsg ? IDLE_DESC_COPY_NSG : IDLE_DESC_COPY);
  // The message handler heads the descriptor in both layouts; the close handler does not.
  void (**close)(CSM_RAM*) = nsg ? &icsmd.nsg.onClose : &icsmd.sgold.onClose;
  old_icsm_onMessage = icsmd.nsg.onMessage;
  icsmd.nsg.onMessage = onmessage;
  if (onclose) {
    old_icsm_onClose = *close;
    *close = onclose;
  }
  idle->constr = &icsmd.sgold;
  UnlockSched();
}

int IdleHookOnTop(void) {
  CSM_RAM* idle = IdleCSM();
  return idle && idle->constr == &icsmd.sgold;
}

void RemoveIdleHook(void) {
  LockSched();
  // Restoring under a later hook would drop that hook's handlers, so only the top copy is undone.
  if (IdleHookOnTop()) IdleCSM()->constr = oldicsmd;
  UnlockSched();
}

void BypassIdleHook(void) {
  LockSched();
  icsmd.nsg.onMessage = old_icsm_onMessage;
  UnlockSched();
}

static void TimerProc(GBSTMR*) {
  GBS_SendMessage(MMI_CEPID, refresh_msg, 0, 0, 0);
  // Rearmed each round with refresh_period, so SetIdleRefreshPeriod takes effect from the next
  // round.
  GBS_StartTimerProc(&mytmr, refresh_period, TimerProc);
}

void SetIdleRefreshPeriod(int period) { refresh_period = period < 1 ? 1 : period; }

void StartIdleRefresh(int msg, int first, int period) {
  refresh_msg = msg;
  SetIdleRefreshPeriod(period);
  // Example: first 0 and period 0 give a first tick after 1, then one every tick.
  GBS_StartTimerProc(&mytmr, first < 1 ? 1 : first, TimerProc);
}

void StopIdleRefresh(void) { GBS_DelTimer(&mytmr); }

void* IdleCanvas(CSM_RAM* idle) {
  if (!IsGuiOnTop(reinterpret_cast<MAIN_CSM*>(idle)->gui_id)) return nullptr;
  GUI* top = GetTopGUI();
  if (!top) return nullptr;
  auto* drawing = static_cast<IDLE_DRAWING*>(GetDataOfItemByID(top, IDLE_DRAWING_ITEM));
  return drawing ? drawing->canvas : nullptr;
}

void LeaveIdleHook(CSM_RAM* idle) {
  // The firmware's killer routine gets the previous close handler and ELF_BEGIN, so the image is
  // released only after that handler ran.
  seqkill(idle, reinterpret_cast<void (*)(void*)>(old_icsm_onClose), ELF_BEGIN,
          reinterpret_cast<void (*)(void*, void (*)(void*), void*)>(SEQKILLER_ADR()));
}
