// GPF files: a 32-byte header, then the packed pixel stream of format 0x88. The reader keeps the
// file from byte 24 on (8 reserved bytes, then the stream) behind the record.
#include "frame/image.h"

#define GPF_HEADER 32
#define GPF_KEPT_FROM 24
#define GPF_RUN_MAX 126

// 1 when whole records of the stream, inside `len` bytes, give exactly `pixels` pixels.
static int stream_fits(const uint8_t* s, int len, int pixels) {
  int at = 0, done = 0;
  while (done < pixels) {
    if (at >= len) return 0;
    int c = int8_t(s[at++]);
    int n = c < 0 ? -c : c;
    if (n == 0 || n > GPF_RUN_MAX || n > pixels - done) return 0;
    int bytes = c > 0 ? 2 : 2 * n;
    if (bytes > len - at) return 0;
    at += bytes;
    done += n;
  }
  return 1;
}

IMGHDR* _ReadGPF(char* buf, int len) {
  const auto* f = reinterpret_cast<const uint8_t*>(buf);
  IMGHDR* img = nullptr;
  if (len >= GPF_HEADER && f[20] && f[21] && f[22] == IMG_PACKED565 &&
      stream_fits(f + GPF_HEADER, len - GPF_HEADER, f[20] * f[21]))
    img = static_cast<IMGHDR*>(malloc(size_t(len)));
  if (img) {
    img->w = f[20];
    img->h = f[21];
    img->bpnum = f[22];
    img->bitmap = reinterpret_cast<uint8_t*>(img + 1);
    memcpy(img->bitmap, buf + GPF_KEPT_FROM, size_t(len - GPF_KEPT_FROM));
  }
  mfree(buf);
  return img;
}

static uint8_t* put_pixel(uint8_t* out, uint16_t p) {
  out[0] = uint8_t(p);
  out[1] = uint8_t(p >> 8);
  return out + 2;
}

// Runs of 2 to 126 equal pixels, and between them the other pixels given one by one; a lone last
// pixel is a run of 1. Returns the bytes written: at most 3 a pixel.
static int pack(const uint16_t* px, int n, uint8_t* out) {
  uint8_t* o = out;
  int i = 0;
  while (i < n) {
    int r = 1;
    while (i + r < n && r < GPF_RUN_MAX && px[i + r] == px[i]) r++;
    if (r >= 2 || i == n - 1) {
      *o++ = uint8_t(r);
      o = put_pixel(o, px[i]);
      i += r;
      continue;
    }
    int l = 0;
    while (l < GPF_RUN_MAX && i + l < n - 1 && px[i + l] != px[i + l + 1]) l++;
    *o++ = uint8_t(-l);
    for (int k = 0; k < l; ++k) o = put_pixel(o, px[i + k]);
    i += l;
  }
  return int(o - out);
}

int SaveGPF(const char* path, const uint16_t* pixels, int w, int h) {
  if (w < 1 || w > 255 || h < 1 || h > 255) return 0;
  auto* packed = static_cast<uint8_t*>(malloc(size_t(w) * h * 3));
  if (!packed) return 0;
  int size = pack(pixels, w * h, packed);
  uint8_t header[GPF_HEADER];
  zeromem(header, GPF_HEADER);
  memcpy(header, "GraphicPatchFile", 16);
  header[20] = uint8_t(w);
  header[21] = uint8_t(h);
  header[22] = IMG_PACKED565;
  unsigned int err;
  int written = 0;
  int f = fopen(path, A_ReadWrite | A_Create | A_Truncate | A_BIN, P_READ | P_WRITE, &err);
  if (f != -1) {
    written = fwrite(f, header, GPF_HEADER, &err) == GPF_HEADER && fwrite(f, packed, size, &err) == size;
    fclose(f, &err);
    // A cut-off file would only be a damaged picture.
    if (!written) unlink(path, &err);
  }
  mfree(packed);
  return written;
}
