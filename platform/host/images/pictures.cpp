#include "images/pictures.h"

namespace sim {

void draw_picture(Screen& screen, const Picture& picture, int x, int y, const Box& clip) {
  x = clamp_coord(x);
  y = clamp_coord(y);
  Box area = Box{x, y, x + picture.width - 1, y + picture.height - 1}.intersect(clip).intersect(screen.bounds());
  if (area.empty()) return;
  for (int sy = area.y1; sy <= area.y2; ++sy) {
    int run_start = -1;
    for (int sx = area.x1; sx <= area.x2 + 1; ++sx) {
      uint16_t c = sx <= area.x2 ? picture.at(sx - x, sy - y) : IMG_RGB565_CLEAR;
      if (c != IMG_RGB565_CLEAR) {
        screen.plot565(sx, sy, c);
        if (run_start < 0) run_start = sx;
      } else if (run_start >= 0) {
        screen.covered(run_start, sy, sx - 1, sy);
        run_start = -1;
      }
    }
  }
}

}  // namespace sim
