// Pictures: image records, drawing objects, the PNG decoder's state.
#pragma once

#include "layout.h"
#include "geometry.h"

// Image record: a handle below 0x10000 is a built-in picture number instead.
struct IMGHDR {
  uint8_t w;
  uint8_t h;
  uint16_t bpnum;
  uint8_t* bitmap;
};
FW_LAYOUT(IMGHDR, 8);
FW_OFFSET(IMGHDR, bpnum, 2);
FW_OFFSET(IMGHDR, bitmap, 4);

// Pixel formats of an image record (IMGHDR.bpnum). Rows run top to bottom without padding.
#define IMG_RGB332 5          // 1 byte a pixel: red 3 bits (7-5), green 3 (4-2), blue 2 (1-0)
#define IMG_RGB565 8          // 2 bytes a pixel, little-endian: red 5 bits, green 6, blue 5
#define IMG_PACKED565 0x88    // 8 reserved bytes, then the packed pixel stream of a GPF file
#define IMG_BGRA32 10         // 4 bytes a pixel: blue, green, red, alpha (0 clear, 0xFF opaque, blends between)
#define IMG_RGB332_CLEAR 0xC0     // the transparent value of format 5
#define IMG_RGB565_CLEAR 0xE000   // the transparent value of formats 8 and 0x88

// A drawing object: DrawObject draws what the SetPropTo_ services made of it, in the colours
// SetColor gave it.
struct DRWOBJ {
  uint8_t kind;  // DRWOBJ_PICTURE, or 0 before any SetPropTo_
  uint8_t unk1[3];
  RECT rc;       // the area drawn; the picture is clipped to it
  IMGHDR* img;
  char pen[4];
  char brush[4];
};
FW_LAYOUT(DRWOBJ, 24);
FW_OFFSET(DRWOBJ, rc, 4);
FW_OFFSET(DRWOBJ, img, 12);
FW_OFFSET(DRWOBJ, pen, 16);
FW_OFFSET(DRWOBJ, brush, 20);

#define DRWOBJ_PICTURE 5  // made by SetPropTo_Obj5

// PNG decoder state (libpng 1.2's layout). Programs touch only its start: the buffer that their
// setjmp fills and to which the decoder returns on an error.
struct PNG_STRUCT {
  int jmpbuf[64];
};
FW_LAYOUT(PNG_STRUCT, 256);

// An entry of the firmware's picture table, which GetPITaddr gives for a picture number.
struct PIT_ENTRY {
  uint16_t unk0;
  uint16_t w;
  uint16_t h;
  uint16_t unk6[2];
  uint16_t format;  // 8: RGB565
  uint32_t pixels;  // where the pixels lie, from 0xA0000000
  uint32_t unk16;
};
FW_LAYOUT(PIT_ENTRY, 20);
FW_OFFSET(PIT_ENTRY, w, 2);
FW_OFFSET(PIT_ENTRY, h, 4);
FW_OFFSET(PIT_ENTRY, format, 10);
FW_OFFSET(PIT_ENTRY, pixels, 12);
