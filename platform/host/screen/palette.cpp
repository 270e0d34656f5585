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

const int kSchemeSize = kSchemeLast - kSchemeFirst + 1;

// Row r (0..5) of the scheme, column c (0..9): hue c / 2 of red, orange, green, blue, violet,
// the odd columns a deeper shade; every row is lighter than the one before.
struct Scheme {
  uint8_t colours[kSchemeSize][4];
  Scheme() {
    static const uint8_t kHues[5][3] = {{200, 40, 40}, {220, 130, 30}, {50, 160, 60}, {40, 90, 200}, {140, 60, 170}};
    for (int i = 0; i < kSchemeSize; ++i) {
      int row = i / 10, column = i % 10;
      const uint8_t* hue = kHues[column / 2];
      int deep = column % 2;
      for (int k = 0; k < 3; ++k) {
        int base = deep ? hue[k] * 2 / 3 : hue[k];
        colours[i][k] = uint8_t(base + (255 - base) * row / 7);
      }
      colours[i][3] = 100;
    }
  }
};

}  // namespace

// The phone has no colour by a number outside its tables: such a colour draws nothing.
const uint8_t* palette_colour(int index) {
  static const Scheme scheme;
  if (index >= kSchemeFirst && index <= kSchemeLast) return scheme.colours[index - kSchemeFirst];
  return kPalette[index >= 0 && index < kPaletteSize ? index : kTransparentColour];
}

}  // namespace sim
