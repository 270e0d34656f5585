// The task list: a firmware menu in Taskolo's own CSM, listing the queue from the top down.
#include "settings.h"
#include "taskolo.h"

// TaskListMessage closes the list on the first of these messages and redraws it on the second,
// which do_CSMtoTop sends after a reorder.
#define MSG_CALL 111
#define MSG_CSMS_REORDERED 147
#define DAEMON_MARK 0xE008  // a formatting code of the firmware's text drawing, and its unit
#define DAEMON_MARK_UNIT 0x0002

#define SOFT_IDLE 24
#define SOFT_BACK 1
#define SOFT_CHOOSE 61
// The cursor opens on the second entry, the one just below the top of the queue.
#define FIRST_ITEM 1

// Nonzero only while the task list's CSM is open. ShowMenu sets it and TaskListClose clears it.
int my_csm_id;

static HEADER_DESC header = {{0, 0, 131, 17}, nullptr, 0, LGP_NULL};
static SOFTKEY_DESC soft_keys[] = {
    {SOFT_IDLE, 0, 0},
    {SOFT_BACK, 0, 0},
    {SOFT_CHOOSE, 0, int32_t(LGP_CONFIRM_PICTURE)},
};
static const SOFTKEYSTAB soft_key_table = {soft_keys, 3};
static const int soft_key_indexes[] = {0, 1, 2};

static void mm_menu_iconhndl(void* menu, int index);
static int mm_menu_onkey(void* menu, GUI_MSG* msg);
static void mm_menu_ghook(void* menu, int cmd);

static const MENU_DESC task_menu = {8,    mm_menu_onkey, mm_menu_ghook, soft_key_indexes, &soft_key_table, 0x10,
                                    mm_menu_iconhndl, nullptr, nullptr, 0};

// Daemon entries get two characters inserted at position 1: the mark, then its unit. The +2 in the
// allocation leaves room for them.
static void mm_menu_iconhndl(void* menu, int index) {
  void* item = AllocMenuItem(menu);
  NAMELIST* node = get_nlitem(index);
  WSHDR* ws;
  if (!node) {
    ws = AllocMenuWS(menu, 10);
    wsprintf(ws, "%t", "error!!!");
  } else if (!node->name) {
    ws = AllocMenuWS(menu, 10);
    wsprintf(ws, "%t", "no name???");
  } else {
    ws = AllocMenuWS(menu, wstrlen(node->name) + 2);
    wstrcpy(ws, node->name);
    if (node->is_daemon) {
      wsInsertChar(ws, DAEMON_MARK_UNIT, 1);
      wsInsertChar(ws, DAEMON_MARK, 1);
    }
  }
  SetMenuItemText(menu, item, ws, index);
}

// "0" opens the bookmark menu over the list. Digits 1 to 9 run a bookmark: a set one returns 1 and
// the list closes, while an empty one returns -1 and the list stays.
static int mm_menu_onkey(void* menu, GUI_MSG* msg) {
  if (MsgId(msg->gbsmsg) != KEY_DOWN) return 0;
  int key = MsgKey(msg->gbsmsg);
  if (key == '0') {
    ShowBMmenu();
    return -1;
  }
  if (key >= '1' && key <= '9') return RunBM(key - '1') ? 1 : -1;
  NAMELIST* node = get_nlitem(GetCurMenuItem(menu));
  switch (key) {
    // The left soft key brings the idle screen forward; the right one only closes the list.
    case LEFT_SOFT: CSMtoTop(IdleCsmId(), -1); return 1;
    case RIGHT_SOFT: return 1;
    case ENTER_BUTTON:
      // A daemon cannot be brought forward: Enter on one only closes the list.
      if (node && !node->is_daemon) CSMtoTop(node->csm_id, -1);
      return 1;
    case '#':
      // Entries hold only ids, so the CSM is looked up first; the idle screen is never closed.
      // Returning 0 keeps the list open.
      if (node && node->csm_id != IdleCsmId() && FindCSMbyID(node->csm_id)) CloseCSM(node->csm_id);
      return 0;
    case '*':
      // The flag lives only in this module. Reloading the settings does not reset it, because main
      // copies SHOW_DAEMONS just once.
      show_daemons = !show_daemons;
      RefreshGUI();
      return 0;
    default: return 0;
  }
}

// Each focus rebuilds the list from the queue and clamps the cursor: with the cursor on item 5 and
// 3 entries left, it moves to item 2. Losing focus frees the list.
static void mm_menu_ghook(void* menu, int cmd) {
  if (cmd == MENU_HOOK_UNFOCUS) ClearNL();
  if (cmd != MENU_HOOK_FOCUS) return;
  DisableIDLETMR();
  int count = GetNumberOfDialogs();
  Menu_SetItemCountDyn(menu, count);
  if (count > 0 && GetCurMenuItem(menu) >= count) SetCursorToMenuItem(menu, count - 1);
}

// The list is built once, before the menu exists, to get its count. The header points at
// mmenu_hdr_txt, so it shows whichever count the last rebuild wrote.
static int CreateTaskMenu(void) {
  header.rc.x2 = int16_t(ScreenW() - 1);
  header.rc.y2 = int16_t(HeaderH() - 1);
  header.lgp_id = int32_t(reinterpret_cast<intptr_t>(mmenu_hdr_txt));
  soft_keys[0].lgp_id = int32_t(reinterpret_cast<intptr_t>("Idle"));
  soft_keys[1].lgp_id = int32_t(reinterpret_cast<intptr_t>("Back"));
  int count = GetNumberOfDialogs();
  return CreateMenu(0, 0, &task_menu, &header, FIRST_ITEM, count, nullptr, 0);
}

// The names file is read again each time the list's CSM is created, so edits show on the next
// opening.
static int TaskListCreate(CSM_RAM* csm) {
  csm->state = 0;
  csm->unk1 = 0;
  LoadNamesFile();
  return 1;
}

static int TaskListMessage(CSM_RAM* csm, GBS_MSG* msg) {
  if (MsgId(msg) == MSG_CALL) csm->state = CSM_STATE_CLOSE;
  if (MsgId(msg) == MSG_CSMS_REORDERED) RefreshGUI();
  return 1;
}

static void TaskListClose(CSM_RAM*) {
  ClearNL();
  my_csm_id = 0;
}

const APP_DESC app = {
    .name = TASKOLO_NAME,
    .screen_create = CreateTaskMenu,
    .csm_create = TaskListCreate,
    .message = TaskListMessage,
    .csm_close = TaskListClose,
    .resident = 1,
};

int TaskListIsOpen(void) { return my_csm_id != 0; }

// The settings are reloaded on every call, even when the list is already open.
void ShowMenu(void) {
  InitConfig();
  if (my_csm_id) return;
  StartScreenApp();
  my_csm_id = MAINCSM_ID;
}

void CloseTaskListUnlessOnTop(void) {
  CSM_RAM* top = TopCsm();
  if (my_csm_id && (!top || top->id != my_csm_id)) CloseCSM(my_csm_id);
}

int TaskListGuiId(void) { return MAINGUI_ID; }
