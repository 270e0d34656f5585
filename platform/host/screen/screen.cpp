/*
 * Implements Screen's RGB565 pixel store and its drawing primitives. The constructor takes the
 * shared frame buffer when claim_frame_buffer gives it and otherwise allocates its own zeroed
 * vector; the move constructor carries either kind over, and the destructor hands pixels_ back to
 * release_frame_buffer. plot, plot565 and blend565 drop points outside the screen and count each
 * stored pixel in pixels_written_. fill clips a rectangle, blends translucent colours pixel by
 * pixel, and writes opaque colours row by row before telling covered() so that text records
 * beneath can be dropped. png encodes the buffer through libpng into memory, and write_png saves
 * those bytes to a file.
 */
#include "screen.h"

#include "screen/frame_buffer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace sim {

Screen::Screen(int width, int height) : width_(width), height_(height) {
  pixels_ = claim_frame_buffer(size_t(width) * height);
  if (!pixels_) {
    own_pixels_.assign(size_t(width) * height, 0);
    pixels_ = own_pixels_.data();
  }
}

Screen::Screen(Screen&& other) noexcept
    : width_(other.width_), height_(other.height_), own_pixels_(std::move(other.own_pixels_)),
      texts_(std::move(other.texts_)), pixels_written_(other.pixels_written_) {
  // An empty own_pixels_ means the other screen was using the frame buffer, so this screen takes
  // over that pointer; otherwise it points into the vector it has just taken.
  pixels_ = own_pixels_.empty() ? other.pixels_ : own_pixels_.data();
  // The moved-from screen keeps no pointer to the pixels this screen now uses.
  other.pixels_ = nullptr;
}

Screen::~Screen() { release_frame_buffer(pixels_); }

void Screen::plot565(int x, int y, uint16_t c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ++pixels_written_;
  pixels_[size_t(y) * width_ + x] = c;
}

void Screen::blend565(int x, int y, uint16_t c, uint8_t alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha == 0) return;
  ++pixels_written_;
  uint16_t& p = pixels_[size_t(y) * width_ + x];
  uint8_t under[3], over[3];
  rgb888(p, under);
  rgb888(c, over);
  // alpha runs out of 255 here, not 100: 255 over 0 at alpha 128 gives (255*128 + 0*127)/255 =
  // 128.
  auto mix = [alpha](int u, int o) { return uint8_t((o * alpha + u * (255 - alpha)) / 255); };
  p = rgb565(mix(under[0], over[0]), mix(under[1], over[1]), mix(under[2], over[2]));
}

void Screen::plot(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a == 0) return;
  ++pixels_written_;
  uint16_t& p = pixels_[size_t(y) * width_ + x];
  // Firmware alpha runs 0..100, and anything at 100 or above replaces the pixel without blending.
  if (c.a >= 100) {
    p = rgb565(c.r, c.g, c.b);
    return;
  }
  uint8_t under[3];
  rgb888(p, under);
  // This is a percentage mix: red 255 at a=50 over black gives (255*50 + 0*50)/100 = 127.
  auto mix = [&](int u, int over) { return uint8_t((over * c.a + u * (100 - c.a)) / 100); };
  p = rgb565(mix(under[0], c.r), mix(under[1], c.g), mix(under[2], c.b));
}

void Screen::fill(int x1, int y1, int x2, int y2, Rgba c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, width_ - 1);
  y2 = std::min(y2, height_ - 1);
  if (x1 > x2 || y1 > y2 || c.a == 0) return;
  // Translucent fills go through plot so that each pixel blends with what lies under it; they
  // never call covered(), so texts beneath them stay recorded as visible.
  if (!c.opaque()) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) plot(x, y, c);
    return;
  }
  // Opaque: whole rows at once (the idle screen repaints itself on every message).
  uint16_t value = rgb565(c.r, c.g, c.b);
  for (int y = y1; y <= y2; ++y) {
    uint16_t* row = pixels_ + size_t(y) * width_;
    std::fill(row + x1, row + x2 + 1, value);
  }
  pixels_written_ += uint64_t(x2 - x1 + 1) * uint64_t(y2 - y1 + 1);
  // Only the clipped part of an opaque fill is reported, after the pixels are written.
  covered(x1, y1, x2, y2);
}

std::vector<uint8_t> Screen::png(int scale) const {
  std::vector<uint8_t> out;
  // A scale outside 1..16 returns no bytes.
  if (scale < 1 || scale > 16) return out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng longjmps back here on any write error; the partly built structs are freed and an empty
  // result is returned.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // Encoded bytes are appended to `out` through this callback, and no flush function is set.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(width_ * scale), png_uint_32(height_ * scale), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One scaled row is built once per screen row and then written `scale` times.
  std::vector<png_byte> row(size_t(width_) * scale * 3);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      uint8_t rgb[3];
      rgb888(pixel(x, y), rgb);
      // Each pixel is repeated `scale` times: at scale 2, pixel x=3 fills the bytes starting at
      // offsets 18 and 21.
      for (int k = 0; k < scale; ++k) std::copy(rgb, rgb + 3, &row[(size_t(x) * scale + k) * 3]);
    }
    for (int k = 0; k < scale; ++k) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool Screen::write_png(const std::string& path, int scale) const {
  std::vector<uint8_t> bytes = png(scale);
  if (bytes.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The fclose result counts too, because buffered data can still fail to reach the file when it
  // is closed.
  return std::fclose(f) == 0 && written;
}

}  // namespace sim
