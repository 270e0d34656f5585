// The phone theme's numbered colours (GetPaletteAdrByColorIndex): 4 bytes red, green, blue,
// alpha each.
#pragma once

#include <cstdint>

namespace sim {

const int kPaletteSize = 24;
const int kTransparentColour = 23;

// The colour of index 0..23; the transparent colour for any other index.
const uint8_t* palette_colour(int index);

}  // namespace sim
