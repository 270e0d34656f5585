// The menu on screen: where rows, images and labels go, the fast redraw of the highlight, the
// default menu as a person sees it, and opening it with memory short.
#include <firmware/constants.h>

#include <algorithm>
#include <string>

#include "quickfan_fixture.h"
#include "screen/screen.h"

namespace quickfan {
namespace {

// A GPF picture of one colour.
std::string gpf(int w, int h, uint16_t colour) {
  std::string out = "GraphicPatchFile";
  out += std::string(4, '\0');
  out += char(w);
  out += char(h);
  out += "\x88";
  out += std::string(9, '\0');
  for (int left = w * h; left > 0; left -= 126) {
    out += char(left < 126 ? left : 126);
    out += char(colour & 0xFF);
    out += char(colour >> 8);
  }
  return out;
}

const uint16_t kBg = 0x001F, kIcon = 0x07E0, kCursor = 0xF81F, kBtm = 0x8410, kItem = 0x4208, kTop = 0xC618,
               kButton = 0xFFE0, kRed = 0xF800;

class DisplayTest : public QuickfanTest {
 protected:
  uint16_t at(int x, int y) { return phone().screen().pixel(x, y); }

  // The leftmost pixel of this colour in rows y1..y2, or -1.
  int leftmost(uint16_t colour, int y1, int y2) {
    for (int x = 0; x < phone().screen().width(); ++x)
      for (int y = y1; y <= y2; ++y)
        if (at(x, y) == colour) return x;
    return -1;
  }

