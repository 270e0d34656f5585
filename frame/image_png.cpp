// PNG files through the firmware's decoder (the libpng 1.2 calls): into format 5 records for
// drawing, and into format 8 pixels for the converter.
#include "frame/image.h"

int ImagePNGEnabled = 1;

// What the decoder is told, as libpng 1.2 numbers it.
#define PNG_COLOR_TYPE_GRAY 0
#define PNG_COLOR_TYPE_PALETTE 3
#define PNG_COLOR_TYPE_GRAY_ALPHA 4
#define PNG_INFO_tRNS 0x10
#define PNG_FILLER_AFTER 1
#define PNG_SIGNATURE_READ 4  // the loader has read the first four bytes
#define IMAGE_SIDE_MAX 255

// One decode: where the bytes come from and how each RGBA pixel is stored, then what it made.
struct PNG_DECODE {
  void (*read)(PNG_STRUCT* png, unsigned char* data, size_t len);
  void* source;
  int pixel_size;
  void (*store)(uint8_t* to, const uint8_t* rgba);
  PNG_STRUCT* png;
  PNG_INFO* info;
  PNG_INFO* end_info;
  uint8_t* row;
  uint8_t* pixels;
  int width;
  int height;
};

static void* png_alloc(PNG_STRUCT*, uint32_t size) { return malloc(size); }
static void png_release(PNG_STRUCT*, void* p) { mfree(p); }

struct PNG_MEMORY {
  const char* buf;
  int len;
  int pos;
};

// Past the end of the data the decoder gets zeros: a chunk of them is broken, which ends the
// decode with an error instead of reading beyond the buffer.
static void read_memory(PNG_STRUCT* png, unsigned char* data, size_t len) {
  auto* m = static_cast<PNG_MEMORY*>(png_get_io_ptr(png));
  size_t left = m->pos < m->len ? size_t(m->len - m->pos) : 0;
  size_t n = len < left ? len : left;
  memcpy(data, m->buf + m->pos, n);
  m->pos += int(n);
  zeromem(data + n, int(len - n));
}

static void read_file(PNG_STRUCT* png, unsigned char* data, size_t len) {
  unsigned int err;
  int got = fread(*static_cast<int*>(png_get_io_ptr(png)), data, int(len), &err);
  if (got < 0) got = 0;
  zeromem(data + got, int(len - size_t(got)));
}

// An opaque pixel that comes out as the transparent value is moved to the next one, so that it
// stays visible.
static void store_rgb332(uint8_t* to, const uint8_t* p) {
  uint8_t v = uint8_t((p[0] & 0xE0) | ((p[1] >> 3) & 0x1C) | (p[2] >> 6));
  *to = p[3] == 0 ? IMG_RGB332_CLEAR : v == IMG_RGB332_CLEAR ? IMG_RGB332_CLEAR + 1 : v;
}

static void store_rgb565(uint8_t* to, const uint8_t* p) {
  auto v = uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
  v = p[3] == 0 ? IMG_RGB565_CLEAR : v == IMG_RGB565_CLEAR ? IMG_RGB565_CLEAR + 1 : v;
  to[0] = uint8_t(v);
  to[1] = uint8_t(v >> 8);
}

// 1 when every row was read. The decoder's errors come back to the setjmp here, so this function
// is never inlined into its callers: their locals stay out of what a longjmp may leave stale.
__attribute__((noinline)) static int decode(PNG_DECODE* d) {
  d->png = png_create_read_struct_2("1.2.5", nullptr, nullptr, nullptr, nullptr, png_alloc, png_release);
  if (!d->png) return 0;
  d->info = png_create_info_struct(d->png);
  d->end_info = png_create_info_struct(d->png);
  if (!d->info || !d->end_info) return 0;
  if (setjmp(d->png->jmpbuf)) return 0;
  png_set_read_fn(d->png, d->source, d->read);
  png_set_sig_bytes(d->png, PNG_SIGNATURE_READ);
  png_read_info(d->png, d->info);
  uint32_t w, h;
  int depth, type;
  png_get_IHDR(d->png, d->info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
  if (w > IMAGE_SIDE_MAX || h > IMAGE_SIDE_MAX) return 0;
  if (depth == 16) png_set_strip_16(d->png);
  if (depth < 8) png_set_packing(d->png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d->png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d->png);
  if (png_get_valid(d->png, d->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d->png);
  png_set_filler(d->png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(d->png, d->info);
  if (png_get_rowbytes(d->png, d->info) != w * 4) return 0;
  d->row = static_cast<uint8_t*>(malloc(w * 4));
  d->pixels = static_cast<uint8_t*>(malloc(w * h * uint32_t(d->pixel_size)));
  if (!d->row || !d->pixels) return 0;
  d->width = int(w);
  d->height = int(h);
  for (uint32_t y = 0; y < h; ++y) {
    png_read_row(d->png, d->row, nullptr);
    uint8_t* out = d->pixels + y * w * uint32_t(d->pixel_size);
    for (uint32_t x = 0; x < w; ++x) d->store(out + x * uint32_t(d->pixel_size), d->row + 4 * x);
  }
  png_read_end(d->png, d->end_info);
  return 1;
}

// Releases the decoder and the row; the pixels only when the decode failed.
static void end_decode(PNG_DECODE* d, int ok) {
  png_destroy_read_struct(&d->png, &d->info, &d->end_info);
  if (d->row) mfree(d->row);
  if (!ok && d->pixels) mfree(d->pixels);
}

IMGHDR* _ReadPNG(char* buf, int len) {
  IMGHDR* img = nullptr;
  if (ImagePNGEnabled) {
    PNG_MEMORY memory = {buf, len, PNG_SIGNATURE_READ};
    PNG_DECODE d = {.read = read_memory, .source = &memory, .pixel_size = 1, .store = store_rgb332};
    int ok = decode(&d);
    if (ok) img = static_cast<IMGHDR*>(malloc(sizeof(IMGHDR)));
    if (img) {
      img->w = uint8_t(d.width);
      img->h = uint8_t(d.height);
      img->bpnum = IMG_RGB332;
      img->bitmap = d.pixels;
    }
    end_decode(&d, img != nullptr);
  }
  mfree(buf);
  return img;
}

uint16_t* ReadPNG(const char* path, int* w, int* h) {
  unsigned int err;
  int f = fopen(path, A_ReadOnly | A_BIN, P_READ, &err);
  if (f == -1) return nullptr;
  char signature[PNG_SIGNATURE_READ];
  uint8_t* pixels = nullptr;
  if (fread(f, signature, PNG_SIGNATURE_READ, &err) == PNG_SIGNATURE_READ && IsPNGSignature(signature)) {
    PNG_DECODE d = {.read = read_file, .source = &f, .pixel_size = 2, .store = store_rgb565};
    int ok = decode(&d);
    if (ok) {
      pixels = d.pixels;
      *w = d.width;
      *h = d.height;
    }
    end_decode(&d, ok);
  }
  fclose(f, &err);
  return reinterpret_cast<uint16_t*>(pixels);
}
