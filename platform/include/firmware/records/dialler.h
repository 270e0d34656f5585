// The phone's dialler: the number-entry screen the idle screen opens when a digit is typed.
// Conventions in the simulated phone's screens/dialler.h.
#pragma once

#include "layout.h"
#include "geometry.h"
#include "tasks.h"
#include "newsgold.h"

// The dialler's definition record (56 bytes), which its GUI record's `definition` word points to.
// The dialler reads both words through that pointer every time, so a program may point the GUI
// at a copy with its own.
struct DIALLER_DESC {
  int32_t unk0;
  // All of the dialler's key handling; the key code is GUI_MSG.keys. Positive closes the
  // dialler, negative redraws it, 0 does nothing more.
  int (*onkey)(GUI* gui, GUI_MSG* msg);
  // DIALOG_HOOK_UPDATE after every change of the number, before the dialler draws; also
  // DIALOG_HOOK_FOCUS and DIALOG_HOOK_UNFOCUS.
  void (*global_hook)(GUI* gui, int cmd);
  int32_t unk12[11];
};
FW_LAYOUT(DIALLER_DESC, 56);
FW_OFFSET(DIALLER_DESC, onkey, 4);
FW_OFFSET(DIALLER_DESC, global_hook, 8);

// Item DIALLER_ITEM of the display object: the box around the number.
struct DIALLER_FRAME {
  RECT* rect;
  int32_t unk4;
};
FW_LAYOUT(DIALLER_FRAME, 8);

// The display object: word 0 points at the rectangle the number is written in.
struct DIALLER_DISPLAY {
  RECT* number_rect;
  const void* kind;  // the firmware's mark of what the object is
  int32_t unk8[2];
};
FW_LAYOUT(DIALLER_DISPLAY, 16);
FW_OFFSET(DIALLER_DISPLAY, kind, 4);

// Item DIALLER_ITEM of the dialler's GUI: the number. Word 0 of its method table draws the number,
// last in the dialler's drawing, with the item as its argument; the table is read at every
// drawing.
struct DIALLER_NUMBER_METHODS {
  void (*redraw)(void* item);
  void* unk4[15];
};
FW_LAYOUT(DIALLER_NUMBER_METHODS, 64);

struct DIALLER_NUMBER {
  int32_t unk0;
  const DIALLER_NUMBER_METHODS* methods;
  int32_t unk8[2];
};
FW_LAYOUT(DIALLER_NUMBER, 16);
FW_OFFSET(DIALLER_NUMBER, methods, 4);

// GetDataOfItemByID's number for both items above.
#define DIALLER_ITEM 4
// The dialler's edit control (ExtractEditControl, EDIT_GetCursorPos): the number.
#define DIALLER_NUMBER_CONTROL 1

// The dialler's GUI record: the GUI record of the larger family, then the display object at 80.
struct DIALLER_GUI {
  GUI_NSG gui;
  int32_t unk64[4];
  DIALLER_DISPLAY* display;
};
FW_LAYOUT(DIALLER_GUI, 84);
FW_OFFSET(DIALLER_GUI, display, 80);
