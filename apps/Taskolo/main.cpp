// Taskolo: installation, the idle-screen hook (commands from other programs, the call rule, key 99,
// reconfiguration) and the unload.
#include "frame/idle_hook.h"
#include "settings.h"
#include "taskolo.h"

#define MSG_CALL 111

#define CMD_SHOW_IDLE 1
#define CMD_SHOW_CSM 2
#define CMD_LOCK 3
#define CMD_UNLOCK 4

static int SHOW_LOCK;
static int callhide_mode;

static const char kCannotHook[] =
    "\xCD\xE5\xE2\xEE\xE7\xEC\xEE\xE6\xED\xEE \xE7\xE0\xF0\xE5\xE3\xE8\xF1\xF2\xF0\xE8\xF0\xEE\xE2\xE0\xF2\xFC "
    "\xEE\xE1\xF0\xE0\xE1\xEE\xF2\xF7\xE8\xEA!";
static const char kHello[] = "Taskolo3 \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED!";

static int CommandsAllowed(void) { return !TaskListIsOpen() && !IsCalling(); }

static void Command(const GBS_MSG* msg) {
  const auto* req = static_cast<const IPC_REQ*>(MsgData0(msg));
  if (!req || !req->name_to || strcmp(req->name_to, TASKOLO_NAME) != 0) return;
  switch (MsgParam(msg)) {
    case CMD_SHOW_IDLE:
      if (CommandsAllowed()) CSMtoTop(IdleCsmId(), -1);
      break;
    case CMD_SHOW_CSM: {
      if (!CommandsAllowed() || SHOW_LOCK) break;
      auto* idle = reinterpret_cast<MAIN_CSM*>(FindCSMbyID(IdleCsmId()));
      if (idle && TopCsm() == &idle->csm && !IsGuiOnTop(idle->gui_id)) break;
      CSMtoTop(int(reinterpret_cast<intptr_t>(req->data)), -1);
      break;
    }
    case CMD_LOCK: ++SHOW_LOCK; break;
    case CMD_UNLOCK:
      if (SHOW_LOCK > 0) --SHOW_LOCK;
      break;
    default: break;
  }
}

// While a call is shown, the idle screen comes up to just below the call screen, so that ending
// the call shows the idle screen rather than the program that was in front.
static void CallRule(CSM_RAM* data, const GBS_MSG* msg) {
  auto* idle = reinterpret_cast<IDLE_CSM*>(data);
  if (!idle->call_gui_id) callhide_mode = 0;
  if (MsgId(msg) == MSG_CALL) callhide_mode = 1;
  if (callhide_mode && IsGuiOnTop(idle->call_gui_id)) {
    CSM_RAM* top = TopCsm();
    CSMtoTop(IdleCsmId(), top ? top->id : -1);
    callhide_mode = 0;
  }
}

static int MyIDLECSM_onMessage(CSM_RAM* data, GBS_MSG* msg) {
  if (TranslateKey99(msg)) return 0;
  if (IsMyConfigRequest(msg)) {
    ShowConfigUpdated();
    InitConfig();
  }
  int result = old_icsm_onMessage(data, msg);
  if (MsgId(msg) == MSG_IPC) Command(msg);
  CallRule(data, msg);
  return result;
}

static void MyIDLECSM_onClose(CSM_RAM* data) {
  RemoveKeybMsgHook(my_keyhook);
  LeaveIdleHook(data);
}

// A hook service the phone lacks reads -1 in its address form; calling it would fault.
static int AddHook(void) {
  if (reinterpret_cast<intptr_t>(AddKeybMsgHook_end_adr()) == -1) return 0;
  return AddKeybMsgHook_end(my_keyhook);
}

int main(const char*, const char*) {
  ResetGestures();
  InitConfig();
  show_daemons = SHOW_DAEMONS;
  LockSched();
  if (!AddHook()) {
    ShowMSG(1, kCannotHook);
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    UnlockSched();
    return 0;
  }
  if (ENA_HELLO_MSG) ShowMSG(1, kHello);
  InstallIdleHook(MyIDLECSM_onMessage, MyIDLECSM_onClose);
  RememberUnderIdle();
  UnlockSched();
  return 0;
}
