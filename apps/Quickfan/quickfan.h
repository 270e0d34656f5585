// Quickfan, the start menu: a tree of menus read from text files, drawn over a picture of the
// idle screen when the open key is pressed there, whose items start files, folders, firmware
// functions and key sequences.
#pragma once

#include "frame/frame.h"
#include "menu_tree.h"

extern MENU* root;   // the top menu
extern MENU* cmenu;  // the menu on screen

// Theme images (handles as items' images).
extern int mainimg, top_img, btm_img, item_img, button_img, mcursor_img, scursor_img;
// Label colours, or null for none.
extern const char* font_pen;
extern const char* font_brush;
extern const char* sel_font_pen;
extern const char* sel_font_brush;

// --- text formats (textfile.cpp) -------------------------------------------------------------
#define MAX_FIELDS 15

// Hexadecimal of any length: a character that is no hex digit counts as 0; the value wraps.
unsigned int HexToInt(const char* s);
// Cuts the text into lines at runs of line breaks; the array of starts, or null for none.
char** ParseTextFile(char* text, int* count);
// Cuts a line into at most MAX_FIELDS fields at `sep`; 0 for an empty line or too many fields.
int ParseLine(char* line, char** fields, char sep);

// --- loading (menu_load.cpp) -----------------------------------------------------------------
// 0 with a tree (the fallback menu when the files give none), -1 when not even that was made.
int Menu_Load(void);
void Menu_Free(void);

// --- drawing (menu_draw.cpp) -------------------------------------------------------------------
extern int menu_shown;
extern int cshot_taken;  // the picture of the menu without highlight matches the menu shown
extern GBSTMR HackIt_tmr;
// cmenu = the top menu, shown.
void Menu_Show(void);
// Hidden; the picture of the menu goes.
void Menu_Hide(void);
// The picture of the screen the menu is drawn over (none when it cannot be made).
void TakeScreenshot(void);
void FreeScreenshot(void);
void RedrawAll(void);

// --- keys and actions (menu_keys.cpp) ------------------------------------------------------------
// The menu GUI's key method: 0 keeps the menu, 1 closes it.
int MenuKey(int msg, int key);
// Opens the menu over the screen shown now.
void CreateQuickfanCSM(void);

// --- key sequences (keysend.cpp) -----------------------------------------------------------------
// Plays the sequence (a copy of it) 130 ticks from now; a sequence still playing stops.
void StartKeySend(const char* sequence);
void StopKeySend(void);

// --- activation (activation.cpp) -----------------------------------------------------------------
// The open key: opens the menu (after the key's handling) and gives 1 to swallow the key.
int my_keyhook(int msg, int key);
// Installs the key procedure in the given "Key hook mode": 1 done, 0 not.
int AddKeyHook(int (*proc)(int msg, int key), int mode);
int RemoveKeyHook(void);
// The start-up's installation: when the hook cannot be installed, the message, the menu freed and
// the unload. 1 when installed.
int StartKeyHook(int mode);
// A start that cannot go on: the message (ShowMSG 2) after main has returned, then the unload.
void QuitWith(const char* text);
// Removes the key hook, frees the menu and unloads; stays, saying so, when another program's
// patch lies over Quickfan's.
void Terminate(void);
