#include "images/image_records.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "phone.h"

namespace sim {

namespace {

// 3 and 2 bits spread over 5 and 6 so that white stays white.
uint16_t rgb565_of_rgb332(uint8_t p) {
  if (p == IMG_RGB332_CLEAR) return IMG_RGB565_CLEAR;
  unsigned r = p >> 5, g = (p >> 2) & 7, b = p & 3;
  return uint16_t((r << 2 | r >> 1) << 11 | (g << 3 | g) << 5 | (b << 3 | b << 1 | b >> 1));
}

[[noreturn]] void broken(const char* what) {
  Phone::current().fault(std::string("DrawObject: packed picture with ") + what);
}

// The stream's records in order: a count c of 1..126 repeats the next pixel c times, -1..-126
// gives -c pixels one by one. The image record does not say where the stream ends, so a record
// reaching past the picture is the only damage that can be seen.
void unpack(const uint8_t* s, std::vector<uint16_t>& out) {
  size_t at = 0;
  auto pixel = [&s] {
    uint16_t p = uint16_t(s[0] | s[1] << 8);
    s += 2;
    return p;
  };
  while (at < out.size()) {
    int c = int8_t(*s++);
    size_t n = size_t(c < 0 ? -c : c);
    if (n == 0 || n > 126) broken("a record count of 0, 127 or -127 and beyond");
    if (n > out.size() - at) broken("a record beyond the picture's last pixel");
    if (c > 0) {
      uint16_t p = pixel();
      for (size_t i = 0; i < n; ++i) out[at++] = p;
    } else {
      for (size_t i = 0; i < n; ++i) out[at++] = pixel();
    }
  }
}

}  // namespace

Picture picture_of(const IMGHDR& img) {
  if (!img.bitmap && img.w && img.h) Phone::current().fault("DrawObject: image record without pixels");
  Picture pic;
  pic.width = img.w;
  pic.height = img.h;
  pic.pixels.resize(size_t(img.w) * img.h);
  switch (img.bpnum) {
    case IMG_RGB332:
      for (size_t i = 0; i < pic.pixels.size(); ++i) pic.pixels[i] = rgb565_of_rgb332(img.bitmap[i]);
      break;
    case IMG_RGB565:
      std::memcpy(pic.pixels.data(), img.bitmap, pic.pixels.size() * 2);
      break;
    case IMG_PACKED565:
      unpack(img.bitmap + 8, pic.pixels);
      break;
    case IMG_BGRA32:
      pic.alpha.resize(pic.pixels.size());
      for (size_t i = 0; i < pic.pixels.size(); ++i) {
        const uint8_t* p = img.bitmap + 4 * i;
        pic.pixels[i] = rgb565(p[2], p[1], p[0]);
        pic.alpha[i] = p[3];
      }
      break;
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "DrawObject: pixel format 0x%X is not provided", img.bpnum);
      Phone::current().fault(text);
    }
  }
  return pic;
}

}  // namespace sim
