// The frame every program carries: entry, CSM, GUI methods, self-unload.
#pragma once

#include <firmware.h>

// What a program tells the frame. Hooks left empty do nothing.
struct APP_DESC {
  const char* name;  // task-list name of the CSM (8-bit text)
  uint8_t canvas;    // CANVAS_FIXED or CANVAS_SCREEN
  // Screen application whose screen is a firmware menu or input dialog: creates it and returns
  // its id (0 when it could not); the frame then builds no GUI of its own.
  int (*screen_create)(void);
  // Screen application: the GUI's own work.
  void (*gui_create)(GUI* gui);
  void (*gui_close)(GUI* gui);
  void (*redraw)(GUI* gui);
  int (*key)(GUI* gui, GUI_MSG* msg);  // 0 keeps the GUI, non-zero closes it
  // Every CSM: messages beyond the frame's, start-up of a daemon, clean-up.
  void (*csm_create)(CSM_RAM* csm);
  int (*message)(CSM_RAM* csm, GBS_MSG* msg);
  void (*csm_close)(CSM_RAM* csm);
  void (*unload)(void);  // frees what must outlive the CSM, just before the image goes
  // 1: closing the CSM leaves the program loaded (a resident program opening its screen on
  // demand); it unloads itself with ElfKiller.
  int resident;
};
FW_LAYOUT(APP_DESC, 48);

#define CANVAS_FIXED 0
#define CANVAS_SCREEN 1  // right and bottom edges from ScreenW and ScreenH

// Defined by each program.
extern const APP_DESC app;

// The loader's entry point; every program defines it.
__attribute__((visibility("default"))) int main(const char* exename, const char* fname);

// First byte of the loaded image, handed to the release function when the program unloads.
extern char* const ELF_BEGIN;

extern CSM_DESC MAINCSM;
extern const int minus11;
extern uint16_t maincsm_name_body[140];
extern int MAINCSM_ID;
extern int MAINGUI_ID;
extern RECT Canvas;
extern const GUI_METHODS gui_methods;

// Screen application start: creates the CSM (which builds the GUI) and names it.
void StartScreenApp(void);
// Background daemon start: creates the CSM beneath the idle screen and names it.
void StartDaemon(void);
void UpdateCSMname(void);

void ElfKiller(void);
void kill_data(void* p, void (*func_p)(void*));
void seqkill(void* data, void (*next)(void*), void* p3, void (*seqkiller)(void*, void (*)(void*), void*));
