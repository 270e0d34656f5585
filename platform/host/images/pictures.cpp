/*
 * Draws a Picture onto the screen, plotting opaque pixels, blending partial ones and marking
 * opaque runs as covered.
 */
#include "images/pictures.h"

namespace sim {

void draw_picture(Screen& screen, const Picture& picture, int x, int y, const Box& clip) {
  x = clamp_coord(x);
  y = clamp_coord(y);
  // Both intersections are needed, because the clip alone may reach off the screen.
  Box area = Box{x, y, x + picture.width - 1, y + picture.height - 1}.intersect(clip).intersect(screen.bounds());
  if (area.empty()) return;
  for (int sy = area.y1; sy <= area.y2; ++sy) {
    int run_start = -1;
    // The extra column past area.x2 closes a run that reaches the right edge.
    for (int sx = area.x1; sx <= area.x2 + 1; ++sx) {
      bool opaque = false;
      if (sx <= area.x2) {
        uint16_t c = picture.at(sx - x, sy - y);
        uint8_t a = picture.alpha_at(sx - x, sy - y);
        opaque = a == 0xFF;
        if (opaque)
          screen.plot565(sx, sy, c);
        else if (a)
          screen.blend565(sx, sy, c, a);
      }
      // Only opaque runs hide the texts beneath.
      if (opaque) {
        if (run_start < 0) run_start = sx;
      } else if (run_start >= 0) {
        screen.covered(run_start, sy, sx - 1, sy);
        run_start = -1;
      }
    }
  }
}

}  // namespace sim
