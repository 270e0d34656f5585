// A test program for the frame's image functions. Started on a picture file it shows the picture
// at the top left corner of a blank screen until the red key; started without one it stays
// loaded, and the tests call the functions below in it.
#include "frame/frame.h"
#include "frame/image.h"

#define PROBE_API extern "C" __attribute__((visibility("default")))

static int shown;

static void redraw(GUI*) {
  DrawRectangle(0, 0, ScreenW() - 1, ScreenH() - 1, 0, GetPaletteAdrByColorIndex(0), GetPaletteAdrByColorIndex(0));
  ImageDraw(shown, 0, 0);
}

static int key(GUI*, int key, int msg) { return msg == KEY_DOWN && key == RED_BUTTON; }

static void gui_close(GUI*) {
  ImageFree(shown);
  shown = 0;
}

const APP_DESC app = {
    .name = "ImageProbe",
    .canvas = CANVAS_SCREEN,
    .gui_close = gui_close,
    .redraw = redraw,
    .key = key,
};

int main(const char*, const char* fname) {
  if (fname) {
    shown = ImageLoadFromFile(fname);
    StartScreenApp();
  }
  return 0;
}

PROBE_API int probe_load(const char* path) { return ImageLoadFromFile(path); }
PROBE_API void probe_draw(int img, int x, int y) { ImageDraw(img, x, y); }
PROBE_API int probe_height(int img) { return ImageHeight(img); }
PROBE_API void probe_free(int img) { ImageFree(img); }
PROBE_API IMGHDR* probe_screenshot(void) { return MakeFullScreenShot(); }
PROBE_API void probe_png_enabled(int on) { ImagePNGEnabled = on; }
