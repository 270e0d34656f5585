// The nine bookmarks: files started from the task list by the digit keys or from their menu.
#include "settings.h"
#include "taskolo.h"

#define BOOKMARKS 9
// The path buffer holds 150 characters but at most 128 are converted, which covers a bookmark file
// setting capped at 127 characters.
#define PATH_CAPACITY 150
#define PATH_MAX_CHARS 128
#define SOFT_CONFIG 24
#define SOFT_CLOSE 1
#define SOFT_RUN 61

// Index 0..8 is the bookmark number minus one, as the task list passes key - '1'. Any other index
// gives null, which the menu shows as "error".
const char* bm_name(int index) {
  static const char* const names[BOOKMARKS] = {BM1NAME, BM2NAME, BM3NAME, BM4NAME, BM5NAME,
                                               BM6NAME, BM7NAME, BM8NAME, BM9NAME};
  return index >= 0 && index < BOOKMARKS ? names[index] : nullptr;
}

const char* bm_file(int index) {
  static const char* const files[BOOKMARKS] = {BM1FILE, BM2FILE, BM3FILE, BM4FILE, BM5FILE,
                                               BM6FILE, BM7FILE, BM8FILE, BM9FILE};
  return index >= 0 && index < BOOKMARKS ? files[index] : nullptr;
}

// Converts the path to a wide string and hands it to the firmware launcher. If the allocation
// fails, nothing runs and nothing is reported.
static void ExecutePath(const char* path) {
  WSHDR* ws = AllocWS(PATH_CAPACITY);
  if (!ws) return;
  str_2ws(ws, path, PATH_MAX_CHARS);
  ExecuteFile(ws, nullptr, nullptr);
  FreeWS(ws);
}

// Returns 1 as soon as a non-empty file is configured, whether or not it can be launched: bookmark
// 9, whose file is missing, still closes the list. It returns 0 only for an empty setting or a bad
// index, and callers then keep their menu open.
int RunBM(int index) {
  const char* file = bm_file(index);
  if (!file || !file[0]) return 0;
  ExecutePath(file);
  return 1;
}

// ShowBMmenu resizes this rectangle to the screen width and header height each time, before the
// menu is created.
static HEADER_DESC header = {{0, 0, 131, 17}, nullptr, 0, LGP_NULL};
// ShowBMmenu fills in the labels of the first two keys. The middle key shows the confirm picture.
static SOFTKEY_DESC soft_keys[] = {
    {SOFT_CONFIG, 0, 0},
    {SOFT_CLOSE, 0, 0},
    {SOFT_RUN, 0, int32_t(LGP_CONFIRM_PICTURE)},
};
static const SOFTKEYSTAB soft_key_table = {soft_keys, 3};
static const int soft_key_indexes[] = {0, 1, 2};

static void CloseTaskList(void) { GeneralFunc_flag1(MAINGUI_ID, 1); }

// An item with an empty name reads "Empty"; its file may still be set.
static void bm_menu_iconhndl(void* menu, int index) {
  void* item = AllocMenuItem(menu);
  WSHDR* ws = AllocMenuWS(menu, 40);
  const char* name = bm_name(index);
  if (!name)
    wsprintf(ws, "%t", "error");
  else
    wsprintf(ws, "%t", name[0] ? name : "Empty");
  SetMenuItemText(menu, item, ws, index);
}

// Returning 1 ends with the task list closed, and -1 from a failed run leaves the bookmark menu
// up. In the test, an empty bookmark keeps "Bookmarks..." in front.
static int bm_menu_onkey(void* menu, GUI_MSG* msg) {
  if (MsgId(msg->gbsmsg) != KEY_DOWN) return 0;
  switch (msg->keys) {
    case SOFT_CONFIG:
      // With no known settings file, Config only closes the list.
      if (successed_config_filename) ExecutePath(successed_config_filename);
      CloseTaskList();
      return 1;
    case SOFT_RUN:
      if (!RunBM(GetCurMenuItem(menu))) return -1;
      CloseTaskList();
      return 1;
    default: return 0;
  }
}

static void bm_menu_ghook(void*, int cmd) {
  if (cmd == MENU_HOOK_FOCUS) DisableIDLETMR();
}

static const MENU_DESC bm_menu = {8,    bm_menu_onkey, bm_menu_ghook, soft_key_indexes, &soft_key_table, 0x10,
                                  bm_menu_iconhndl, nullptr, nullptr, 0};

// The labels are the addresses of literal strings, cast into the language-id fields. The menu
// always has nine items.
void ShowBMmenu(void) {
  header.rc.x2 = int16_t(ScreenW() - 1);
  header.rc.y2 = int16_t(HeaderH() - 1);
  header.lgp_id = int32_t(reinterpret_cast<intptr_t>("Bookmarks..."));
  soft_keys[0].lgp_id = int32_t(reinterpret_cast<intptr_t>("Config"));
  soft_keys[1].lgp_id = int32_t(reinterpret_cast<intptr_t>("Close"));
  CreateMenu(0, 0, &bm_menu, &header, 0, BOOKMARKS, nullptr, 0);
}
