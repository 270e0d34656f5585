// Fractalo: the Mandelbrot set, computed once into the screen's picture and shown until the
// closing key. The real axis runs down the screen and the imaginary axis across it.
#include <firmware.h>

#include "frame/hook_app.h"

#define MAX_STEPS 100
#define IN_SET 0x7F
// The escape bound, as the double 10000000000000002 (bits 4341C379 37E08001).
static const double ESCAPE = 10000000000000002.0;
// Colours of the pixels that escape, by the step at which they did, in turns.
static const uint8_t colors[3] = {0x06, 0x14, 0x1B};

static uint8_t* screen;
static int max_width, max_height;

static void putpixel(int x, int y, uint8_t colour) { screen[y * max_width + x] = colour; }

// Single precision, as the phone computes it. Rows run from -2H/3 to the last row of the screen,
// so that every row is filled whatever the height.
static void Mandelbrot(void) {
  int half_width = max_width / 2;
  int top = 2 * max_height / 3;
  float width_scale = float(half_width), height_scale = float(max_height / 2);
  for (int x = -half_width; x < max_width - half_width; ++x) {
    float p = float(x) / width_scale;
    for (int y = -top; y < max_height - top; ++y) {
      float q = float(y) / height_scale;
      float a = 0, b = 0;
      int k = 0;
      for (; k < MAX_STEPS; ++k) {
        float next_a = a * a - b * b + q;
        b = 2 * a * b + p;
        a = next_a;
        if (double(a * a + b * b) >= ESCAPE) break;
      }
      putpixel(x + half_width, y + top, k == MAX_STEPS ? IN_SET : colors[k % 3]);
    }
  }
}

// The frame hands the buffer over cleared.
static void init(uint8_t* buffer, int width, int height) {
  screen = buffer;
  max_width = width;
  max_height = height;
  Mandelbrot();
}

static int onstart(uint8_t* buffer, int width, int height) {
  init(buffer, width, height);
  return 0;
}

// The frame draws the picture with every redraw.
static int onkey(int key, int) {
  if (key == RED_BUTTON) return 1;
  REDRAW();
  return 0;
}

const HOOK_APP_DESC hook_app = {
    .buffer = HOOK_BUFFER_SCREEN,
    .oncreate = nullptr,
    .onstart = onstart,
    .onredraw = nullptr,
    .onkey = onkey,
    .onclose = nullptr,
    .onexit = nullptr,
};

const APP_DESC app = {.name = "Fractal Mandelbrot", HOOK_APP_FRAME};

int main(const char*, const char*) {
  RECT canvas = {0, 0, int16_t(ScreenW() - 1), int16_t(ScreenH() - 1)};
  StartHookApp(&canvas);
  return 0;
}
