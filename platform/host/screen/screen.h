// The phone's display: a 16-bit (RGB565) frame buffer with clipping to the screen.
// Colours come as the firmware's 4 bytes red, green, blue, alpha (alpha 0..100, 100 opaque).
#pragma once

#include <algorithm>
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
  bool opaque() const { return a >= 100; }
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

// Coordinates from programs are pulled into ±2^29 before any arithmetic, so that no size, centre
// or slope overflows; everything that far out is off the screen anyway.
inline int clamp_coord(int v) { return std::clamp(v, -(1 << 29), 1 << 29); }

// An inclusive rectangle; empty when a corner is past the other.
struct Box {
  int x1, y1, x2, y2;
  bool empty() const { return x1 > x2 || y1 > y2; }
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  Box intersect(const Box& o) const {
    return Box{std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
  }
  bool operator==(const Box&) const = default;
};

class Screen {
 public:
  // The phone's frame buffer (frame_buffer.h) when no other screen holds it.
  Screen(int width, int height);
  ~Screen();
  Screen(Screen&& other) noexcept;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  uint16_t* buffer() { return pixels_; }
  std::vector<uint16_t> pixels() const { return {pixels_, pixels_ + size_t(width_) * height_}; }
  uint16_t pixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  Box bounds() const { return Box{0, 0, width_ - 1, height_ - 1}; }

  // The firmware's header and soft-key bars: 18 and 14 pixels on screens narrower than 240,
  // 24 and 20 on the larger family's 240-pixel-wide screens.
  int header_height() const { return width_ >= 240 ? 24 : 18; }
  int softkey_height() const { return width_ >= 240 ? 20 : 14; }

  // Pixels stored by the drawing so far, for measuring how much a redraw paints.
  uint64_t pixels_written() const { return pixels_written_; }

  // Blends by alpha; points outside the screen are dropped.
  void plot(int x, int y, Rgba c);
  void plot565(int x, int y, uint16_t c);
  // `alpha` of 255 parts of c over what is there.
  void blend565(int x, int y, uint16_t c, uint8_t alpha);
  // Inclusive corners, in any order. An opaque fill hides the texts beneath (see covered()).
  void fill(int x1, int y1, int x2, int y2, Rgba c);

  // Text as DrawString draws it (fonts by number, box, attributes); recorded for visible_texts().
  void draw_text(std::u16string_view text, int x1, int y1, int x2, int y2, int font, int attr, Rgba pen,
                 Rgba brush);
  // As DrawScrollString: lines are not wrapped and are moved left by `shift` pixels.
  void draw_scroll_text(std::u16string_view text, int x1, int y1, int x2, int y2, int shift, int font, int attr,
                        Rgba pen, Rgba brush);
  int font_height(int font) const;
  // Width of the widest line; colour escapes and other private-use characters take no room.
  int text_width(std::u16string_view text, int font) const;
  int symbol_width(char16_t c, int font) const;
  // The texts visible now, one per DrawString, sorted by top then left, as UTF-8 without colour
  // escapes and pictograms, line breaks as spaces. A text is dropped once later drawing has
  // covered the lines it painted entirely (not the rest of its box), by one operation or several:
  // a picture, a fill, the idle screen's canvas.
  std::vector<std::string> visible_texts() const;
  // Tells the text records that this rectangle was painted opaquely. fill() calls it; drawing
  // that paints a whole area by other means (pictures) calls it too.
  void covered(int x1, int y1, int x2, int y2);

  // The screen as an 8-bit RGB PNG, each pixel a square of scale x scale (sharp, for a person to
  // look at): its bytes (none for a scale outside 1..16), or written to a file (false on an I/O
  // error or a bad scale).
  std::vector<uint8_t> png(int scale = 1) const;
  bool write_png(const std::string& path, int scale = 1) const;

 private:
  struct TextRecord {
    Box box;  // clipped to the screen
    std::string text;
    int uncovered;                // pixels of the box not yet painted over
    std::vector<bool> painted;    // per pixel of the box, made on the first partial cover
  };

  void paint_text(std::u16string_view text, Box box, bool wrap, int shift, int font, int attr, Rgba pen,
                  Rgba brush);
  void record_text(const Box& box, std::string text);

  int width_;
  int height_;
  std::vector<uint16_t> own_pixels_;  // when the frame buffer is another screen's
  uint16_t* pixels_;
  std::vector<TextRecord> texts_;  // in drawing order
  uint64_t pixels_written_ = 0;
};

}  // namespace sim
