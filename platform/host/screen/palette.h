// The phone theme's numbered colours (GetPaletteAdrByColorIndex): 4 bytes red, green, blue,
// alpha each. Indexes 0..23 are the main table; 100..159 the colour scheme's own colours (six
// rows of ten: five hues at two strengths per row, lighter from row to row).
#pragma once

#include <cstdint>

namespace sim {

const int kPaletteSize = 24;
const int kTransparentColour = 23;
const int kSchemeFirst = 100;
const int kSchemeLast = 159;

// The colour of index 0..23 or 100..159; the transparent colour for any other index.
const uint8_t* palette_colour(int index);

}  // namespace sim
