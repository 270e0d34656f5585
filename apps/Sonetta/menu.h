// The list engine shared by Sonetta's menus.
#pragma once

#include "sonetta.h"

extern uint8_t ShowCursor;
extern const char* ButtonsText;
extern int (*MenuOnKeySub)(int key);

void ClearMenu(void);
// With `heading` set the text becomes the heading; otherwise it is added as an item of `type`
// (-1 when the menu is full).
int AddMenuItem(const char* text, int type, int heading);
const char* MenuItem(int i);
int MenuItemType(int i);
// Shows the menu built since ClearMenu, with its soft-key line and key handler.
void ShowMenu(const char* buttons, int (*onkey)(int key));

void ShowFileBrowser(void);
