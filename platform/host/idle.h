// The phone's own idle screen: a CSM and a full-screen GUI at the bottom of the queue, drawing
// the wallpaper and the clock.
#pragma once

#include <firmware/records.h>

namespace sim {

class Phone;

const CSM_DESC* idle_csm_desc();
GUI* idle_gui(Phone& phone);

}  // namespace sim
