// The phone's display: a 16-bit (RGB565) frame buffer with clipping to the screen.
// Colours come as the firmware's 4 bytes red, green, blue, alpha (alpha 0..100, 100 opaque).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Rgba {
  uint8_t r, g, b, a;
  static Rgba from(const void* firmware_colour) {
    auto* c = static_cast<const uint8_t*>(firmware_colour);
    return Rgba{c[0], c[1], c[2], c[3]};
  }
};

inline uint16_t rgb565(uint8_t r, uint8_t g, uint8_t b) {
  return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Spreads 5 and 6 bits over the full 8, so that white stays white.
inline void rgb888(uint16_t p, uint8_t out[3]) {
  out[0] = uint8_t(((p >> 11) & 31) * 255 / 31);
  out[1] = uint8_t(((p >> 5) & 63) * 255 / 63);
  out[2] = uint8_t((p & 31) * 255 / 31);
}

class Screen {
 public:
  Screen(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  uint16_t* buffer() { return pixels_.data(); }
  const std::vector<uint16_t>& pixels() const { return pixels_; }
  uint16_t pixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

  // Blends by alpha; points outside the screen are dropped.
  void plot(int x, int y, Rgba c);
  void plot565(int x, int y, uint16_t c);
  // Inclusive corners, in any order.
  void fill(int x1, int y1, int x2, int y2, Rgba c);

  // Text as DrawString draws it (fonts by number, box, attributes); recorded for visible_texts().
  void draw_text(std::u16string_view text, int x1, int y1, int x2, int y2, int font, int attr, Rgba pen,
                 Rgba brush);
  int font_height(int font) const;
  int text_width(std::u16string_view text, int font) const;
  // The texts visible now, one per DrawString, sorted by top then left, as UTF-8 without colour
  // escapes and pictograms. A text is dropped once a later drawing covers its box entirely.
  std::vector<std::string> visible_texts() const;

  // Writes the screen as an 8-bit RGB PNG; false on an I/O error.
  bool write_png(const std::string& path) const;

 private:
  int width_;
  int height_;
  std::vector<uint16_t> pixels_;
};

}  // namespace sim
