// The browser's list widget, folder walk and service scan.
#pragma once

#include "frame/frame.h"

#define MENU_ITEMS 128
#define CPATH_SIZE 1024
#define DRIVES 2  // the items of the drive list

struct MENU_ITEM {
  WSHDR* ws;         // label, allocated on first use and reused
  void (*fn)(void);  // action when chosen, may be empty
  int arg;
};
FW_LAYOUT(MENU_ITEM, 12);

extern MENU_ITEM menu[MENU_ITEMS];
extern uint8_t inum;
extern uint8_t icur;
extern uint8_t lmax;
extern char* cpath;
extern void (*CallBackFunc)(void);

void MenuCreate(void);
void MenuDestroy(void);
int AddItem(const char* text, int plain, int arg, void (*fn)(void));
void MenuOnRedraw(void);
int MenuOnKey(int key);

void ShowFileMenu(void);
void DirEnum(void);
void FolderUp(void);
void FileOnClick(void);
