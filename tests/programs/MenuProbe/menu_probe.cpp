// A program whose screen is a firmware menu, for the phone's tests of menus and boxes. It records
// what the menu tells it in `seen` (read by the tests), and acts on the keys it gets:
//   left soft ("Select", code 0x18), green (rewritten to 0x18)   closes the menu (result 1)
//   centre (the confirm picture, code 0x3D)                        a second menu over this one
//   '2'   a yes/no question over the menu; its answer goes to `seen`
//   '3'   the count drops to 2 (below a cursor further down)
//   '4'   the menu closes itself with GeneralFunc_flag1
//   '5'   "Exit?" asked with ShowDialog_Error: acceptance closes the menu from the procedure
//   '6'   an error box (ShowDialog_Error without a procedure); '7' the same with ErrorBox
//   '8'   the cursor to the second item (SetCursorToMenuItem, RefreshGUI; result 0)
//   '9'   unloads with its CSM and menu still open (a program's fault the phone must survive);
//   '0'   the same with an error box over the menu
//   others   the menu's own handling (up, down, right soft, red)
// Events in `seen`: 1000 + hook command of the first menu, 2000 + that of the second, 3000 +
// the key code each key handler got, 4000 + an answer.
// Started on "daemon" it has no screen: a CSM beneath the idle screen and a keyboard hook that
// opens the same menu on '*' (where no CSM's handler runs); the inter-program message ends it.
#include "frame/frame.h"

extern "C" {
__attribute__((visibility("default"))) int seen[64];
__attribute__((visibility("default"))) int seen_count;
__attribute__((visibility("default"))) int user_data;  // the first menu's user pointer
}

static void note(int event) {
  if (seen_count < 64) seen[seen_count++] = event;
}

// Language-pack numbers of the phone's own texts.
enum { kLgpBack = 3, kLgpOptions = 7 };

static const int kHeaderIcons[] = {0x1A2, 0};
static HEADER_DESC header = {{0, 0, 131, 17}, kHeaderIcons, 0, LGP_NULL};
static HEADER_DESC second_header = {{0, 0, 131, 17}, nullptr, kLgpOptions, LGP_NULL};
static SOFTKEY_DESC kSoftKeys[] = {
    {0x18, 0, 0},  // "Select", set at start (addresses are not constants here)
    {0x01, 0, kLgpBack},  // by the language pack's number
    {0x3D, 0, (int32_t)LGP_CONFIRM_PICTURE},
};
static const SOFTKEYSTAB kSoftKeyTable = {kSoftKeys, 3};
static const int kSoftKeyIndexes[] = {0, 1, 2};

// "Пункт" (item) in code page 1251, for a label that is not Latin.
static const char kLabels[][16] = {"First", "Second", "\xCF\xF3\xED\xEA\xF2 3", "Fourth", "Fifth"};
static const int kItemIcons[] = {0x1A2, 1900, 0};

static void item_handler(void* gui, int item) {
  void* it = AllocMenuItem(gui);
  WSHDR* ws = AllocMenuWS(gui, 20);
  wsprintf(ws, "%t", item < 5 ? kLabels[item] : "past the end");
  SetMenuItemIconArray(gui, it, kItemIcons);
  SetMenuItemText(gui, it, ws, item);
  SetMenuItemIcon(gui, item, item % 2);
}

static int menu_id;

static void answered(int answer) { note(4000 + answer); }
static void exit_answered(int answer) {
  note(4000 + answer);
  if (answer == 0) GeneralFunc_flag1(menu_id, 1);
}

static int menu_key(void* gui, GUI_MSG* msg);
static void menu_hook(void*, int cmd) { note(1000 + cmd); }
static void second_hook(void*, int cmd) { note(2000 + cmd); }
static int second_key(void*, GUI_MSG* msg) {
  note(3000 + msg->keys);
  return 0;
}

static const MENU_DESC kMenu = {8, menu_key, menu_hook, kSoftKeyIndexes, &kSoftKeyTable, 0x10, item_handler,
                                nullptr, nullptr, 0};
static const MENU_DESC kSecond = {8, second_key, second_hook, kSoftKeyIndexes, &kSoftKeyTable, 0x10,
                                  item_handler, nullptr, nullptr, 0};

static int menu_key(void* gui, GUI_MSG* msg) {
  note(3000 + msg->keys);
  if (msg->keys == GREEN_BUTTON) msg->keys = 0x18;  // the call key chooses, as Select does
  if (MsgId(msg->gbsmsg) != KEY_DOWN) return 0;
  switch (msg->keys) {
    case 0x18: return 1;
    case 0x3D:
      second_header.rc = header.rc;
      CreateMenu(0, 0, &kSecond, &second_header, 0, 3, nullptr, 0);
      return -1;
    case '2':
      ShowDialog_YesNo(1, "Sure?", answered);
      return -1;
    case '3':
      Menu_SetItemCountDyn(gui, 2);
      return -1;
    case '4':
      GeneralFunc_flag1(menu_id, 1);
      return 0;
    case '5':
      ShowDialog_Error(1, "Exit?", exit_answered);
      return -1;
    case '6':
      ShowDialog_Error(1, "Broken!", nullptr);
      return -1;
    case '7':
      ErrorBox(1, "Broken too!");
      return -1;
    case '8':
      SetCursorToMenuItem(gui, 1);
      RefreshGUI();
      return 0;
    case '0':
      ShowDialog_Error(1, "Broken!", nullptr);
      [[fallthrough]];
    case '9':
      SUBPROC(reinterpret_cast<void*>(ElfKiller));
      return -1;
    default: return 0;
  }
}

static int screen_create(void) {
  header.rc.x2 = int16_t(ScreenW() - 1);
  header.rc.y2 = int16_t(HeaderH() - 1);
  header.lgp_id = (int32_t)(intptr_t) "Probe menu";
  kSoftKeys[0].lgp_id = (int32_t)(intptr_t) "Select";
  menu_id = CreateMenu(0, 0, &kMenu, &header, 3, 5, &user_data, 0);
  return menu_id;
}

static int hook_installed;

// Only '*' pressed while no menu of this program is open; every other key goes on.
static int key_hook(int key, int msg) {
  if (key != '*' || msg != KEY_DOWN || FindGUIbyId(menu_id, nullptr)) return KEYHOOK_NEXT;
  screen_create();
  return KEYHOOK_BREAK;
}

static int daemon_message(CSM_RAM* csm, GBS_MSG* msg) {
  if (hook_installed && MsgId(msg) == MSG_IPC) csm->state = CSM_STATE_CLOSE;
  return 1;
}

static void daemon_close(CSM_RAM*) {
  if (hook_installed) RemoveKeybMsgHook(key_hook);
}

const APP_DESC app = {
    .name = "MenuProbe",
    .screen_create = screen_create,
    .message = daemon_message,
    .csm_close = daemon_close,
};

int main(const char*, const char* fname) {
  if (fname && strcmp(fname, "daemon") == 0) {
    hook_installed = AddKeybMsgHook(key_hook);
    StartDaemon();
    return 0;
  }
  StartScreenApp();
  return 0;
}
