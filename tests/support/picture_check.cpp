/*
 * Reads pictures back off the simulated screen: one check compares a built-in picture's opaque
 * pixels at a place, and the other gives the 16-bit colour a one-byte RGB332 pixel is drawn in.
 */
#include "picture_check.h"

#include "images/builtin_pictures.h"
#include "images/image_records.h"
#include "screen/screen.h"

namespace phonetest {

bool shows_picture(const sim::Screen& screen, int number, int x, int y) {
  const sim::Picture* picture = sim::builtin_picture(number);
  // An unknown picture number gives false, so a test cannot pass on a picture that does not exist.
  if (!picture) return false;
  for (int py = 0; py < picture->height; ++py)
    for (int px = 0; px < picture->width; ++px) {
      uint16_t p = picture->at(px, py);
      if (p == IMG_RGB565_CLEAR) continue;
      int sx = x + px, sy = y + py;
      // An opaque pixel that falls off the screen counts as a mismatch, so a picture lying partly
      // outside never shows.
      if (sx < 0 || sy < 0 || sx >= screen.width() || sy >= screen.height() || screen.pixel(sx, sy) != p) return false;
    }
  return true;
}

uint16_t drawn_rgb332(uint8_t pixel) {
  // A 1x1 image whose only pixel is the argument; converting it with picture_of yields the drawn
  // colour.
  IMGHDR img{1, 1, IMG_RGB332, &pixel};
  return sim::picture_of(img).pixels[0];
}

}  // namespace phonetest
