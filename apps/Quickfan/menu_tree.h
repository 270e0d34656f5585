// The menu tree as Quickfan keeps it in memory: one record per menu file, one item per line.
// Plain records only, so that the tests can read a tree too.
#pragma once

#include <firmware/records.h>

// Item kinds.
#define ITEM_LABEL 0
#define ITEM_SUBMENU 1
#define ITEM_ROOTMENU 2
#define ITEM_SHORTCUT 3
#define ITEM_FILE 4
#define ITEM_FOLDER 5
#define ITEM_CALL 6
#define ITEM_KEYSEND 7

// Types of a call argument; 0 is an absent argument.
#define ARG_NONE 0
#define ARG_NUMBER 1
#define ARG_STRING 2
#define ARG_WSTRING 3
#define CALL_ARGS 4

// A CALL or ENTRY: the address and four argument words; strings are the record's.
struct CALL_REC {
  uint32_t addr;
  uint32_t args[CALL_ARGS];
  uint8_t types[CALL_ARGS];
};
FW_LAYOUT(CALL_REC, 24);
FW_OFFSET(CALL_REC, args, 4);
FW_OFFSET(CALL_REC, types, 20);

struct MENU;

struct MENU_ITEM {
  uint8_t type;  // ITEM_*
  uint8_t unused[3];
  WSHDR* label;
  int image;     // image handle: 0 none, below 0x10000 a built-in picture, else loaded
  void* data;    // FILE: WSHDR path; SHORTCUT, KEYSEND, FOLDER: text; SUBMENU: MENU; CALL: CALL_REC
  char* data2;   // FILE: the parameter, or null
};
FW_LAYOUT(MENU_ITEM, 20);
FW_OFFSET(MENU_ITEM, label, 4);
FW_OFFSET(MENU_ITEM, image, 8);
FW_OFFSET(MENU_ITEM, data, 12);
FW_OFFSET(MENU_ITEM, data2, 16);

struct MENU {
  MENU* parent;
  int16_t count;
  int16_t cursor;  // kept while the program runs
  MENU_ITEM items[1];  // count of them
};
FW_OFFSET(MENU, count, 4);
FW_OFFSET(MENU, cursor, 6);
FW_OFFSET(MENU, items, 8);

