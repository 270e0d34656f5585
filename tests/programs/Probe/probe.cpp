// A program for the phone's own tests; the file argument picks what it does.
#include "frame/frame.h"

static int mode;
#define MODE_SCREEN 0
#define MODE_DAEMON 1
#define MODE_LEAK 2
#define MODE_TIMER 3
#define MODE_LOCK 4
#define MODE_FILE 5
#define MODE_SWITCHER_LOCK 6
// "switcher-lock" holds the task switcher's lock while it is open (command 3 at the start, 4 at
// the close), as a program does while bringing another forward would disturb it.
// A file argument containing "args" shows both arguments and ends; "flash" calls into the phone's
// flash where no entry point is.

static GBSTMR timer;
static int ticks_seen;

static void on_timer(GBSTMR*) { ticks_seen++; }

static void gui_create(GUI*) {
  if (mode == MODE_LEAK) malloc(100);
  if (mode == MODE_TIMER) GBS_StartTimerProc(&timer, 1000, on_timer);
  if (mode == MODE_FILE) {
    unsigned int err;
    fopen("0:\\probe.txt", A_ReadWrite + A_Create + A_BIN, P_READ + P_WRITE, &err);
  }
}

#define SWITCHER_LOCK 3
#define SWITCHER_UNLOCK 4

// Taskolo reads the record when the message arrives: before the image goes, since the phone
// delivers waiting messages before it runs the unload.
static IPC_REQ gipc = {"Taskolo", "Probe", nullptr};

static void Switcher(int command) { GBS_SendMessage(MMI_CEPID, MSG_IPC, command, &gipc); }

static int csm_create(CSM_RAM*) {
  if (mode == MODE_SWITCHER_LOCK) Switcher(SWITCHER_LOCK);
  return 1;
}

static void csm_close(CSM_RAM*) {
  if (mode == MODE_SWITCHER_LOCK) Switcher(SWITCHER_UNLOCK);
}

static int key(GUI*, int key, int msg) { return msg == KEY_DOWN && key == RED_BUTTON; }

// A daemon ends on the inter-program message.
static int message(CSM_RAM* csm, GBS_MSG* msg) {
  if (mode == MODE_DAEMON && MsgId(msg) == MSG_IPC) csm->state = CSM_STATE_CLOSE;
  return 1;
}

const APP_DESC app = {
    .name = "Probe with a task-list name much longer than the firmware keeps: one hundred and thirty nine "
            "characters fit, and the rest of this text is cut off at that point......",
    .canvas = CANVAS_SCREEN,
    .csm_create = csm_create,
    .gui_create = gui_create,
    .key = key,
    .message = message,
    .csm_close = csm_close,
};

static bool is(const char* fname, const char* word) { return fname && strcmp(fname, word) == 0; }

int main(const char* exename, const char* fname) {
  if (fname && strstr(fname, "args")) {
    ShowMSG(1, exename);
    ShowMSG(1, fname);
    SUBPROC((void*)ElfKiller);
    return 0;
  }
  if (is(fname, "flash")) {
    // The phone's flash holds data here, not an entry point.
    reinterpret_cast<void (*)(void)>(0xA0F00004)();
    return 0;
  }
  mode = is(fname, "daemon") ? MODE_DAEMON
         : is(fname, "leak") ? MODE_LEAK
         : is(fname, "timer") ? MODE_TIMER
         : is(fname, "lock") ? MODE_LOCK
         : is(fname, "file") ? MODE_FILE
         : is(fname, "switcher-lock") ? MODE_SWITCHER_LOCK
                             : MODE_SCREEN;
  if (mode == MODE_LOCK) {
    LockSched();
    return 0;
  }
  if (mode == MODE_DAEMON)
    StartDaemon();
  else
    StartScreenApp();
  return 0;
}
