// Fuzz target of the paint program's BMP file reader: the input as a file on the phone's drive,
// read as at the program's start; a picture it takes is shown in each display mode, at 1x and 2x
// where it fits, and released. The heap must then hold what it held before.
#include <cstdio>
#include <cstdlib>

#include "phone.h"
#include "reader_fuzz.h"
#include "svc.h"

// The program's own (apps/Brushly/brushly.h, which phone code includes).
extern uint8_t* premap;
extern uint32_t premsz;
extern uint16_t pic_w, pic_h;
extern uint8_t pic_mod, zoom_mod, opened;
extern IMGHDR pic1;
int readBMP(const char* path);
int crpic(void);
void dopicmod(void);
void FreePicture(void);

#define BMP_OK 0
#define PIC_MAX 255

static void draw(IMGHDR* img) {
  RECT rc;
  DRWOBJ obj;
  svc_StoreXYWHtoRECT(&rc, 11, 20, img->w, img->h);
  svc_SetPropTo_Obj5(&obj, &rc, 0, img);
  svc_SetColor(&obj, svc_GetPaletteAdrByColorIndex(0), svc_GetPaletteAdrByColorIndex(1));
  svc_DrawObject(&obj);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sim::Phone& phone = fuzz::phone();
  static const std::string path = fuzz::drive4_file("fuzz.bmp");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  size_t before = phone.heap().used();
  opened = 1;
  int result = readBMP("4:\\fuzz.bmp");
  if (result == BMP_OK) {
    if (pic_w < 1 || pic_w > PIC_MAX || pic_h < 1 || pic_h > PIC_MAX || premsz != 4u * pic_w * pic_h) __builtin_trap();
    for (int mode = 0; mode < 3; ++mode)
      for (int zoom = 0; zoom < 2; ++zoom) {
        pic_mod = uint8_t(mode);
        zoom_mod = uint8_t(zoom);
        if (crpic() != 0) continue;
        dopicmod();
        draw(&pic1);
      }
  } else if (premap) {
    __builtin_trap();  // a refused file leaves no picture
  }
  FreePicture();
  if (phone.heap().used() != before) {
    std::fprintf(stderr, "the reader left %zu bytes on the heap\n", phone.heap().used() - before);
    std::abort();
  }
  return 0;
}
