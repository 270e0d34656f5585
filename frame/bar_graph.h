// A history of samples drawn as bars into an image record's pixels: a ring of `w` samples whose
// oldest is at `next`, so that column 0 shows the oldest and the last column the newest. Each
// column's bottom `heights` pixels take the colour of the sample, the rest stay transparent.
#pragma once

#include <firmware.h>

template <class Pixel, class Colour>
void FillBarGraph(Pixel* pixels, int w, int h, const uint8_t* heights, const uint8_t* clocks, int next, Pixel clear,
                  Colour colour_of_clock) {
  for (int x = 0; x < w; ++x) {
    int sample = (next + x) % w;
    int top = h - heights[sample];
    Pixel bar = colour_of_clock(clocks[sample]);
    for (int y = 0; y < h; ++y) pixels[y * w + x] = y < top ? clear : bar;
  }
}
