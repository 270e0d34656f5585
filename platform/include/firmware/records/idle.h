// The idle screen.
#pragma once

#include "layout.h"
#include "tasks.h"

// What GetDataOfItemByID gives for the idle screen's item 2: its drawing record. DrawCanvas on
// the canvas repaints the wallpaper.
struct IDLE_DRAWING {
  int32_t unk0[5];
  void* canvas;
};
FW_LAYOUT(IDLE_DRAWING, 24);
FW_OFFSET(IDLE_DRAWING, canvas, 20);
#define IDLE_DRAWING_ITEM 2

// The idle screen's CSM instance: the GUI id at 40 as every screen's, and at 48 the id of the
// phone's call screen while a call is shown (else 0).
struct IDLE_CSM {
  CSM_RAM csm;
  int32_t gui_id;
  int32_t unk44;
  int32_t call_gui_id;
};
FW_LAYOUT(IDLE_CSM, 52);
FW_OFFSET(IDLE_CSM, gui_id, 40);
FW_OFFSET(IDLE_CSM, call_gui_id, 48);

// The idle screen GUI's definition record, which its GUI record's `definition` word points to.
// The idle screen reads the key handler through that word for every key, so a program may point
// the GUI at a copy with its own handler (and call the one it replaced).
struct IDLE_GUI_DESC {
  int32_t unk0;
  int (*onkey)(GUI* gui, GUI_MSG* msg);  // 0: the idle screen stays
  void (*global_hook)(GUI* gui, int cmd);
  int32_t unk12[11];
};
FW_LAYOUT(IDLE_GUI_DESC, 56);
FW_OFFSET(IDLE_GUI_DESC, onkey, 4);
FW_OFFSET(IDLE_GUI_DESC, global_hook, 8);
