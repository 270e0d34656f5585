#include "shapes.h"

#include <cmath>
#include <cstdlib>

namespace sim {

namespace {

// How far row `i` (0 = the outermost) of a rounded corner starts in from the box's side: the
// corner pixels whose centres lie outside the quarter ellipse of the radii are cut.
int corner_inset(int i, int rx, int ry) {
  double v = (ry - i - 0.5) / ry;
  // The first column j with (rx - j - 0.5) / rx inside the ellipse's width at this row.
  double j = std::ceil(rx - 0.5 - rx * std::sqrt(1 - v * v) - 1e-9);
  return int(std::clamp(j, 0.0, double(rx)));
}

// Floor of a / b for b > 0.
int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool drawn(LineStyle style, int64_t step) {
  switch (style) {
    case LineStyle::kDotted:
      return step % 2 == 0;
    case LineStyle::kDashed:
      return step % 6 < 4;
    default:
      return true;
  }
}

// Whether (dx, dy) from the centre, y down, lies at an angle within start..end degrees.
bool in_sector(double dx, double dy, int start, int end) {
  if (end - start >= 360 || (dx == 0 && dy == 0)) return true;
  auto norm = [](double a) { return std::fmod(std::fmod(a, 360) + 360, 360); };
  double angle = norm(std::atan2(-dy, dx) * 180 / M_PI);
  double from = norm(start), span = norm(end - start);
  return norm(angle - from) <= span;
}

}  // namespace

void draw_arc(Screen& screen, int x1, int y1, int x2, int y2, int start, int end, const Rgba* pen,
              const Rgba* brush) {
  x1 = clamp_coord(x1), y1 = clamp_coord(y1), x2 = clamp_coord(x2), y2 = clamp_coord(y2);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Twice the offsets from the centre keep the half pixels of an even box whole.
  double w = double(x2) - x1, h = double(y2) - y1;
  auto inside = [&](int x, int y) {
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
    if (w == 0 || h == 0) return true;
    double dx = 2.0 * x - x1 - x2, dy = 2.0 * y - y1 - y2;
    return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
  };
  for (int y = std::max(y1, 0); y <= std::min(y2, screen.height() - 1); ++y) {
    for (int x = std::max(x1, 0); x <= std::min(x2, screen.width() - 1); ++x) {
      if (!inside(x, y)) continue;
      if (!in_sector(2.0 * x - x1 - x2, 2.0 * y - y1 - y2, start, end)) continue;
      bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      const Rgba* colour = edge ? pen : brush;
      if (colour) screen.plot(x, y, *colour);
    }
  }
}

void draw_frame(Screen& screen, int x1, int y1, int x2, int y2, int x_radius, int y_radius, const Rgba* pen,
                const Rgba* brush) {
  x1 = clamp_coord(x1), y1 = clamp_coord(y1), x2 = clamp_coord(x2), y2 = clamp_coord(y2);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int rx = std::clamp(x_radius, 0, (x2 - x1) / 2), ry = std::clamp(y_radius, 0, (y2 - y1) / 2);
  if (rx == 0 || ry == 0) rx = ry = 0;
  auto inset = [&](int y) {
    int i = std::min(y - y1, y2 - y);
    return i < ry ? corner_inset(i, rx, ry) : 0;
  };
  for (int y = std::max(y1, 0); y <= std::min(y2, screen.height() - 1); ++y) {
    int left = x1 + inset(y), right = x2 - inset(y);
    // The inside: pixels whose four neighbours all belong to the shape.
    int in_left = left + 1, in_right = right - 1;
    if (y == y1 || y == y2) {
      in_left = right + 1;
    } else {
      in_left = std::max({in_left, x1 + inset(y - 1), x1 + inset(y + 1)});
      in_right = std::min({in_right, x2 - inset(y - 1), x2 - inset(y + 1)});
    }
    if (in_left > in_right) {
      if (pen) screen.fill(left, y, right, y, *pen);
      continue;
    }
    if (pen) {
      screen.fill(left, y, in_left - 1, y, *pen);
      screen.fill(in_right + 1, y, right, y, *pen);
    }
    if (brush) screen.fill(in_left, y, in_right, y, *brush);
  }
}

void draw_line(Screen& screen, int x1, int y1, int x2, int y2, LineStyle style, Rgba pen) {
  int64_t ax = clamp_coord(x1), ay = clamp_coord(y1), bx = clamp_coord(x2), by = clamp_coord(y2);
  bool x_major = std::llabs(bx - ax) >= std::llabs(by - ay);
  // Walk the major axis one pixel a step, only over the steps that land on the screen.
  int64_t major_from = x_major ? ax : ay, major_to = x_major ? bx : by;
  int64_t minor_from = x_major ? ay : ax, minor_delta = x_major ? by - ay : bx - ax;
  int64_t length = std::llabs(major_to - major_from), dir = major_to >= major_from ? 1 : -1;
  int64_t limit = (x_major ? screen.width() : screen.height()) - 1;
  // major = major_from + dir * step must lie in [0, limit].
  int64_t lo = dir > 0 ? -major_from : major_from - limit, hi = dir > 0 ? limit - major_from : major_from;
  lo = std::max<int64_t>(lo, 0);
  hi = std::min(hi, length);
  for (int64_t step = lo; step <= hi; ++step) {
    if (!drawn(style, step)) continue;
    int64_t major = major_from + dir * step;
    int64_t minor = length ? minor_from + floor_div(2 * step * minor_delta + length, 2 * length) : minor_from;
    if (x_major)
      screen.plot(int(major), int(std::clamp<int64_t>(minor, -1, screen.height())), pen);
    else
      screen.plot(int(std::clamp<int64_t>(minor, -1, screen.width())), int(major), pen);
  }
}

}  // namespace sim
