// Editgrab: the green key pressed on the unlocked idle screen opens the phone's call lists
// instead of the idle screen's own action. It splices its key handler into the idle GUI's
// definition record, once per idle GUI; no settings, never unloads.
#include "frame/idle_hook.h"

#define CALL_KEY GREEN_BUTTON

static IDLE_GUI_DESC ed_copy;  // the definition record with my_ed_onkey in it
static int (*old_ed_onkey)(GUI*, GUI_MSG*);
static GUI* spliced_gui;  // the idle GUI already spliced, and its id
static int spliced_gui_id;

const APP_DESC app = {
    .name = "Editgrab",
    .canvas = CANVAS_FIXED,
};

static int my_ed_onkey(GUI* gui, GUI_MSG* msg) {
  if (IsUnlocked() && MsgId(msg->gbsmsg) == KEY_DOWN && MsgKey(msg->gbsmsg) == CALL_KEY) {
    // Opened in this order, list 0 ends on top.
    ShowCallList(2, 0);
    ShowCallList(1, 0);
    ShowCallList(0, 0);
    return 0;
  }
  return old_ed_onkey(gui, msg);
}

// Each idle GUI is spliced once. Re-splicing whenever the record's handler is not ours would
// fight any other program splicing the same GUI: each would copy the other's record on every
// message and keep the other's handler as its old one, and a key would recurse for ever.
static void DoSplices(GUI* gui, int id) {
  if (gui == spliced_gui && id == spliced_gui_id) return;
  LockSched();
  memcpy(&ed_copy, gui->definition, sizeof ed_copy);
  if (ed_copy.onkey != my_ed_onkey) {
    old_ed_onkey = ed_copy.onkey;
    ed_copy.onkey = my_ed_onkey;
    gui->definition = &ed_copy;
    spliced_gui = gui;
    spliced_gui_id = id;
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

int main(const char*, const char*) {
  InstallIdleHook(MyIDLECSM_onMessage, nullptr);
  return 0;
}
