// The picture: its pixels, the display bitmap made from them and the colour slots.
#include "brushly.h"

// B, G, R, A bytes, rows top down; premsz is 4 bytes per pixel.
uint8_t* premap;
uint32_t premsz;
uint8_t* picmap;
// The size at 1x, even when picmap holds a zoomed bitmap four times as large.
uint32_t msz;
IMGHDR pic1;
// The size the first picture menu shows.
uint16_t pic_w = 40, pic_h = 40;
uint8_t pic_mod, zoom_mod;
uint8_t opened;
// Cleared once the first picture exists or a file picture is shown.
uint8_t startt = 1;
// R, G, B, A slots: colour 1 black, colour 2 red, background white; slot 3 is filled by
// create_scm.
uint8_t COL[4][4] = {{0x00, 0x00, 0x00, 0xFF}, {0xFF, 0x00, 0x00, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0}};
uint8_t dop_col[8] = {0x00, 0x00, 0x00, 0xC8, 0xFF, 0x00, 0x00, 0x37};
uint8_t dop_col0[12] = {0x00, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The preview of the channel editor draws with it, so it is opaque; the menus never change it.
uint8_t edcl[4] = {0, 0, 0, 0xFF};
uint8_t ednm;

static const uint8_t bytes_a_pixel[3] = {1, 2, 4};
// Both indexed by pic_mod.
static const uint16_t image_format[3] = {IMG_RGB332, IMG_RGB565, IMG_BGRA32};

static void CopyRGB(uint8_t* to, const uint8_t* from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// The new bitmap is allocated before the old one goes, so on failure nothing changes, zoom_mod
// included; 40 x 40 at 16 bits gives 3200 bytes, 12800 at 2x, and pic1 is 80 x 80.
int NewDisplayBitmap(int zoom) {
  uint32_t size = uint32_t(pic_w) * pic_h * bytes_a_pixel[pic_mod];
  auto* map = static_cast<uint8_t*>(malloc(zoom ? 4 * size : size));
  if (!map) return -1;
  if (picmap) mfree(picmap);
  picmap = map;
  msz = size;
  zoom_mod = uint8_t(zoom);
  int z = Zoom();
  // Sides up to 127 at 2x give at most 254, which fits the 8-bit field.
  pic1.w = uint8_t(pic_w * z);
  pic1.h = uint8_t(pic_h * z);
  pic1.bpnum = image_format[pic_mod];
  pic1.bitmap = picmap;
  return 0;
}

// A file picture keeps its pixels; otherwise a new blank buffer is made.
int crpic(void) {
  uint8_t* pixels = premap;
  uint32_t pixels_size = premsz;
  if (!opened) {
    pixels_size = uint32_t(pic_w) * pic_h * 4;
    pixels = static_cast<uint8_t*>(malloc(pixels_size));
    if (!pixels) return -1;
  }
  uint8_t* old_map = picmap;
  // With picmap cleared, NewDisplayBitmap cannot free the old bitmap; it is restored if that
  // allocation fails.
  picmap = nullptr;
  if (NewDisplayBitmap(zoom_mod && !TooLargeToZoom(pic_w, pic_h)) != 0) {
    picmap = old_map;
    if (pixels != premap) mfree(pixels);
    return -1;
  }
  if (old_map) mfree(old_map);
  if (pixels != premap) {
    if (premap) mfree(premap);
    premap = pixels;
    premsz = pixels_size;
    const uint8_t* back = COL[COL_BACK];
    // The R, G, B, A slot is written as B, G, R, A.
    for (uint32_t i = 0; i < premsz; i += 4) {
      premap[i] = back[2];
      premap[i + 1] = back[1];
      premap[i + 2] = back[0];
      premap[i + 3] = back[3];
    }
  }
  return 0;
}

void FreePicture(void) {
  if (premap) mfree(premap);
  if (picmap) mfree(picmap);
  premap = picmap = nullptr;
  pic1.bitmap = nullptr;
}

// Each pixel is written z x z times; 8 bits keep the top 3 of red, 3 of green and 2 of blue (white
// gives 0xFF), and 16 bits store 5-6-5 low byte first (pure red 0xF800 gives 00 F8).
void dopicmod(void) {
  if (!premap || !picmap) return;
  int z = Zoom();
  int row = pic_w * z;
  for (int y = 0; y < pic_h; ++y) {
    for (int x = 0; x < pic_w; ++x) {
      const uint8_t* p = premap + 4 * (y * pic_w + x);
      uint8_t b = p[0], g = p[1], r = p[2];
      for (int dy = 0; dy < z; ++dy) {
        for (int dx = 0; dx < z; ++dx) {
          int at = (y * z + dy) * row + x * z + dx;
          if (pic_mod == PIC_MOD_8) {
            picmap[at] = uint8_t((r & 0xE0) | ((g >> 3) & 0x1C) | (b >> 6));
          } else if (pic_mod == PIC_MOD_16) {
            uint16_t v = uint16_t(((r << 8) & 0xF800) | ((g << 3) & 0x07E0) | (b >> 3));
            picmap[2 * at] = uint8_t(v);
            picmap[2 * at + 1] = uint8_t(v >> 8);
          } else {
            uint8_t* q = picmap + 4 * at;
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            q[3] = p[3];
          }
        }
      }
    }
  }
}

void PutPixel(int x, int y, const uint8_t* rgba) {
  // Coordinates outside the picture are ignored.
  if (!premap || x < 0 || y < 0 || x >= pic_w || y >= pic_h) return;
  uint8_t* p = premap + 4 * (y * pic_w + x);
  p[0] = rgba[2];
  p[1] = rgba[1];
  p[2] = rgba[0];
  p[3] = rgba[3];
}

// The first cursor colour and the previews follow colour 1 and colour 2.
static void FollowColours(void) {
  CopyRGB(dop_col0, COL[COL_1]);
  CopyRGB(dop_col, COL[COL_1]);
  CopyRGB(dop_col + 4, COL[COL_2]);
}

// Only R, G and B swap; each slot keeps its own alpha.
void cangecol(void) {
  for (int i = 0; i < 3; ++i) {
    uint8_t t = COL[COL_1][i];
    COL[COL_1][i] = COL[COL_2][i];
    COL[COL_2][i] = t;
  }
  FollowColours();
}

void colset(void) {
  CopyRGB(COL[ednm], edcl);
  if (ednm == COL_BACK)
    cangefon();
  else
    FollowColours();
}

// Pixels whose R, G and B equal the saved background take the new one, alpha included, so a white
// pixel with alpha 80 becomes opaque.
void cangefon(void) {
  if (!premap) return;
  const uint8_t* old = COL[COL_SAVED_BACK];
  for (uint32_t i = 0; i < premsz; i += 4) {
    uint8_t* p = premap + i;
    if (p[0] == old[2] && p[1] == old[1] && p[2] == old[0]) PutPixel(int(i / 4 % pic_w), int(i / 4 / pic_w), COL[COL_BACK]);
  }
}
