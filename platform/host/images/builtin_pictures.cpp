#include "images/builtin_pictures.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <utility>

namespace sim {

namespace {

// A picture being made: everything starts transparent.
class Sketch {
 public:
  Sketch(int w, int h) {
    pic_.width = w;
    pic_.height = h;
    pic_.pixels.assign(size_t(w) * h, IMG_RGB565_CLEAR);
  }
  // Inclusive corners; parts outside the picture are dropped.
  void fill(int x1, int y1, int x2, int y2, uint16_t c) {
    for (int y = std::max(y1, 0); y <= std::min(y2, pic_.height - 1); ++y)
      for (int x = std::max(x1, 0); x <= std::min(x2, pic_.width - 1); ++x) pic_.pixels[size_t(y) * pic_.width + x] = c;
  }
  void frame(int x1, int y1, int x2, int y2, uint16_t c) {
    fill(x1, y1, x2, y1, c);
    fill(x1, y2, x2, y2, c);
    fill(x1, y1, x1, y2, c);
    fill(x2, y1, x2, y2, c);
  }
  Picture take() { return std::move(pic_); }

 private:
  Picture pic_;
};

const uint16_t kInk = rgb565(24, 24, 24);
const uint16_t kPaper = rgb565(240, 240, 240);
const uint16_t kRed = rgb565(220, 30, 30);
const uint16_t kGreen = rgb565(40, 180, 60);
const uint16_t kBlue = rgb565(40, 90, 220);
const uint16_t kYellow = rgb565(240, 200, 40);

// Large clock digits 0x470..0x479, 14 x 24, as seven segments: a top, b top right, c bottom
// right, d bottom, e bottom left, f top left, g middle.
Picture clock_digit(int digit) {
  static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  struct Bar {
    int x1, y1, x2, y2;
  };
  static const Bar kBars[7] = {{2, 0, 11, 2},  {11, 2, 13, 11}, {11, 12, 13, 21}, {2, 21, 11, 23},
                               {0, 12, 2, 21}, {0, 2, 2, 11},   {2, 10, 11, 12}};
  Sketch s(14, 24);
  for (int i = 0; i < 7; ++i)
    if (kSegments[digit] & (1 << i)) s.fill(kBars[i].x1, kBars[i].y1, kBars[i].x2, kBars[i].y2, kPaper);
  return s.take();
}

// The clock's separator 0x47B, 6 x 24: two dots.
Picture clock_colon(int) {
  Sketch s(6, 24);
  s.fill(1, 6, 4, 9, kPaper);
  s.fill(1, 14, 4, 17, kPaper);
  return s.take();
}

// A thermometer scale 1368..1381, 9 x 24, filled higher with each number.
Picture thermometer(int level) {
  Sketch s(9, 24);
  s.frame(2, 0, 6, 17, kInk);
  s.fill(3, 1, 5, 16, kPaper);
  s.fill(0, 17, 8, 23, kInk);
  s.fill(1, 18, 7, 22, kRed);
  int top = 16 - level;  // 14 levels over the tube's 16 rows
  s.fill(3, top, 5, 17, kRed);
  return s.take();
}

// The charger states 1900..1903, 16 x 9: discharging, intermediate, charging, charged.
Picture battery(int state) {
  static const uint16_t kFill[4] = {kRed, kYellow, kBlue, kGreen};
  Sketch s(16, 9);
  s.frame(0, 0, 13, 8, kInk);
  s.fill(14, 2, 15, 6, kInk);
  s.fill(1, 1, 12, 7, kPaper);
  for (int i = 0; i <= state; ++i) s.fill(2 + i * 3, 2, 3 + i * 3, 6, kFill[state]);
  return s.take();
}

// 0x1A2, 16 x 16: a folder.
Picture folder(int) {
  Sketch s(16, 16);
  s.fill(1, 2, 6, 4, kYellow);
  s.frame(0, 4, 15, 14, kInk);
  s.fill(1, 5, 14, 13, kYellow);
  return s.take();
}

// 0, 16 x 16: the picture of no picture, a crossed frame.
Picture no_picture(int) {
  Sketch s(16, 16);
  s.frame(0, 0, 15, 15, kInk);
  s.fill(1, 1, 14, 14, kPaper);
  for (int i = 2; i < 14; ++i) {
    s.fill(i, i, i, i, kRed);
    s.fill(15 - i, i, 15 - i, i, kRed);
  }
  return s.take();
}

// PICTURE_CONFIRM, 10 x 10: a tick.
Picture confirm(int) {
  Sketch s(10, 10);
  static const int kTick[][2] = {{0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 7}, {5, 6}, {6, 5}, {7, 4}, {8, 3}, {9, 2}};
  for (const auto& p : kTick) s.fill(p[0], p[1] - 1, p[0], p[1], kPaper);
  return s.take();
}

// A picture from rows of letters: '.' clear, 'k' ink, 'w' paper, 'r' red, 'g' green, 'b' blue,
// 'y' yellow; all rows as long as the first.
Picture from_rows(std::initializer_list<const char*> rows) {
  Sketch s(int(std::strlen(*rows.begin())), int(rows.size()));
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; row[x]; ++x) {
      switch (row[x]) {
        case 'k': s.fill(x, y, x, y, kInk); break;
        case 'w': s.fill(x, y, x, y, kPaper); break;
        case 'r': s.fill(x, y, x, y, kRed); break;
        case 'g': s.fill(x, y, x, y, kGreen); break;
        case 'b': s.fill(x, y, x, y, kBlue); break;
        case 'y': s.fill(x, y, x, y, kYellow); break;
        default: break;
      }
    }
    ++y;
  }
  return s.take();
}

