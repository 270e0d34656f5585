// The hook variant of a screen application: the program gives a handful of hooks and the frame
// runs the CSM, the GUI and an off-screen buffer of one byte per pixel around them. It is the
// frame's own CSM and GUI (frame.h), so it runs on both phone families alike.
//
// The buffer is either the screen's picture (HOOK_BUFFER_SCREEN: made with the CSM at the size of
// the screen, drawn over the whole screen after every onredraw, freed when the CSM closes) or the
// program's own (HOOK_BUFFER_PROGRAM: allocated by main with HookAllocBuffer, freed at unload).
#pragma once

#include "frame.h"

#define HOOK_BUFFER_PROGRAM 0
#define HOOK_BUFFER_SCREEN 1

// What the program hands the frame; hooks left empty do nothing.
struct HOOK_APP_DESC {
  int buffer;  // HOOK_BUFFER_*
  void (*oncreate)(void);  // the GUI is created
  // The CSM and its GUI exist and the buffer is there (zeroed); the result is not used.
  int (*onstart)(uint8_t* buffer, int width, int height);
  void (*onredraw)(void);
  // A key message: the key code and the message id (403, 404, 405). Non-zero closes the program.
  int (*onkey)(int key, int msg);
  void (*onclose)(void);  // the CSM closes
  void (*onexit)(void);   // just before the image is released
};
FW_LAYOUT(HOOK_APP_DESC, 28);

// Defined by each program of this variant, with its `app` naming the frame's part:
//   const APP_DESC app = {.name = "...", .no_memory = "...", HOOK_APP_FRAME};
extern const HOOK_APP_DESC hook_app;

#define HOOK_APP_FRAME                                                                      \
  .canvas = CANVAS_FIXED, .csm_create = HookCsmCreate, .gui_create = HookGuiCreate,         \
  .redraw = HookRedraw, .key = HookKey, .csm_close = HookCsmClose, .unload = HookUnload

int HookCsmCreate(CSM_RAM* csm);
void HookGuiCreate(GUI* gui);
void HookRedraw(GUI* gui);
int HookKey(GUI* gui, int key, int msg);
void HookCsmClose(CSM_RAM* csm);
void HookUnload(void);

// The program's own buffer (HOOK_BUFFER_PROGRAM), from main before StartHookApp: width x height
// zeroed bytes. 0 when there is no memory: main then ends with StartFailed.
int HookAllocBuffer(int width, int height);

// Names the CSM and creates it; its GUI covers `canvas`.
void StartHookApp(const RECT* canvas);
