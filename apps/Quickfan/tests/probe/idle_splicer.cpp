// A test program that splices its own key handler into the idle GUI as the call-list key does:
// on the first idle message that finds the idle screen on top it copies the GUI's definition
// record, keeps the record's key handler and puts its own, once per GUI. Its handler takes the
// green key ("SPLICER 11") and passes every other key on. It stays until the phone is off.
#include "frame/idle_hook.h"

static GUI* spliced;
static IDLE_GUI_DESC copy;
static int (*old_onkey)(GUI*, GUI_MSG*);

const APP_DESC app = {.name = "IdleSplicer"};

static int my_onkey(GUI* gui, GUI_MSG* msg) {
  if (MsgId(msg->gbsmsg) == KEY_DOWN && MsgKey(msg->gbsmsg) == GREEN_BUTTON) {
    ShowMSG(1, "SPLICER 11");
    return 0;
  }
  return old_onkey(gui, msg);
}

static int MyIDLECSM_onMessage(CSM_RAM* data, GBS_MSG* msg) {
  int result = old_icsm_onMessage(data, msg);
  int id = reinterpret_cast<MAIN_CSM*>(data)->gui_id;
  GUI* gui = IsGuiOnTop(id) ? GetTopGUI() : nullptr;
  if (gui && gui != spliced) {
    LockSched();
    memcpy(&copy, gui->definition, sizeof copy);
    old_onkey = copy.onkey;
    copy.onkey = my_onkey;
    gui->definition = &copy;
    spliced = gui;
    UnlockSched();
  }
  return result;
}

int main(const char*, const char*) {
  InstallIdleHook(MyIDLECSM_onMessage, nullptr);
  return 0;
}
