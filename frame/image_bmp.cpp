// Windows bitmaps of 16 and 24 bits per pixel into format 8 records. Every size and offset the
// file gives is checked against the buffer; anything else is no image.
#include "frame/image.h"

#define BMP_HEADER 54     // file header and the smallest information header
#define BMP_MASKS_END 66  // the three colour masks of a file with bit fields follow the header
#define BI_RGB 0
#define BI_BITFIELDS 3

static uint32_t le16(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8); }
static uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

// Blue, green, red bytes.
static uint16_t from_24bit(const uint8_t* p) { return uint16_t((p[0] >> 3) | (p[1] >> 2) << 5 | (p[2] >> 3) << 11); }
// 5 bits of each colour; green is doubled to 6 bits.
static uint16_t from_555(uint32_t v) { return uint16_t((v & 0x1F) | ((v >> 5) & 0x1F) << 6 | ((v >> 10) & 0x1F) << 11); }
// Green keeps its top 5 bits, as from 5-5-5.
static uint16_t from_565(uint32_t v) { return uint16_t(v & 0xFFDF); }

// The 16-bit layout by the compression and masks: 5-5-5 or 5-6-5; null for any other.
static uint16_t (*pixel16_of(const uint8_t* f, int len))(uint32_t) {
  uint32_t compression = le32(f + 30);
  if (compression == BI_RGB) return from_555;
  if (compression != BI_BITFIELDS || len < BMP_MASKS_END || le32(f + 62) != 0x1F) return nullptr;
  uint32_t red = le32(f + 54), green = le32(f + 58);
  if (red == 0x7C00 && green == 0x3E0) return from_555;
  if (red == 0xF800 && green == 0x7E0) return from_565;
  return nullptr;
}

static IMGHDR* decode(const uint8_t* f, int len) {
  if (len < BMP_HEADER) return nullptr;
  uint32_t bpp = le16(f + 28);
  auto w = int32_t(le32(f + 18)), h = int32_t(le32(f + 22));
  // Bottom-up files only (a negative height is a top-down one), and no side beyond a record's.
  if (w < 1 || w > 255 || h < 1 || h > 255) return nullptr;
  uint16_t (*pixel16)(uint32_t) = nullptr;
  if (bpp == 16) {
    pixel16 = pixel16_of(f, len);
    if (!pixel16) return nullptr;
  } else if (bpp != 24 || le32(f + 30) != BI_RGB) {
    return nullptr;
  }
  // Rows are padded to whole 32-bit words.
  uint32_t stride = (uint32_t(w) * bpp / 8 + 3) & ~3u;
  uint32_t data = le32(f + 10);
  if (data < BMP_HEADER || data > uint32_t(len) || (uint32_t(len) - data) / stride < uint32_t(h)) return nullptr;
  uint8_t* pixels;
  IMGHDR* img = ImageCreateHdr(&pixels, w, h, w * h * 2, IMG_RGB565);
  if (!img) return nullptr;
  auto* out = reinterpret_cast<uint16_t*>(pixels);
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = f + data + uint32_t(row) * stride;
    uint16_t* dst = out + (h - 1 - row) * w;
    for (int x = 0; x < w; ++x) dst[x] = bpp == 24 ? from_24bit(src + 3 * x) : pixel16(le16(src + 2 * x));
  }
  return img;
}

IMGHDR* _ReadBMP(char* buf, int len) {
  IMGHDR* img = decode(reinterpret_cast<const uint8_t*>(buf), len);
  mfree(buf);
  return img;
}
