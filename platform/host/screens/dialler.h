// The phone's dialler: the number-entry screen that the unlocked idle screen opens when a digit,
// '*' or '#' is pressed, with that key typed. This is the one description of its conventions
// (they sit beside the input dialog's, widgets/input_dialog.h); the records and numbers are in
// records/dialler.h and records/idle.h.
//
// Opening: a GUI of the idle screen's CSM, whose id the idle CSM keeps at word 76 (IDLE_CSM) while
// it is open. Right after opening it the idle screen posts IDLE_DIALLER_OPENED, which every CSM
// sees before the dialler's first drawing. When the dialler closes the word goes back to 0.
//
// Records a program may patch (each read anew whenever it is used):
// - GUI +8 points at the 56-byte DIALLER_DESC: word 1 is the whole key handling, word 2 the
//   global hook.
// - GUI +80 points at the display object: its word 0 at the rectangle the number is written in;
//   its item DIALLER_ITEM (GetDataOfItemByID) is a DIALLER_FRAME whose word 0 points at the box
//   drawn around the number.
// - The GUI's item DIALLER_ITEM is the number, DIALLER_NUMBER: word 0 of its method table draws
//   the number, last in the dialler's drawing, with the item as its argument.
// Moving either rectangle moves what is drawn in it.
//
// Keys. OnKey hands every key message (press 403, release 404, long press 405) to word 1 with a
// GUI_MSG whose `keys` is the key code and whose message is in the layout of the phone's family,
// and obeys the result: positive closes the dialler (the idle CSM gets message 152), negative
// redraws it, 0 does nothing more. The phone's own handler reads the key code from `keys` (so a
// handler in front of it may change what it sees) and acts on a press or long press:
//   digits, '*', '#'       typed at the cursor (press only) while the number holds fewer than
//                          kDiallerDigits characters;
//   left 61, right 62      move the cursor;
//   right soft key 4       erases the character before the cursor; with nothing before it, an
//                          empty number closes the dialler;
//   green 11               dials the number (MakeVoiceCall's "CALL number") and closes;
//   red 12                 closes (press only);
// and returns -1 after a key it took, 1 to close, 0 otherwise.
//
// Global hook: DIALOG_HOOK_UPDATE (7) after every change of the number, before the dialler draws
// (unlike the firmware menus, whose 7 comes after their drawing); DIALOG_HOOK_FOCUS (10) and
// DIALOG_HOOK_UNFOCUS (9) as the input dialog. The phone's own hook does nothing.
//
// Edit control DIALLER_NUMBER_CONTROL (1) is the number: ExtractEditControl gives its record
// (ECT_TEXT, maxlen kDiallerDigits) with the dialler's own text, EDIT_GetCursorPos the 1-based
// cursor position in it.
//
// Drawing: the whole screen white, the soft-key bar ("Clear" on the right while there is a
// number), the box around the number, then the number (font 1) written from the top left of its
// rectangle, as many characters a line as fit, with the cursor as a bar.
#pragma once

namespace sim {

class Phone;

constexpr int kDiallerDigits = 40;

// Opens the dialler over the idle screen with `key` typed (called by the idle screen's own key
// handler; the idle CSM's message is being processed). false when memory is short.
bool open_dialler(Phone& phone, int key);

}  // namespace sim
