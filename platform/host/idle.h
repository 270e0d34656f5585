// The phone's own idle screen: a CSM (its instance record carries the GUI id at offset 40) and a
// full-screen GUI at the bottom of the queue, drawing a wallpaper and the clock.
//
// Conventions (the firmware's, as the idle-screen hooks rely on them):
// - The idle CSM's message handler repaints the idle screen, when it is the visible screen, on
//   every message it gets; hooks that patched the descriptor paint their indicators after it.
//   A redraw of the GUI alone (after another screen went away) paints wallpaper and clock only:
//   the indicators come back with the next message.
// - GetDataOfItemByID(idle GUI, 2) gives the drawing record (IDLE_DRAWING); DrawCanvas on its
//   canvas repaints the wallpaper in a box. Other GUIs have no items here.
// - The idle CSM's descriptor is in the family's layout (family.h): idle-screen hooks copy and
//   patch it. The handlers themselves read the phone's own message records.
// - SEQKILLER (csm, close handler, image start) runs the close handler on the CSM, then releases
//   the image. Closing the idle CSM (switching off) thus runs every hook's close handler down to
//   the idle screen's own, which logs "IDLE closed", each image released after.
#pragma once

#include <firmware/records.h>

#include "family.h"

namespace sim {

class Phone;

const CSM_DESC* idle_csm_desc(Family family);
// The idle screen's GUI record, made for this phone; the idle CSM's close handler frees it.
GUI* idle_gui(Phone& phone);

// For tests and the runner: another application over the idle screen (a phone-made CSM with a
// full-screen GUI), and its going away as when the user closes it. Returns the GUI id.
int open_other_app(Phone& phone);
void close_other_app(Phone& phone, int gui_id);

// Switches the phone off: a worker job closes every program's CSM, then the idle CSM.
void switch_off(Phone& phone);

}  // namespace sim