  // A theme of one-coloured pictures, red labels without outline.
  void plain_theme(const Files& menus) {
    Files files = menus;
    files["data\\images\\bg.gpf"] = gpf(20, 30, kBg);
    files["data\\images\\icon.gpf"] = gpf(4, 4, kIcon);
    files["data\\images\\mcursor.gpf"] = gpf(30, 16, kCursor);
    files["data\\images\\scursor.gpf"] = gpf(30, 16, kCursor);
    files["data\\images\\btm.gpf"] = gpf(40, 20, kBtm);
    files["data\\images\\item.gpf"] = gpf(40, 16, kItem);
    files["data\\images\\top.gpf"] = gpf(40, 20, kTop);
    files["data\\images\\button.gpf"] = gpf(8, 6, kButton);
    menu_files(files);
    coords({{"Font color", "640000FF"}, {"Font border", ""}, {"Sel. Font color", "640000FF"}, {"Sel. Font border", ""}});
  }
};

// The defaults: X0 2, Y0 161, rows of 16, item_yofs 4, icons 17 (top) or 4 (submenus) right of
// X0, labels 16 further.
TEST_F(DisplayTest, GeometryFromTheDefaults) {
  plain_theme({{"mnu\\main.mnu", "A|icon.gpf|ROOTMENU|x\r\nB|icon.gpf|ROOTMENU|x\r\nS|icon.gpf|SUBMENU|s.mnu"},
               {"mnu\\s.mnu", "1|icon.gpf|ROOTMENU|x\r\n2||ROOTMENU|x\r\n3||ROOTMENU|x\r\n4||ROOTMENU|x"}});
  start();
  open();
  // The button at the bottom left; the background's bottom on Y0.
  EXPECT_EQ(at(0, 175), kButton);
  EXPECT_EQ(at(0, 170), kButton);
  EXPECT_NE(at(0, 169), kButton);
  EXPECT_EQ(at(2, 160), kBg);
  EXPECT_EQ(at(2, 131), kBg);
  EXPECT_NE(at(2, 161), kBg);
  // The bottom row at 161 - 4 - 16 = 141, the rows above it 16 apart; icons at x 19.
  for (int y : {109, 125, 141}) {
    EXPECT_EQ(at(19, y), kIcon) << y;
    EXPECT_EQ(at(22, y + 3), kIcon) << y;
    EXPECT_NE(at(18, y), kIcon) << y;
    EXPECT_NE(at(19, y - 1), kIcon) << y;
  }
  // Labels from x 35 (a glyph may start a pixel or two in).
  int x = leftmost(kRed, 141, 156);
  EXPECT_GE(x, 35);
  EXPECT_LE(x, 37);
  // The highlight on the first row: its bottom on the row's bottom, at X0.
  EXPECT_EQ(at(2, 109), kCursor);
  EXPECT_EQ(at(2, 124), kCursor);
  EXPECT_NE(at(2, 125), kCursor);

  // A submenu of four rows over btm, two item and the top picture: the bottom row on Y0 minus
  // btm's height (141), the top picture's bottom on the second row's top (109).
  controls().key('3');
  controls().wait(1);
  struct Row {
    int y;
    uint16_t colour;
  } column[] = {{160, kBtm}, {141, kBtm}, {140, kItem}, {125, kItem}, {124, kItem}, {109, kItem},
                {108, kTop}, {89, kTop}};
  for (const Row& r : column) EXPECT_EQ(at(38, r.y), r.colour) << r.y;
  EXPECT_NE(at(38, 88), kTop);
  // The first row at 93: its icon at x 6, its label from x 22, the highlight over it.
  EXPECT_EQ(at(6, 93), kIcon);
  EXPECT_NE(at(5, 93), kIcon);
  EXPECT_EQ(at(2, 93), kCursor);
  EXPECT_EQ(at(2, 108), kCursor);
  x = leftmost(kRed, 93, 104);
  EXPECT_GE(x, 22);
  EXPECT_LE(x, 24);
}

// One tick after a full draw the menu is kept as a picture; moving the highlight then paints that
// picture and the highlight alone (its label the one text drawn), and the screen is what a full
// draw with the highlight there shows.
TEST_F(DisplayTest, HighlightMovesRepaintThePictureAndTheHighlight) {
  default_menu();
  start();
  open();
  EXPECT_EQ(texts().size(), 9u);  // nine labels over the picture of the idle screen
  uint64_t before = phone().screen().pixels_written();
  controls().key(DOWN_BUTTON);
  uint64_t fast = phone().screen().pixels_written() - before;
  EXPECT_EQ(texts(), Rows{"2.Tools"});
  std::vector<uint16_t> moved = phone().screen().pixels();

  // Closed and opened again: a full draw, the highlight still on Tools.
  controls().key(RED_BUTTON);
  before = phone().screen().pixels_written();
  open();
  uint64_t full = phone().screen().pixels_written() - before;
  EXPECT_EQ(phone().screen().pixels(), moved);
  EXPECT_EQ(texts().size(), 9u);
  // The fast move paints the screen once and about a row; opening paints far more.
  int screen = 132 * 176;
  EXPECT_LT(fast, uint64_t(screen + 2 * 16 * 126));
  EXPECT_GT(full, uint64_t(2 * screen));
}

// On both families: the default menu, Tools, and the kill key. On the larger screen no picture
// of the screen fits an image record: the menu is drawn over what the screen showed, and each
// highlight move draws the menu anew.
TEST_P(DisplayTest, DefaultMenu) {
  default_menu();
  boot_family();
  start();
  open();
  expect_family_screen("top_menu");
  controls().key(DOWN_BUTTON);
  controls().wait(1);
  Rows shown = texts();
  if (family() == sim::Family::sgold) {
    EXPECT_EQ(shown, Rows{"2.Tools"});
  } else {
    EXPECT_EQ(shown.size(), 10u);  // nine labels and the clock
    EXPECT_NE(std::find(shown.begin(), shown.end(), "12:00"), shown.end());
  }
  controls().key(ENTER_BUTTON);
  controls().wait(1);
  // On the larger screen the submenu lies over what is left of the top menu.
  expect_family_screen("tools_menu");
  if (family() == sim::Family::sgold) {
    EXPECT_EQ(selected(), Rows{"1.Calculator"});
  }
  controls().key('*');
  EXPECT_TRUE(ended("Quickfan"));
}

PHONE_FAMILIES(DisplayTest);

TEST_F(DisplayTest, FallbackMenuGolden) {
  start();
  controls().wait(2 * 216);  // the loader's message goes
  open();
  expect_screen("fallback_menu");
  EXPECT_EQ(texts(), (Rows{"ошибка во ", "время заг-", "рузки Quickfan."}));
  // A plain label closes the menu.
  controls().key('1');
  EXPECT_FALSE(menu_open());
}

// Every allocation of the opening may fail: the menu opens without what it could not get or not
// at all, and nothing is drawn from or freed through a null pointer.
TEST_F(DisplayTest, OpeningWithMemoryShort) {
  default_menu();
  start();
  for (int ok = 0; ok < 8; ++ok) {
    phone().heap().fail_after(ok);
    open();
    controls().key(DOWN_BUTTON);
    controls().wait(1);
    phone().heap().clear_failures();
    if (menu_open()) controls().key(RED_BUTTON);
    EXPECT_FALSE(menu_open()) << ok;
    EXPECT_EQ(phone().faults(), Rows{}) << ok;
  }
  open();
  EXPECT_TRUE(menu_open());
}

}  // namespace
}  // namespace quickfan
