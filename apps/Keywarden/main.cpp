// Keywarden: new meanings for keys, in a keyboard hook at the front of the chain. The idle-screen
// hook only reloads the settings and unloads cleanly.
#include "frame/idle_hook.h"
#include "settings.h"

#define MUSIC_KEY 39
#define INTERNET_KEY 17
#define SIDE_KEY_UP 20
#define SIDE_KEY_DOWN 21
#define CMD_SHOW_IDLE 1

static int keymode;     // Padmode on
static int keymode2;    // the Padmode key was held long, until its release
static int media_mode;  // the music key started or drove the player by a long press

static const char kHello[] = "Keywarden \xF3\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED!";
static IPC_REQ gipc = {"Taskolo", "Keywarden", nullptr};

const APP_DESC app = {
    .name = "Keywarden",
};

static int IsIDLE(void) {
  auto* idle = reinterpret_cast<MAIN_CSM*>(FindCSMbyID(CSM_root()->idle_id));
  return idle && IsGuiOnTop(idle->gui_id);
}

// The task switcher brings the idle screen forward; without it nothing happens.
static void Idle(void) { GBS_SendMessage(MMI_CEPID, MSG_IPC, CMD_SHOW_IDLE, &gipc); }

static void Post(int msg, int key) { GBS_SendMessage(MMI_CEPID, msg, key); }

static void PostPressRelease(int key) {
  Post(KEY_DOWN, key);
  Post(KEY_UP, key);
}

static int IsMissing(void* address_form) { return reinterpret_cast<intptr_t>(address_form) == -1; }

// The player starts through a firmware entry found by name; a phone without it starts nothing.
static void RunPlayer(void) {
  if (IsMissing(GetFunctionPointer_adr())) return;
  if (void* entry = GetFunctionPointer("ELSE_MUSIC_PLAY")) SUBPROC(entry);
}

static void MusicLongPress(void) {
  if (IsIDLE()) {
    if (!media_mode) RunPlayer();
    media_mode = 1;
  } else {
    PostPressRelease(RIGHT_BUTTON);
  }
}

static void MusicKey(int msg) {
  if (msg == KEY_UP) {
    if (media_mode) {
      media_mode = 0;
      return;
    }
    if (!IsIDLE()) PostPressRelease(ENTER_BUTTON);
    MusicLongPress();
  } else if (msg == LONG_PRESS) {
    MusicLongPress();
  }
}

// The key Padmode gives a digit; 0 for none.
static int PadKey(int key) {
  switch (key) {
    case '8': return DOWN_BUTTON;
    case '2': return UP_BUTTON;
    case '4': return LEFT_BUTTON;
    case '6': return RIGHT_BUTTON;
    case '5': return ENTER_BUTTON;
    case '7': return ENA_PADMODE == PADMODE_SOFT_79 ? LEFT_SOFT : 0;
    case '9': return ENA_PADMODE == PADMODE_SOFT_79 ? RIGHT_SOFT : 0;
    case '1': return ENA_PADMODE == PADMODE_SOFT_13 ? LEFT_SOFT : 0;
    case '3': return ENA_PADMODE == PADMODE_SOFT_13 ? RIGHT_SOFT : 0;
    default: return 0;
  }
}

static int SideKey(int key) {
  if (SIDE_STYLE == SIDE_UP_DOWN) return key == SIDE_KEY_UP ? UP_BUTTON : key == SIDE_KEY_DOWN ? DOWN_BUTTON : 0;
  if (SIDE_STYLE == SIDE_LEFT_RIGHT)
    return key == SIDE_KEY_UP ? LEFT_BUTTON : key == SIDE_KEY_DOWN ? RIGHT_BUTTON : 0;
  return 0;
}

// The release of the Padmode key: after a long press it switches Padmode (or, when a long press
// may not switch it on, leaves it). Every release ends the long press.
static int PadmodeRelease(void) {
  int held_long = keymode2;
  keymode2 = 0;
  if (Padmode_KEY_LONG_PRESS && held_long) {
    if (++keymode == 2) {
      keymode = 0;
      ShowMSG(1, "Padmode Off!");
    } else {
      ShowMSG(1, "Padmode On!");
    }
    return KEYHOOK_BREAK;
  }
  if (held_long) keymode = 0;
  return KEYHOOK_NEXT;
}

static int my_keyhook(int code, int msg) {
  int key = code & 0xFF;
  if (key == MUSIC_KEY && ENA_MEDIAC) MusicKey(msg);
  int idle = IsIDLE();
  if (key == ENTER_BUTTON && msg == KEY_UP && idle && !IsNoJava()) {
    IdleMiddleKeyAction();
    return KEYHOOK_BREAK;
  }
  if (!idle)
    if (int to = SideKey(key)) {
      Post(msg, to);
      return KEYHOOK_BREAK;
    }
  if (ENA_PADMODE != PADMODE_OFF && key == int(Padmode_KEY)) {
    if (msg == KEY_UP) return PadmodeRelease();
    if (msg == LONG_PRESS) keymode2 = 1;
  }
  if (keymode == 1 && !idle)
    if (int to = PadKey(key)) {
      Post(msg, to);
      return KEYHOOK_BREAK;
    }
  if (key == INTERNET_KEY) {
    if (INET_BUT_MODE == BUTTON_HIDE_ALL) Idle();
    return INET_BUT_MODE == BUTTON_AS_IN_FW ? KEYHOOK_NEXT : KEYHOOK_BREAK;
  }
  if (key == RED_BUTTON && RED_BUT_MODE == BUTTON_HIDE_ALL && msg == LONG_PRESS) {
    Idle();
    return KEYHOOK_BREAK;
  }
  return KEYHOOK_NEXT;
}

static int MyIDLECSM_onMessage(CSM_RAM* data, GBS_MSG* msg) {
  if (IsMyConfigRequest(msg)) {
    ShowConfigUpdated();
    InitConfig();
  }
  return old_icsm_onMessage(data, msg);
}

static void MyIDLECSM_onClose(CSM_RAM* data) {
  RemoveKeybMsgHook(my_keyhook);
  LeaveIdleHook(data);
}

// Nothing of Keywarden works without its hook: with the service absent (its address form reads
// -1) or the chain full it leaves at once, as quietly as it would have installed.
static int AddHook(void) {
  if (IsMissing(AddKeybMsgHook_adr())) return 0;
  return AddKeybMsgHook(my_keyhook);
}

int main(const char*, const char*) {
  InitConfig();
  LockSched();
  keymode = keymode2 = media_mode = 0;
  if (!AddHook()) {
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    UnlockSched();
    return 0;
  }
  if (ENA_HELLO_MSG) ShowMSG(1, kHello);
  InstallIdleHook(MyIDLECSM_onMessage, MyIDLECSM_onClose);
  UnlockSched();
  return 0;
}
