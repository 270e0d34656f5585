// Chimeo: start, the daemon's CSM with its schedule, the key hook and the idle-screen icon.
#include "chimeo.h"
#include "frame/idle_hook.h"

#define CHECK_AFTER_ANNOUNCE 15720  // past the announced minute
#define CHECK_SECOND 216
#define CHECK_HALF_MINUTE 6480
#define ICON_NAME "Chimeo.png"

static GBSTMR UPDATE_TMR;
static int key_held;  // the announcing key is held: its repeated long presses start nothing

static int Minutes(const CFG_TIME_VALUE& t) { return t.hour * 60 + t.min; }

static void Check(GBSTMR*) {
  GetDateTime(&date, &CurTime);
  if (on_off == CHOICE_YES) {
    int now = CurTime.hour * 60 + CurTime.min;
    if (now <= Minutes(TimeTo) && now >= Minutes(TimeFrom) && CurTime.min == int(begin_minute) && !IsCalling()) {
      if (!(keypad_lock == CHOICE_YES && IsUnlocked()))
        SUBPROC(reinterpret_cast<void*>(SayTime), PLAY_PARAM);
      GBS_StartTimerProc(&UPDATE_TMR, CHECK_AFTER_ANNOUNCE, Check);
      return;
    }
  }
  GBS_StartTimerProc(&UPDATE_TMR, CurTime.min == 59 ? CHECK_SECOND : CHECK_HALF_MINUTE, Check);
}

static int my_keyhook(int key, int msg) {
  if (key != int(CALL_BUTTON)) return KEYHOOK_NEXT;
  if (msg != LONG_PRESS) {
    key_held = 0;
  } else if (!key_held && !IsUnlocked()) {
    key_held = 1;
    GetDateTime(&date, &CurTime);
    SayTime(PLAY_PARAM_BTN_CALL);
  }
  return KEYHOOK_NEXT;
}

// The icon beside the sounds, on the idle screen when it is what the user sees.
static void DrawIcon(void) {
  if (show_icon != CHOICE_YES) return;
  CSM_RAM* idle = FindCSMbyID(CSM_root()->idle_id);
  void* canvas = idle ? IdleCanvas(idle) : nullptr;
  if (!canvas) return;
  char path[sizeof folder_path + sizeof ICON_NAME];
  snprintf(path, sizeof path, "%s%s", folder_path, ICON_NAME);
  FSTATS stats;
  unsigned int err;
  if (GetFileStats(path, &stats, &err) == -1) return;
  int picture = int(reinterpret_cast<intptr_t>(path));
  int x = int(cfgX), y = int(cfgY);
  DrawCanvas(canvas, x, y, x + GetImgWidth(picture), y + GetImgHeight(picture), 1);
  DrawImg(x, y, picture);
}

static int chimeo_create(CSM_RAM*) {
  Check(nullptr);
  return 1;
}

static int chimeo_message(CSM_RAM*, GBS_MSG* msg) {
  if (MsgId(msg) == MSG_SOUND) OnSoundMessage(MsgParam(msg));
  if (ReloadConfigOnRequest(msg)) ShowConfigUpdated();
  DrawIcon();
  return 1;
}

static void chimeo_close(CSM_RAM*) {
  GBS_DelTimer(&UPDATE_TMR);
  StopVibra();
  RemoveKeybMsgHook(my_keyhook);
}

const APP_DESC app = {
    .name = "Chimeo",
    .canvas = CANVAS_FIXED,
    .csm_create = chimeo_create,
    .message = chimeo_message,
    .csm_close = chimeo_close,
};

int main(const char*, const char*) {
  InitConfig();
  LockSched();
  if (!AddKeybMsgHook_end(my_keyhook)) {
    ShowMSG(1, "Chimeo. \xCD\xE5\xE2\xEE\xE7\xEC\xEE\xE6\xED\xEE \xE7\xE0\xF0\xE5\xE3\xE8\xF1\xF2\xF0\xE8\xF0\xEE\xE2\xE0\xF2\xFC "
               "\xEE\xE1\xF0\xE0\xE1\xEE\xF2\xF7\xE8\xEA!");  // "... Невозможно зарегистрировать обработчик!"
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
  } else {
    StartDaemon();
    // No CSM (no memory): the program unloads, and its hook must not stay behind.
    if (!MAINCSM_ID) RemoveKeybMsgHook(my_keyhook);
  }
  UnlockSched();
  return 0;
}
