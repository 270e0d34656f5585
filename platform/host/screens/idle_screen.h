// The phone's own idle screen: a CSM (its instance record carries the GUI id at offset 40) and a
// full-screen GUI at the bottom of the queue, drawing a wallpaper, the clock and, while the keypad
// is locked, a lock sign.
//
// Conventions (the firmware's, as the idle-screen hooks rely on them):
// - The idle CSM's message handler repaints the idle screen, when it is the visible screen, on
//   every message it gets; hooks that patched the descriptor paint their indicators after it.
//   A redraw of the GUI alone (after another screen went away) paints wallpaper and clock only:
//   the indicators come back with the next message.
// - At every change of minute the clock posts kClockMessage to the interface task, so the idle
//   screen and the hooks repaint as for any message.
// - GetDataOfItemByID(idle GUI, 2) gives the drawing record (IDLE_DRAWING); DrawCanvas on its
//   canvas repaints the wallpaper in a box.
// - The GUI record's `definition` word points to a 56-byte IDLE_GUI_DESC; every key that reaches
//   the idle GUI is handed to the key handler read through that word at that moment, so a program
//   that points the GUI at a copy with its own handler gets the keys. The phone's own handler logs
//   "KEY idle <message> <key>" and keeps the idle screen.
// - The idle CSM's descriptor is in the family's layout (family.h): idle-screen hooks copy and
//   patch it. The handlers themselves read the phone's own message records.
// - SEQKILLER (csm, close handler, image start) runs the close handler on the CSM, then releases
//   the image. Closing the idle CSM (switching off) thus runs every hook's close handler down to
//   the idle screen's own, which logs "IDLE closed", each image released after.
#pragma once

#include <firmware/records.h>

#include "family/family.h"
#include "screen/screen.h"

namespace sim {

class Phone;

// The phone's message at each change of minute (no program sends it).
constexpr int kClockMessage = 0x7D0;

// The idle CSM's descriptor, in the family's layout.
const CSM_DESC* idle_csm_desc(Family family);
// The idle screen's GUI record, made for this phone; the idle CSM's close handler frees it.
// Starts the clock's minute messages.
GUI* idle_gui(Phone& phone);

// The clock was set: the idle screen's minute messages follow the new time, starting with one
// now.
void clock_set(Phone& phone);

// The idle screen's canvas and wallpaper, for DrawCanvas: nullptr while the phone has none.
const void* idle_canvas();
void paint_wallpaper(Box box);

}  // namespace sim
