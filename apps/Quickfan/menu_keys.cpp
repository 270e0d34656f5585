// Keys of the open menu and what its items do. Carrying out an item other than a submenu closes
// the menu first; what the item starts comes after.
#include "quickfan.h"
#include "settings.h"

// Handles keys while the menu is shown and carries out its items. MenuKey keeps only key-down and
// long-press messages, acts on the reload and kill keys first, then passes other keys to
// Menu_OnKey, which moves through the tree by changing cmenu and the menu's cursor. ClickItem
// changes menus in place for submenus; any other item hides the menu before it starts, so MenuKey
// then returns 1 and the GUI closes. shortcut_message is static because ShowLater's text is read
// only after this call has returned.
#define MESSAGE_SIZE 160

static char shortcut_message[MESSAGE_SIZE];

static void ShowMessage(const char* text) { ShowMSG(2, text); }

// After the key handling has finished.
static void ShowLater(const char* text) { SUBPROC(reinterpret_cast<void*>(ShowMessage), text); }

static void xcall(const CALL_REC* call) {
  auto fn = reinterpret_cast<int (*)(uint32_t, uint32_t, uint32_t, uint32_t)>(uintptr_t(call->addr));
  fn(call->args[0], call->args[1], call->args[2], call->args[3]);
}

static void RunShortcut(const char* name) {
  if (reinterpret_cast<intptr_t>(GetFunctionPointer_adr()) == -1) {
    ShowMessage("GetFunctionPointer not supported on your phone. Use entry points instead of it");
    return;
  }
  if (void* fn = GetFunctionPointer(name)) {
    SUBPROC(fn);
    return;
  }
  snprintf(shortcut_message, sizeof shortcut_message, "Wrong shortcut: `%s`", name);
  ShowLater(shortcut_message);
}

static void OpenFolder(const char* folder) {
  WSHDR* explorer = AllocWS(int(strlen(folder_explorer_path)) + 8);
  if (!explorer) return;
  wsprintf(explorer, "%t", folder_explorer_path);
  ExecuteFile(explorer, nullptr, folder);
  FreeWS(explorer);
}

static void ClickItem(MENU_ITEM* item) {
  switch (item->type) {
    case ITEM_SUBMENU:
      cmenu = static_cast<MENU*>(item->data);
      // A zero cshot_taken makes RedrawAll do a full draw of the new menu rather than repaint the
      // old menu's picture.
      cshot_taken = 0;
      return;
    case ITEM_ROOTMENU:
      cmenu = root;
      cshot_taken = 0;
      return;
  }
  // This sets menu_shown to 0, which MenuKey turns into the 1 that closes the GUI.
  Menu_Hide();
  switch (item->type) {
    case ITEM_SHORTCUT:
      RunShortcut(static_cast<const char*>(item->data));
      break;
    case ITEM_FILE:
      ExecuteFile(static_cast<WSHDR*>(item->data), nullptr, item->data2);
      break;
    case ITEM_FOLDER:
      OpenFolder(static_cast<const char*>(item->data));
      break;
    case ITEM_CALL:
      SUBPROC(reinterpret_cast<void*>(xcall), item->data);
      break;
    case ITEM_KEYSEND:
      StartKeySend(static_cast<const char*>(item->data));
      break;
  }
}

// Without a tree (a reload that failed) only the close keys act.
static void Menu_OnKey(int key) {
  MENU* menu = cmenu;
  if (key == LEFT_BUTTON || key == menu_close_key) {
    if (menu && menu->parent) {
      cmenu = menu->parent;
      cshot_taken = 0;
    } else {
      Menu_Hide();
    }
    return;
  }
  if (!menu) return;
  int count = menu->count;
  if (key >= '1' && key <= '9') {
    // Digits pick items directly, even with the cursor off: '3' is index 2; a digit past count
    // does nothing.
    if (key - '1' < count) ClickItem(&menu->items[key - '1']);
  } else if (!enable_cursor) {
    return;
  } else if (key == UP_BUTTON || key == VOL_UP_BUTTON) {
    // This wraps round: with count 5 and cursor 0, (5 + 0 - 1) % 5 = 4, the bottom item. count is
    // at least 1, so there is no division by zero.
    menu->cursor = int16_t((count + menu->cursor - 1) % count);
  } else if (key == DOWN_BUTTON || key == VOL_DOWN_BUTTON) {
    menu->cursor = int16_t((menu->cursor + 1) % count);
  } else if (key == ENTER_BUTTON || key == RIGHT_BUTTON) {
    ClickItem(&menu->items[menu->cursor]);
  }
}

static void Reload(void) {
  Menu_Free();
  LoadSettings();
  if (Menu_Load() == 0)
    ShowLater("Start Menu \xEF\xE5\xF0\xE5\xE7\xE0\xE3\xF0\xF3\xE6\xE5\xED\x6F!");
  else
    ShowLater("\xCD\xE5 \xEC\xEE\xE3\xF3 \xEF\xE5\xF0\xE5\xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC Start Menu!");
}

int MenuKey(int msg, int key) {
  if (!menu_shown) return 1;
  if (msg != KEY_DOWN && msg != LONG_PRESS) return 0;
  if (key == menu_reload_key) {
    // Menu_Free hides the menu, so the 1 returned here closes the GUI whether or not the reload
    // worked.
    Reload();
    return 1;
  }
  if (key == kill_key) {
    Terminate();
    return 1;
  }
  Menu_OnKey(key);
  if (!menu_shown) return 1;
  RedrawAll();
  return 0;
}