Picture arrow_left(int) {
  return from_rows({"...y......", "..yy......", ".yyyyyyyyy", "yyyyyyyyyy", ".yyyyyyyyy", "..yy......",
                    "...y......"});
}

Picture disk(int) {
  return from_rows({"..bbbbbbb.", ".bwwwwwwbb", "bbwwwwwwbb", "bbbbbbbbbb", "bbbbbbbbbb", "bbkkkkkkbb",
                    "bbkwwwwkbb", "bbkwwwwkbb", "bbkkkkkkbb", ".bbbbbbbb."});
}

Picture clock(int) {
  return from_rows({"...kkkk...", "..kwwwwk..", ".kwwwkwwk.", "kwwwwkwwwk", "kwwwwkwwwk", "kwwwwkkkwk",
                    "kwwwwwwwwk", ".kwwwwwwk.", "..kwwwwk..", "...kkkk..."});
}

Picture bell(int) {
  return from_rows({"....yy....", "...yyyy...", "..yyyyyy..", "..yyyyyy..", "..yyyyyy..", ".yyyyyyyy.",
                    "yyyyyyyyyy", "..........", "....yy....", ".........."});
}

// The GPRS states: the letter G, struck out when off, broken when the connection was lost,
// with arrows when connected.
Picture gprs_off(int) {
  return from_rows({"r..kkkk..r", ".rk....kr.", "k.r...r...", "k..r.r....", "k...r.kkk.", "k..r.r..k.",
                    "k.r...r.k.", ".rk....kr.", "r..kkkk..r", ".........."});
}

Picture gprs_lost(int) {
  return from_rows({"...yyyy...", "..y....y..", ".y........", ".y........", ".y....yyy.", "........y.",
                    ".y......y.", "..y....y..", "...yyyy...", ".........."});
}

Picture gprs_on(int) {
  return from_rows({"...gggg...", "..g....g..", ".g........", ".g........", ".g....ggg.", ".g......g.",
                    ".g......g.", "..g....g..", "...gggg...", ".........."});
}

Picture gprs_connected(int) {
  return from_rows({"..gggg..b.", ".g....gbbb", "g........b", "g........b", "g...ggg..b", "g.....g.b.",
                    "g.....gbbb", ".g....g.b.", "..gggg....", ".........."});
}

// Pictures kPictogramFirst and up, in this order.
struct Pictogram {
  char16_t code;
  Picture (*make)(int);
};
const Pictogram kPictograms[] = {
    {0xE1BD, arrow_left}, {0xE175, disk},    {0xE176, clock},   {0xE177, bell},
    {0xE44C, gprs_off},   {0xE413, gprs_lost}, {0xE44E, gprs_on}, {0xE411, gprs_connected},
};
const int kPictogramFirst = 0x2C0;

Picture pictogram(int index) { return kPictograms[index].make(0); }

struct Range {
  int first;
  int count;
  Picture (*make)(int index);
};

const Range kRanges[] = {
    {0, 1, no_picture},
    {0x1A2, 1, folder},
    {0x470, 10, clock_digit},
    {0x47B, 1, clock_colon},
    {1368, 14, thermometer},
    {1900, 4, battery},
    {PICTURE_CONFIRM, 1, confirm},
    {kPictogramFirst, int(std::size(kPictograms)), pictogram},
};

}  // namespace

int pictogram_picture(char16_t c) {
  for (size_t i = 0; i < std::size(kPictograms); ++i)
    if (kPictograms[i].code == c) return kPictogramFirst + int(i);
  return -1;
}

std::vector<int> builtin_picture_numbers() {
  std::vector<int> numbers;
  for (const Range& r : kRanges)
    for (int n = r.first; n < r.first + r.count; ++n) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

const Picture* builtin_picture(int number) {
  static std::map<int, Picture> made;
  if (auto it = made.find(number); it != made.end()) return &it->second;
  for (const Range& r : kRanges)
    if (number >= r.first && number < r.first + r.count)
      return &made.emplace(number, r.make(number - r.first)).first->second;
  return nullptr;
}

}  // namespace sim
