// The frame every program carries: entry, CSM, GUI methods, self-unload.
//
// One image runs on both phone families (family.h): the frame keeps the CSM descriptor in the
// NewSGOLD layout and adjusts it at start, makes the GUI record in the phone's layout and hands
// keys to the program as code and message id. Whatever else of a message a program reads, it
// reads through family.h.
//
// A program that cannot start for want of memory releases what it took and its image; a screen
// application says so first (StartFailed).
#pragma once

#include <firmware.h>

#include "family.h"

// What a program tells the frame. Hooks left empty do nothing.
struct APP_DESC {
  const char* name;  // task-list name of the CSM (8-bit text)
  // What a screen application that cannot start shows; null: "Not enough memory!".
  const char* no_memory;
  uint8_t canvas;  // CANVAS_FIXED or CANVAS_SCREEN
  // Screen application whose screen is a firmware menu or input dialog: creates it and returns
  // its id (0 when it could not); the frame then builds no GUI of its own.
  int (*screen_create)(void);
  // Every CSM, first in its create handler: a daemon's start-up, or what a screen application
  // needs before its screen. 0 refuses the start: the CSM closes and the program unloads.
  int (*csm_create)(CSM_RAM* csm);
  // Screen application: the GUI's own work.
  void (*gui_create)(GUI* gui);
  void (*gui_close)(GUI* gui);
  void (*redraw)(GUI* gui);
  // A key message: the key code and the message id (403, 404, 405). Non-zero closes the GUI.
  int (*key)(GUI* gui, int key, int msg);
  // Every CSM: messages beyond the frame's (read through family.h); the result is the handler's
  // (non-zero passes the message on to the CSMs below). Then clean-up.
  int (*message)(CSM_RAM* csm, GBS_MSG* msg);
  void (*csm_close)(CSM_RAM* csm);
  // Frees what main took and what must outlive the CSM, just before the image goes. Runs also
  // when the start failed before the CSM was made.
  void (*unload)(void);
  // 1: closing the CSM leaves the program loaded (a resident program opening its screen on
  // demand); it unloads itself with ElfKiller.
  int resident;
};
FW_LAYOUT(APP_DESC, 52);

// What a screen application shows when memory runs out, unless it names its own text.
#define NOT_ENOUGH_MEMORY "Not enough memory!"

#define CANVAS_FIXED 0   // Canvas as it stands: 0, 0, 132, 176 unless the program set it
#define CANVAS_SCREEN 1  // right and bottom edges from ScreenW and ScreenH

// Defined by each program.
extern const APP_DESC app;

// The loader's entry point; every program defines it.
__attribute__((visibility("default"))) int main(const char* exename, const char* fname);

// First byte of the loaded image, handed to the release function when the program unloads.
extern char* const ELF_BEGIN;

extern FAMILY_CSM_DESC MAINCSM;
extern const int minus11;
extern uint16_t maincsm_name_body[140];
extern int MAINCSM_ID;
extern int MAINGUI_ID;
extern RECT Canvas;
extern const GUI_METHODS gui_methods;

// Screen application start: creates the CSM (which builds the GUI) and names it. When the CSM
// cannot be made the start fails as StartFailed says (a resident program only shows the text).
void StartScreenApp(void);
// Background daemon start: creates the CSM beneath the idle screen and names it; unloads when
// the CSM cannot be made.
void StartDaemon(void);
void UpdateCSMname(void);
// A screen application's start failed for want of memory: shows app.no_memory (or "Not enough
// memory!") and unloads; app.unload frees what main took.
void StartFailed(void);

void ElfKiller(void);
void kill_data(void* p, void (*func_p)(void*));
void seqkill(void* data, void (*next)(void*), void* p3, void (*seqkiller)(void*, void (*)(void*), void*));
