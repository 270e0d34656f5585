// Pictures as the screen takes them: RGB565 pixels row by row, drawn with the transparent value
// left out; a picture with alpha (format 10) blends each pixel by its own.
#pragma once

#include <firmware/records.h>

#include <cstdint>
#include <vector>

#include "screen/screen.h"

namespace sim {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;  // width × height; IMG_RGB565_CLEAR is not drawn
  // Empty, or width × height: 0 not drawn, 0xFF opaque, between in proportion (pixels then has
  // no transparent value).
  std::vector<uint8_t> alpha;

  uint16_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  uint8_t alpha_at(int x, int y) const {
    if (alpha.empty()) return at(x, y) == IMG_RGB565_CLEAR ? 0 : 0xFF;
    return alpha[size_t(y) * width + x];
  }
};

// Draws the picture with its top left corner at (x, y), clipped to `clip` and to the screen.
// Every run of drawn pixels hides the texts beneath it.
void draw_picture(Screen& screen, const Picture& picture, int x, int y, const Box& clip);

}  // namespace sim
