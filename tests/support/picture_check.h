// What a test reads back of the pictures on the screen.
#pragma once

#include <cstdint>

namespace sim {
class Screen;
}

namespace phonetest {

// Whether built-in picture `number` shows with its top left corner at (x, y): every pixel the
// picture draws has its colour there (its transparent pixels are not looked at).
bool shows_picture(const sim::Screen& screen, int number, int x, int y);

// The colour a format 5 pixel is drawn in.
uint16_t drawn_rgb332(uint8_t pixel);

}  // namespace phonetest
