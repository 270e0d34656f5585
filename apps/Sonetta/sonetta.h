// Sonetta: a WAV player with a playlist, a file browser and skins; it also writes the current
// track's name on the idle screen while it runs.
#pragma once

#include "frame/frame.h"
#include "settings.h"

#define PATH_SIZE 256          // a full path: 255 bytes and the zero
#define SHOWN_NAME_SIZE 64     // the name shown: 63 bytes and the zero
#define MAX_FILES 128          // playlist entries, each PATH_SIZE bytes in `files`
#define MAX_ITEMS 128          // menu items, each ITEM_SIZE bytes in `MenuItems`
#define ITEM_SIZE 256
#define HEADING_SIZE 64
#define PIC_COUNT 11
#define PIC_PATH_SIZE 80       // the skin folder (63) and the longest picture name
#define COUNTER_TICKS 221      // the seconds counter's period
#define NOT_LOADED "Not Loading Play File"

// --- the player (player.cpp) ---------------------------------------------------------------------
extern char* filename;
extern char* showfilename;
extern char* files;
extern uint8_t numfiles;
extern int16_t currentfile;
extern int handle;
extern int playing;
extern int Paused;
extern int statfn;
extern int imin, isec;
extern unsigned int time;
extern int Volume;
extern int vol_pos;
extern int rep;
extern uint8_t randomplay;
extern int my_gui_id;

char* PlaylistEntry(int i);
const char* ExtractFileName(const char* path);
void UpdateShowName(void);
void UpdateCSMnameOfTrack(void);
void playf(void);
void stopf(void);
// Deletes the seconds counter's timer.
void StopCounter(void);
void filenf(int direction, int repeat);
int keycontrol(int key);
void DrawPlayer(WSHDR* text);

// --- the skin (skin.cpp) -------------------------------------------------------------------------
enum {
  PIC_BG_MENU, PIC_BG, PIC_STOP, PIC_PLAY, PIC_VOL_FON, PIC_VOL_ITEM,
  PIC_REPEAT_ON, PIC_REPEAT_OFF, PIC_SHUFFLE_ON, PIC_SHUFFLE_OFF, PIC_IDLE
};
extern unsigned int POS_X[9], POS_Y[6], STR[22];
extern unsigned int cfgX, cfgY, cfgX2, cfgY2, pan_c, pan_c2, pan_f;

// Reads skins.dat of the "Skins path" folder and makes the pictures' paths; nothing changes
// when it cannot be opened.
void LoadSkins(void);
// The pictures' paths in the "Skins path" folder.
void pic_load(void);
void DrawPic(int x, int y, int pic);
int PicWidth(int pic);

// --- the list menus (menu.cpp, menus.cpp, browser.cpp) ----------------------------------------------
extern uint8_t MenuActive;
extern int8_t Selected;
extern uint8_t NumOfItems;
extern char* curpath;

int MenuInit(void);
void MenuFree(void);
void DrawMenu(WSHDR* text);
void MenuOnKey(int key);
void ShowMainMenu(void);

// --- the parameters file (params.cpp) ------------------------------------------------------------
void LoadParams(void);
void SaveParams(void);
