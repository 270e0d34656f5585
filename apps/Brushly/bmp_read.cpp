// Reading a 32-bit BMP file into the picture. Nothing in the header is trusted: the size comes
// from width and height, the pixels from the data offset, and every read is counted.
#include "brushly.h"

#define BMP_SEEK_SET 0
#define BMP_SEEK_END 2
#define BMP_INFO_HEADER 40
#define BMP_V4_HEADER 108
#define BMP_V5_HEADER 124
#define BMP_RGB 0
#define BMP_BITFIELDS 3
#define MASK_RED 0x00FF0000u
#define MASK_GREEN 0x0000FF00u
#define MASK_BLUE 0x000000FFu
#define MASK_ALPHA 0xFF000000u

static BMP_HEADER rBMP;

static int ReadAll(int fd, void* buf, int len) {
  unsigned int err;
  return fread(fd, buf, len, &err) == len;
}

static int KnownHeader(uint32_t size) {
  return size == BMP_INFO_HEADER || size == BMP_V4_HEADER || size == BMP_V5_HEADER;
}

// Compression 0, or bit fields that name the bytes B, G, R (and A) as they lie. *alpha_mask
// becomes 0 when the file says that it has no alpha.
static int KnownLayout(int fd, uint32_t* alpha_mask) {
  *alpha_mask = MASK_ALPHA;
  if (rBMP.compression == BMP_RGB) return 1;
  if (rBMP.compression != BMP_BITFIELDS) return 0;
  // The masks follow a 40-byte header, or lie inside the longer ones, at the same place.
  uint32_t masks[4] = {0, 0, 0, MASK_ALPHA};
  int count = rBMP.header_size == BMP_INFO_HEADER ? 3 : 4;
  if (!ReadAll(fd, masks, 4 * count)) return 0;
  *alpha_mask = masks[3];
  return masks[0] == MASK_RED && masks[1] == MASK_GREEN && masks[2] == MASK_BLUE &&
         (masks[3] == MASK_ALPHA || masks[3] == 0);
}

// Most writers leave the fourth byte 0 in files without alpha: such pictures are opaque.
static void OpaqueUnlessAlpha(uint32_t alpha_mask) {
  int any = 0;
  for (uint32_t i = 3; i < premsz; i += 4) any |= premap[i];
  if (any && alpha_mask) return;
  for (uint32_t i = 3; i < premsz; i += 4) premap[i] = 0xFF;
}

static int ReadPixels(int fd, int top_down) {
  uint32_t row = 4u * pic_w;
  for (int k = 0; k < pic_h; ++k) {
    int y = top_down ? k : pic_h - 1 - k;
    if (!ReadAll(fd, premap + uint32_t(y) * row, int(row))) return 0;
  }
  return 1;
}

static int ReadFile(int fd) {
  char id[2];
  if (!ReadAll(fd, id, 2) || id[0] != 'B' || id[1] != 'M') return BMP_NOT_BMP;
  if (!ReadAll(fd, &rBMP, sizeof rBMP)) return BMP_NOT_BMP;
  if (rBMP.bits != 32 || !KnownHeader(rBMP.header_size)) return BMP_UNSUPPORTED;
  int32_t w = rBMP.width, h = rBMP.height;
  int top_down = h < 0;
  if (top_down) h = -h;
  if (w < 1 || w > PIC_MAX || h < 1 || h > PIC_MAX) return BMP_UNSUPPORTED;
  uint32_t alpha_mask;
  if (!KnownLayout(fd, &alpha_mask)) return BMP_UNSUPPORTED;
  unsigned int err, err2;
  uint32_t size = uint32_t(lseek(fd, 0, BMP_SEEK_END, &err, &err2));
  uint32_t pixels = 4u * uint32_t(w) * uint32_t(h);
  uint32_t offset = rBMP.data_offset;
  if (offset < 14 + rBMP.header_size || offset > size || size - offset < pixels) return BMP_NOT_BMP;
  if (uint32_t(lseek(fd, offset, BMP_SEEK_SET, &err, &err2)) != offset) return BMP_NOT_BMP;
  auto* map = static_cast<uint8_t*>(malloc(pixels));
  if (!map) return BMP_NO_MEMORY;
  premap = map;
  premsz = pixels;
  pic_w = uint16_t(w);
  pic_h = uint16_t(h);
  if (!ReadPixels(fd, top_down)) {
    mfree(premap);
    premap = nullptr;
    premsz = 0;
    return BMP_NOT_BMP;
  }
  OpaqueUnlessAlpha(alpha_mask);
  return BMP_OK;
}

int readBMP(const char* path) {
  unsigned int err;
  int fd = fopen(path, A_ReadOnly | A_BIN, P_READ, &err);
  if (fd < 0) return BMP_NOT_OPENED;
  int result = ReadFile(fd);
  fclose(fd, &err);
  return result;
}
