// The key-sequence player of KEYSEND items: the sequence's keys are posted to the interface task
// one step at a time, as if typed, after the menu has closed. The player keeps its own copy of
// the sequence, so a reload of the menu cannot pull it away.
#include "quickfan.h"

#define KEYSEND_DELAY 130  // after the menu closed
#define FIRST_STEP 39
#define STEP_TICKS 262     // a pause; a key takes 15 % of it
#define KEY_FACTOR 15
#define PAUSE_FACTOR 100

static char* keysend_timer_proc_s;  // the sequence waiting or playing
static const char* ssp;             // the next step
static GBSTMR timer, timer_;

// The key of a sequence character; 0 for none.
static int keytab(char c) {
  if (c >= '0' && c <= '9') return c;
  switch (c) {
    case '*':
    case '#':
      return c;
    case '!': return RED_BUTTON;
    case '@': return GREEN_BUTTON;
    case '+': return ENTER_BUTTON;
    case '[': return VOL_UP_BUTTON;
    case ']': return VOL_DOWN_BUTTON;
    case 'L': return LEFT_SOFT;
    case 'R': return RIGHT_SOFT;
    case '^': return UP_BUTTON;
    case 'V': return DOWN_BUTTON;
    case '<': return LEFT_BUTTON;
    case '>': return RIGHT_BUTTON;
    default: return 0;
  }
}

static void KeyDown(int key) { GBS_SendMessage(MMI_CEPID, KEY_DOWN, key); }
static void KeyUp(int key) { GBS_SendMessage(MMI_CEPID, KEY_UP, key); }

static void KeyPress(int key) {
  if (!key) return;
  KeyDown(key);
  KeyUp(key);
}

static void KeyLongPress(int key) {
  if (key) GBS_SendMessage(MMI_CEPID, LONG_PRESS, key);
}

static void Done(void) {
  mfree(keysend_timer_proc_s);
  keysend_timer_proc_s = nullptr;
  ssp = nullptr;
}

// One step: "~" and a character a long press, "P" a pause, " " nothing, any other character a
// press and release of its key.
static void kc(GBSTMR*) {
  int factor = KEY_FACTOR;
  char c = *ssp++;
  if (c == '~') {
    if (*ssp) KeyLongPress(keytab(*ssp++));
  } else if (c == 'P') {
    factor = PAUSE_FACTOR;
  } else if (c != ' ') {
    KeyPress(keytab(c));
  }
  if (*ssp)
    GBS_StartTimerProc(&timer_, STEP_TICKS * factor / 100, kc);
  else
    Done();
}

static void SendKeys(GBSTMR*) {
  ssp = keysend_timer_proc_s;
  if (*ssp)
    GBS_StartTimerProc(&timer_, FIRST_STEP, kc);
  else
    Done();
}

void StopKeySend(void) {
  GBS_DelTimer(&timer);
  GBS_DelTimer(&timer_);
  Done();
}

void StartKeySend(const char* sequence) {
  StopKeySend();
  keysend_timer_proc_s = static_cast<char*>(malloc(strlen(sequence) + 1));
  if (!keysend_timer_proc_s) return;
  strcpy(keysend_timer_proc_s, sequence);
  GBS_StartTimerProc(&timer, KEYSEND_DELAY, SendKeys);
}
