// Opening the task list from the keyboard hook chain: four activation styles, and key 99, which
// the firmware reports by message 439 instead of key messages.
#include "settings.h"
#include "taskolo.h"

// The parameter values that message 439 carries for key 99.
#define KEY99_HELD 1
#define KEY99_RELEASED 2

static int mode;        // after a long press of the activation key, or while "*" is held
static int mode_enter;  // "Enter Button": 0 idle, 1 after a long press, 2 replaying a press

// Clears both gesture states. main calls it before the hook is installed.
void ResetGestures(void) {
  mode = 0;
  mode_enter = 0;
}

static void Post(int msg, int key) { GBS_SendMessage(MMI_CEPID, msg, key); }

// Nothing opens while the keyboard is locked unless "Enable if keyboard locked" is Yes.
static int Allowed(void) { return IsUnlocked() || ENA_LOCK; }

static void Open(void) {
  if (Allowed()) ShowMenu();
}

static void HideAll(void) { CSMtoTop(IdleCsmId(), -1); }

// Every Enter press is swallowed and replayed. The first KEY_UP with state 0 posts a fresh
// KEY_DOWN and sets state 2; that KEY_DOWN posts a KEY_UP and passes on, and that KEY_UP resets to
// 0 and passes on. A long press instead opens the list and sets state 1, so its own release is
// eaten.
static int EnterButtonStyle(int key, int msg) {
  if (key != ENTER_BUTTON) return KEYHOOK_NEXT;
  // With the list open, Enter passes on to it, and the list closes if something else has come on
  // top.
  if (TaskListIsOpen()) {
    CloseTaskListUnlessOnTop();
    return KEYHOOK_NEXT;
  }
  switch (msg) {
    case KEY_DOWN:
      if (mode_enter == 2) {
        Post(KEY_UP, ENTER_BUTTON);
        return KEYHOOK_NEXT;
      }
      mode_enter = 0;
      return KEYHOOK_BREAK;
    case KEY_UP:
      if (mode_enter == 0) {
        mode_enter = 2;
        Post(KEY_DOWN, ENTER_BUTTON);
        return KEYHOOK_BREAK;
      }
      if (mode_enter == 2) {
        mode_enter = 0;
        return KEYHOOK_NEXT;
      }
      mode_enter = 0;
      return KEYHOOK_BREAK;
    case LONG_PRESS:
      mode_enter = 1;
      Open();
      mode = 0;
      return KEYHOOK_BREAK;
    default: return KEYHOOK_BREAK;
  }
}

// A "*" press sets the mode and any release clears it, so "#" opens the list only while "*" is
// still held.
static int StarHashStyle(int key, int msg) {
  if (TaskListIsOpen()) return KEYHOOK_NEXT;
  if (msg == KEY_UP) {
    mode = 0;
  } else if (msg == KEY_DOWN && key == '*') {
    mode = 1;
  } else if (msg == KEY_DOWN && key == '#' && mode == 1) {
    if (!Allowed()) {
      mode = 0;
      return KEYHOOK_NEXT;
    }
    ShowMenu();
    // Passed on, this "#" would reach the list just opened and close its highlighted entry.
    return KEYHOOK_BREAK;
  }
  return KEYHOOK_NEXT;
}

// Runs on the release after a long press. The Long press style always opens the list. Otherwise
// "Extra: on longpress" decides: launch the list, hide everything behind the idle screen, swallow
// the release, or pass it on.
static int ReleaseWithMode(int style) {
  int extra = ENA_LONG_PRESS;
  mode = 0;
  if (style == STYLE_LONG_PRESS || extra == LONG_LAUNCH) {
    Open();
    return KEYHOOK_BREAK;
  }
  if (extra == LONG_HIDE_ALL) {
    HideAll();
    return KEYHOOK_BREAK;
  }
  return extra == LONG_DO_NOTHING ? KEYHOOK_BREAK : KEYHOOK_NEXT;
}

// Both press styles react only to the configured activation key.
static int PressStyles(int key, int msg, int style) {
  if (key != int(ACTIVE_KEY)) return KEYHOOK_NEXT;
  if (TaskListIsOpen()) {
    CloseTaskListUnlessOnTop();
    // With the list open, the key's release reaches the list as an Enter key-down.
    if (msg == KEY_UP) Post(KEY_DOWN, ENTER_BUTTON);
    return KEYHOOK_BREAK;
  }
  switch (msg) {
    case KEY_DOWN:
      mode = 0;
      // The Short press style hides the key-down from the firmware. The Long press style lets it
      // through.
      return style == STYLE_SHORT_PRESS ? KEYHOOK_BREAK : KEYHOOK_NEXT;
    case LONG_PRESS:
      mode = 1;
      // The long press itself is swallowed only in the Long press style with "As in FW".
      return style == STYLE_LONG_PRESS && ENA_LONG_PRESS == LONG_AS_IN_FW ? KEYHOOK_BREAK : KEYHOOK_NEXT;
    case KEY_UP:
      if (mode == 1) return ReleaseWithMode(style);
      if (style == STYLE_SHORT_PRESS) {
        Open();
        return KEYHOOK_BREAK;
      }
      return KEYHOOK_NEXT;
    default: return KEYHOOK_NEXT;
  }
}

int my_keyhook(int key, int msg) {
  switch (ACTIVE_KEY_STYLE) {
    case STYLE_ENTER_BUTTON: return EnterButtonStyle(key, msg);
    case STYLE_STAR_HASH: return StarHashStyle(key, msg);
    default: return PressStyles(key, msg, ACTIVE_KEY_STYLE);
  }
}

// Works only for the two press styles with activation key 99. Held becomes LONG_PRESS and released
// becomes KEY_UP, each posted back as a key message. Any accepted message 439 returns 1.
int TranslateKey99(const GBS_MSG* msg) {
  if (MsgId(msg) != MSG_KEY99) return 0;
  if (ACTIVE_KEY_STYLE > STYLE_LONG_PRESS || ACTIVE_KEY != KEY_99) return 0;
  if (MsgParam(msg) == KEY99_HELD) Post(LONG_PRESS, KEY_99);
  if (MsgParam(msg) == KEY99_RELEASED) Post(KEY_UP, KEY_99);
  return 1;
}
