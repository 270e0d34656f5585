// The pixels of a program's image record, in each pixel format the firmware draws.
#pragma once

#include <firmware/records.h>

#include "images/pictures.h"

namespace sim {

// Faults the current program for a format the firmware does not draw or a broken packed stream.
Picture picture_of(const IMGHDR& img);

}  // namespace sim
