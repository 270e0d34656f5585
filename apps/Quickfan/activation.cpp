// How the open key is seen on the idle screen: through the firmware's keyboard hook chain (mode
// 0), or by splicing Quickfan's key handler into the idle GUI's definition record (mode 1, for
// phones without the chain). And the unload by the kill key.
#include "frame/idle_hook.h"
#include "quickfan.h"
#include "settings.h"

#define KHMODE_REMOVED 2

static int khmode = KHMODE_REMOVED;
static int (*khproc)(int msg, int key);

// --- mode 0: the hook chain --------------------------------------------------------------------

static int KeybMsgHook(int key, int msg) { return khproc(msg, key) ? KEYHOOK_BREAK : KEYHOOK_NEXT; }

static bool IsMissing(void* address_form) { return reinterpret_cast<intptr_t>(address_form) == -1; }

static int AddChainHook(void) {
  if (IsMissing(AddKeybMsgHook_adr()) || IsMissing(AddKeybMsgHook_end_adr()) ||
      IsMissing(RemoveKeybMsgHook_adr())) {
    ShowMSG(2, "AddKeybMsgHook functions not supported on your phone model.");
    return 0;
  }
  return AddKeybMsgHook_end(KeybMsgHook);
}

// --- mode 1: the idle CSM and the idle GUI's key handler -----------------------------------------

static GUI* hooked_gui;  // the spliced idle GUI and its id
static int hooked_gui_id;
static void* old_ed;     // its own definition record
static int (*old_ed_onkey)(GUI*, GUI_MSG*);
static IDLE_GUI_DESC ed_copy;  // the record with Quickfan's key handler

static int my_ed_onkey(GUI* gui, GUI_MSG* msg) {
  if (khproc(MsgId(msg->gbsmsg), MsgParam(msg->gbsmsg))) return 0;
  return old_ed_onkey(gui, msg);
}

static CSM_RAM* IdleCSM(void) { return FindCSMbyID(CSM_root()->idle_id); }

// The spliced GUI is still the idle screen's.
static bool HookedGuiIsIdle(void) {
  CSM_RAM* idle = IdleCSM();
  return hooked_gui && idle && reinterpret_cast<MAIN_CSM*>(idle)->gui_id == hooked_gui_id;
}

// ... and reads Quickfan's copy: no splice of another program lies over it.
static bool SpliceOnTop(void) { return HookedGuiIsIdle() && hooked_gui->definition == &ed_copy; }

static void UnDoSplices(void) {
  LockSched();
  if (SpliceOnTop()) hooked_gui->definition = old_ed;
  hooked_gui = nullptr;
  hooked_gui_id = 0;
  UnlockSched();
}

// Each idle GUI is spliced once: a splice laid over Quickfan's by another program later must stay
// where it is, or the two would keep copying each other's record.
static void DoSplices(GUI* gui, int id) {
  if (gui == hooked_gui && id == hooked_gui_id) return;
  UnDoSplices();
  LockSched();
  memcpy(&ed_copy, gui->definition, sizeof ed_copy);
  if (ed_copy.onkey != my_ed_onkey) {
    old_ed_onkey = ed_copy.onkey;
    ed_copy.onkey = my_ed_onkey;
    old_ed = gui->definition;
    hooked_gui = gui;
    hooked_gui_id = id;
    gui->definition = &ed_copy;
  }
  UnlockSched();
}

static int MyIDLECSM_onMessage(CSM_RAM* data, GBS_MSG* msg) {
  int result = old_icsm_onMessage(data, msg);
  int id = reinterpret_cast<MAIN_CSM*>(data)->gui_id;
  if (IsGuiOnTop(id))
    if (GUI* gui = GetTopGUI()) DoSplices(gui, id);
  return result;
}

// --- installing and removing ---------------------------------------------------------------------

int AddKeyHook(int (*proc)(int msg, int key), int mode) {
  khproc = proc;
  if (mode == KEYHOOK_MODE_CHAIN) {
    if (!AddChainHook()) return 0;
  } else if (mode == KEYHOOK_MODE_IDLEGUI) {
    InstallIdleHook(MyIDLECSM_onMessage, nullptr);
  } else {
    return 0;
  }
  khmode = mode;
  return 1;
}

// 1 when nothing of another program would call into Quickfan once it is gone.
static int CanRemoveKeyHook(void) {
  if (khmode != KEYHOOK_MODE_IDLEGUI) return 1;
  return IdleHookOnTop() && (!HookedGuiIsIdle() || SpliceOnTop());
}

int RemoveKeyHook(void) {
  if (khmode == KEYHOOK_MODE_CHAIN) RemoveKeybMsgHook(KeybMsgHook);
  if (khmode == KEYHOOK_MODE_IDLEGUI) {
    UnDoSplices();
    RemoveIdleHook();
  }
  khmode = KHMODE_REMOVED;
  return 0;
}

static void ShowMessage(const char* text) { ShowMSG(2, text); }

void QuitWith(const char* text) {
  SUBPROC(reinterpret_cast<void*>(ShowMessage), text);
  SUBPROC(reinterpret_cast<void*>(ElfKiller));
}

int StartKeyHook(int mode) {
  if (AddKeyHook(my_keyhook, mode)) return 1;
  Menu_Free();
  QuitWith("StartMenu: \xCD\xE5 \xEC\xEE\xE3\xF3  \xE7\xE0\xF0\xE5\xE3\xE8\xF1\xF2\xF0\xE8\xF0\xEE\xE2\xE0\xF2\xFC "
           "\xEE\xE1\xF0\xE0\xE1\xEE\xF2\xF7\xE8\xEA!!!");
  return 0;
}

// --- the open key ------------------------------------------------------------------------------

int my_keyhook(int msg, int key) {
  if (!IsUnlocked() || menu_shown) return 0;
  CSM_RAM* idle = IdleCSM();
  if (!idle || !IsGuiOnTop(reinterpret_cast<MAIN_CSM*>(idle)->gui_id)) return 0;
  if (msg != KEY_DOWN || (key & 0xFF) != menu_open_key) return 0;
  SUBPROC(reinterpret_cast<void*>(CreateQuickfanCSM));
  return 1;
}

void Terminate(void) {
  if (!CanRemoveKeyHook()) {
    ShowMSG(2, "Quickfan stays loaded: a program started after it hooks the idle screen over its hook");
    return;
  }
  RemoveKeyHook();
  StopKeySend();
  GBS_DelTimer(&HackIt_tmr);
  Menu_Free();
  SUBPROC(reinterpret_cast<void*>(ElfKiller));
}
