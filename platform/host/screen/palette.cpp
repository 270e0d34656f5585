#include "palette.h"

namespace sim {

namespace {

const uint8_t kPalette[kPaletteSize][4] = {
    {255, 255, 255, 100},  // 0 white
    {0, 0, 0, 100},        // 1 black
    {255, 0, 0, 100},      // 2 red
    {0, 0, 255, 100},      // 3 blue
    {0, 255, 0, 100},      // 4 green
    {255, 0, 255, 100},    // 5 magenta
    {0, 255, 255, 100},    // 6 cyan
    {255, 255, 0, 100},    // 7 yellow
    {128, 0, 0, 100},      // 8 dark red
    {0, 0, 128, 100},      // 9 dark blue
    {0, 128, 0, 100},      // 10 dark green
    {128, 0, 128, 100},    // 11 purple
    {0, 128, 128, 100},    // 12 teal
    {128, 128, 0, 100},    // 13 olive
    {255, 128, 0, 100},    // 14 orange
    {128, 64, 0, 100},     // 15 brown
    {255, 128, 192, 100},  // 16 pink
    {128, 192, 255, 100},  // 17 light blue
    {128, 255, 128, 100},  // 18 light green
    {255, 255, 192, 100},  // 19 light yellow
    {96, 96, 96, 100},     // 20 dark grey: light text stands out on it
    {192, 192, 192, 100},  // 21 light grey: dark text stands out on it
    {128, 128, 128, 100},  // 22 grey
    {0, 0, 0, 0},          // 23 transparent: texts drawn with it as brush keep their background
};

}  // namespace

// The phone has no colour by a number past its table: such a colour draws nothing.
const uint8_t* palette_colour(int index) {
  return kPalette[index >= 0 && index < kPaletteSize ? index : kTransparentColour];
}

}  // namespace sim
