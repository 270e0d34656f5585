// Quickfan's two settings blocks: the program's own ("Quickfan7.bcfg" in ZBin\etc) and the
// appearance of the menu, kept in the menu folder as "data\coords.bcfg".
#pragma once

#include "frame/config.h"

#define QUICKFAN_CONFIG(CFG)                                                                   \
  CFG(CHOICE, enable_menu, "Enable StartMenu", 1, "No", "Yes")                                \
  CFG(STRING, menu_app_path, "StartMenu files path", 0, 127, "0:\\ZBin\\Quickfan\\")         \
  CFG(CHOICE, keybmsg_hook_mode, "Key hook mode", 0, "AddKeybHook()", "IdleGuiHook")          \
  CFG(STRING, menu_open_key_, "Menu open key code", 0, 3, "0C")                               \
  CFG(STRING, menu_close_key_, "Menu close key code", 0, 3, "0C")                             \
  CFG(STRING, menu_reload_key_, "Menu reload key code", 0, 3, "0B")                           \
  CFG(STRING, kill_key_, "Menu Kill key code", 0, 3, "2A")                                    \
  CFG(CHOICE, enable_numeration, "Numeration", 1, "No", "Yes")                                \
  CFG(CHOICE, enable_cursor, "Enable cursor", 1, "No", "Yes")                                 \
  CFG(STRING, folder_explorer_path, "Folder explorer elf path", 0, 127, "0:\\ZBin\\mc\\mc.elf") \
  CFG(CHOICE, enable_png, "PNG support(elfpack >=2.0 only)", 0, "Disable", "Enable")

#define COORDS_CONFIG(CFG)                                                    \
  CFG(STRING, mainimg_path, "Start BG image", 0, 63, "bg.gpf")               \
  CFG(STRING, top_img_path, "Item top image", 0, 63, "top.gpf")              \
  CFG(STRING, btm_img_path, "Item bottom image", 0, 63, "btm.gpf")           \
  CFG(STRING, item_img_path, "Item image", 0, 63, "item.gpf")                \
  CFG(STRING, button_img_path, "`Start` button image", 0, 63, "button.gpf")  \
  CFG(STRING, mcursor_img_path, "MMenu cursor image", 0, 63, "mcursor.gpf")  \
  CFG(STRING, scursor_img_path, "SubMenu cursor image", 0, 63, "scursor.gpf") \
  CFG(STRING, cfont_color, "Font color", 0, 8, "64000000")                   \
  CFG(STRING, cfont_border, "Font border", 0, 8, "64FFFFFF")                 \
  CFG(STRING, sel_cfont_color, "Sel. Font color", 0, 8, "6400FFFF")          \
  CFG(STRING, sel_cfont_border, "Sel. Font border", 0, 8, "64000000")        \
  CFG(UINT, x0, "X0", 0, 9999, 2)                                            \
  CFG(UINT, y0, "Y0", 0, 9999, 161)                                          \
  CFG(UINT, item_h, "item_h", 0, 9999, 16)                                   \
  CFG(UINT, item_xofs_main, "item_xofs_main", 0, 9999, 17)                   \
  CFG(UINT, item_xofs_sub, "item_xofs_sub", 0, 9999, 4)                      \
  CFG(UINT, item_yofs, "item_yofs", 0, 9999, 4)                              \
  CFG(UINT, text_xofs, "text_xofs", 0, 9999, 16)

DECLARE_CONFIG(quickfan_config, QUICKFAN_CONFIG)
DECLARE_CONFIG(coords_config, COORDS_CONFIG)

// Values of the choices.
#define KEYHOOK_MODE_CHAIN 0
#define KEYHOOK_MODE_IDLEGUI 1

// The key codes, read from the key texts each time the settings are loaded.
extern int menu_open_key;
extern int menu_close_key;
extern int menu_reload_key;
extern int kill_key;

// Loads both blocks (the first from disk 4, else disk 0; the second from the menu folder the
// first names) and derives the key codes and the PNG switch.
void LoadSettings(void);
