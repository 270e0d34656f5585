// Image records and handles: making, measuring, drawing and releasing them, and screenshots.
#include "frame/image.h"

// A handle that is not built in holds the record's address as an int, and this turns it back into
// a pointer.
static IMGHDR* record_of(int img) { return reinterpret_cast<IMGHDR*>(static_cast<intptr_t>(img)); }
// The unsigned cast puts negative handles above the limit, so they count as records and not as
// built-in images.
static bool is_builtin(int img) { return static_cast<unsigned>(img) < IMAGE_BUILTIN_LIMIT; }

IMGHDR* ImageCreateHdr(uint8_t** pixels, int w, int h, int bytes, int format) {
  // The width and height must fit the record's one-byte fields, so a screen taller or wider than
  // 255 makes MakeFullScreenShot return null.
  if (w < 0 || w > 255 || h < 0 || h > 255 || bytes < 0) return nullptr;
  IMGHDR* img = static_cast<IMGHDR*>(malloc(size_t(bytes) + 12));
  if (!img) return nullptr;
  img->w = uint8_t(w);
  img->h = uint8_t(h);
  img->bpnum = uint16_t(format);
  // The pixels lie in the same block, right after the record, which is how ImageFree tells them
  // apart.
  img->bitmap = reinterpret_cast<uint8_t*>(img + 1);
  *pixels = img->bitmap;
  return img;
}

IMGHDR* MakeFullScreenShot(void) {
  int w = ScreenW(), h = ScreenH();
  uint8_t* pixels;
  // Two bytes per RGB565 pixel: a 176x220 screen needs 77440 bytes.
  IMGHDR* img = ImageCreateHdr(&pixels, w, h, w * h * 2, IMG_RGB565);
  if (img) memcpy(pixels, RamScreenBuffer(), size_t(w) * h * 2);
  return img;
}

void ImageDraw(int img, int x, int y) {
  if (!img) return;
  if (is_builtin(img)) {
    DrawImg(x, y, img);
    return;
  }
  DrwImg(record_of(img), x, y, GetPaletteAdrByColorIndex(0), GetPaletteAdrByColorIndex(1));
}

void DrwImg(IMGHDR* img, int x, int y, const char* pen, const char* brush) {
  RECT rc;
  DRWOBJ obj;
  StoreXYWHtoRECT(&rc, x, y, img->w, img->h);
  SetPropTo_Obj5(&obj, &rc, 0, img);
  SetColor(&obj, pen, brush);
  DrawObject(&obj);
}

int ImageHeight(int img) {
  if (!img) return 0;
  return is_builtin(img) ? GetImgHeight(img) : record_of(img)->h;
}

// The PNG reader's pixels are a block of their own; everyone else's follow the record.
void ImageFree(int img) {
  // Zero and built-in handles own no memory.
  if (!img || is_builtin(img)) return;
  IMGHDR* hdr = record_of(img);
  // A bitmap that does not follow the record is a block of its own and is freed before the record.
  if (hdr->bitmap != reinterpret_cast<uint8_t*>(hdr + 1)) mfree(hdr->bitmap);
  mfree(hdr);
}
