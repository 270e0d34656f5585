// Outlined and filled shapes and lines of the drawing services, clipped to the screen.
#pragma once

#include "screen.h"

namespace sim {

// A box with corners rounded by the radii: the 1-pixel outline in `pen`, the inside in `brush`;
// either may be null (not drawn). Corners in any order; radii are cut to half the box.
void draw_frame(Screen& screen, int x1, int y1, int x2, int y2, int x_radius, int y_radius, const Rgba* pen,
                const Rgba* brush);

// The ellipse inscribed in the box (corners in any order): the 1-pixel arc from `start` to `end`
// degrees (counter-clockwise from three o'clock, as on a clock face seen from the front) in
// `pen`, and the sector inside it in `brush`; either may be null. A span of 360 degrees or more
// is the whole ellipse.
void draw_arc(Screen& screen, int x1, int y1, int x2, int y2, int start, int end, const Rgba* pen,
              const Rgba* brush);

enum class LineStyle { kSolid = 0, kDotted = 1, kDashed = 2 };

// Both ends included. Dotted: every other pixel; dashed: 4 on, 2 off, counted from (x1, y1).
void draw_line(Screen& screen, int x1, int y1, int x2, int y2, LineStyle style, Rgba pen);

}  // namespace sim
