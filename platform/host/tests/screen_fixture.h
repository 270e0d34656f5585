// A phone with a white screen, and short ways to draw through the services and read pixels back.
#pragma once

#include <string>
#include <vector>

#include "phone_fixture.h"
#include "screen/screen.h"
#include "svc.h"
#include "text/codepage.h"
#include "text/wide.h"

namespace screentest {

inline const sim::Rgba kWhite{255, 255, 255, 100}, kBlack{0, 0, 0, 100}, kRed{255, 0, 0, 100},
    kBlue{0, 0, 255, 100}, kClear{0, 0, 0, 0};

// A colour as the services take it.
struct Colour {
  explicit Colour(sim::Rgba c) : bytes{char(c.r), char(c.g), char(c.b), char(c.a)} {}
  operator const char*() const { return bytes; }
  char bytes[4];
};

inline uint16_t px(sim::Rgba c) { return sim::rgb565(c.r, c.g, c.b); }

class ScreenTest : public phonetest::PhoneTest {
 protected:
  void SetUp() override { boot(); clear(); }
  sim::Screen& screen() { return phone().screen(); }
  void clear() { screen().fill(0, 0, screen().width() - 1, screen().height() - 1, kWhite); }

  // A wide string freed after the test.
  WSHDR* wide(const std::u16string& text, int capacity = 0) {
    WSHDR* ws = svc_AllocWS(std::max(int(text.size()), capacity));
    sim::ws_assign(ws, text);
    strings_.push_back(ws);
    return ws;
  }
  void TearDown() override {
    for (WSHDR* ws : strings_) svc_FreeWS(ws);
    PhoneTest::TearDown();
  }

  // The smallest box holding every pixel that is not white; empty when none.
  sim::Box ink() {
    sim::Box b{screen().width(), screen().height(), -1, -1};
    for (int y = 0; y < screen().height(); ++y)
      for (int x = 0; x < screen().width(); ++x)
        if (screen().pixel(x, y) != px(kWhite)) b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    return b;
  }
  int count(uint16_t colour) {
    int n = 0;
    for (uint16_t p : screen().pixels()) n += p == colour;
    return n;
  }

  std::vector<WSHDR*> strings_;
};

}  // namespace screentest
