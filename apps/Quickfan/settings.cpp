/*
 * Fills both settings blocks, the program's own first and then the menu's look from the folder
 * that block names, and turns the hex key texts into key codes.
 */
#include "settings.h"

#include "frame/image.h"
#include "quickfan.h"

DEFINE_CONFIG(quickfan_config, QUICKFAN_CONFIG);
DEFINE_CONFIG(coords_config, COORDS_CONFIG);
USE_CONFIG_FILE(quickfan_config, "Quickfan7");

int menu_open_key;
int menu_close_key;
int menu_reload_key;
int kill_key;

// The longest menu folder and "data\coords.bcfg".
#define COORDS_PATH_SIZE 160
static char coords_path[COORDS_PATH_SIZE];

void LoadSettings(void) {
  InitConfig();
  // Built from menu_app_path, so this must follow InitConfig.
  snprintf(coords_path, sizeof coords_path, "%sdata\\coords.bcfg", menu_app_path);
  LoadConfigData(&coords_config, sizeof coords_config, coords_path);
  // The default text "0C" gives 12.
  menu_open_key = int(HexToInt(menu_open_key_));
  menu_close_key = int(HexToInt(menu_close_key_));
  menu_reload_key = int(HexToInt(menu_reload_key_));
  kill_key = int(HexToInt(kill_key_));
  ImagePNGEnabled = enable_png;
}
