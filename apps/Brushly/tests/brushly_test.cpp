// Brushly as a user sees it: keys on the canvas and in the menus, the pictures it saves (read back
// here and by Pillow) and the files it opens. Expected pixels were worked out by hand from the
// tools' rules; file contents are compared with what Pillow reads.
#include <firmware/constants.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../settings.h"
#include "block.h"
#include "family_fixture.h"
#include "screen/screen.h"

// The defaults as the program carries them.
DEFINE_CONFIG(brushly_config, BRUSHLY_CONFIG);

namespace {

namespace fs = std::filesystem;

const char kSaveFolder[] = "4:\\ZBin\\Brushly\\save";
const char kPicture[] = "4:\\Pictures\\test.bmp";
const char kExit[] = "Выход?";
const char kWriteError[] = "Ошибка записи файла!!!";
const char kUnsupported[] = "Неподдерживаемый фотмат!!!";
const char kNotBmp[] = "Это не BMP!!!";

// Colours as R, G, B, A in one number, as the tests write them.
const uint32_t kBlack = 0x000000FF, kRed = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlue = 0x0000FFFF;

// A 32-bit BMP file read back: the header words and the pixels top down as 0xRRGGBBAA.
struct Bmp {
  std::string bytes;
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;

  uint32_t u32(size_t at) const {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
  }
  uint16_t u16(size_t at) const { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * w + x]; }
};

// Reads a file as Brushly writes it: 54 bytes of header, rows bottom up.
Bmp parse(const std::string& bytes) {
  Bmp b;
  b.bytes = bytes;
  if (bytes.size() < 54) return b;
  b.w = int(b.u32(18));
  b.h = int(b.u32(22));
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) {
      size_t at = 54 + 4 * (size_t(b.h - 1 - y) * b.w + x);
      if (at + 4 > bytes.size()) return b;
      auto byte = [&](int i) { return uint32_t(uint8_t(bytes[at + i])); };
      b.pixels.push_back(byte(2) << 24 | byte(1) << 16 | byte(0) << 8 | byte(3));
    }
  return b;
}

// What a test file says about itself; the pixels are given top down as 0xRRGGBBAA.
struct BmpSpec {
  int w, h;
  std::vector<uint32_t> pixels;
  int bits = 32;
  uint32_t header = 40;
  bool top_down = false;
  uint32_t compression = 0;
  std::vector<uint32_t> masks = {};  // after a 40-byte header, or inside a longer one
  int drop = 0;                 // bytes cut from the end
};

std::string le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string le16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }

std::string make_bmp(const BmpSpec& s) {
  std::string info = le32(s.header) + le32(uint32_t(s.w)) + le32(uint32_t(s.top_down ? -s.h : s.h)) + le16(1) +
                     le16(uint16_t(s.bits)) + le32(s.compression) + le32(0) + le32(2835) + le32(2835) + le32(0) +
                     le32(0);
  std::string masks;
  for (uint32_t m : s.masks) masks += le32(m);
  if (s.header > 40) {
    info += masks;
    masks.clear();
    info.resize(s.header, '\0');
  }
  std::string pixels;
  for (int r = 0; r < s.h; ++r) {
    int y = s.top_down ? r : s.h - 1 - r;
    for (int x = 0; x < s.w; ++x) {
      uint32_t p = s.pixels[size_t(y) * s.w + x];
      pixels += std::string{char(p >> 8), char(p >> 16), char(p >> 24), char(p)};
    }
  }
  uint32_t offset = uint32_t(14 + info.size() + masks.size());
  std::string file = "BM" + le32(uint32_t(offset + pixels.size())) + le32(0) + le32(offset) + info + masks + pixels;
  file.resize(file.size() - size_t(s.drop));
  return file;
}

std::string read_host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pillow's reading of a file: size, mode and the pixels top down as 0xRRGGBBAA (alpha FF when
// Pillow reads none).
struct Seen {
  int w = 0, h = 0;
  std::string mode;
  std::vector<uint32_t> pixels;
};

Seen pillow(const std::string& host_path) {
  Seen seen;
  std::string command = "/usr/bin/python3 bmp_oracle.py '" + host_path + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return seen;
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
  size_t eol = out.find('\n');
  if (eol == std::string::npos) return seen;
  char mode[16] = {};
  if (std::sscanf(out.substr(0, eol).c_str(), "%d %d %15s", &seen.w, &seen.h, mode) != 3) return seen;
  seen.mode = mode;
  std::string hex = out.substr(eol + 1);
  size_t digits = seen.mode == "RGBA" ? 8 : 6;
  for (size_t i = 0; i + digits <= hex.size() && hex[i] != '\n'; i += digits) {
    uint32_t v = uint32_t(std::stoul(hex.substr(i, digits), nullptr, 16));
    seen.pixels.push_back(digits == 8 ? v : v << 8 | 0xFF);
  }
  return seen;
}

std::vector<uint32_t> rgb_of(const std::vector<uint32_t>& pixels) {
  std::vector<uint32_t> out;
  for (uint32_t p : pixels) out.push_back(p | 0xFF);
  return out;
}

class BrushlyTest : public phonetest::FamilyTest {
 protected:
  // A phone with the save folder; Brushly started without a file.
  void run(const std::optional<std::string>& file = std::nullopt) {
    if (!phone_) boot();
    make_folder(kSaveFolder);
    ASSERT_TRUE(PhoneTest::start("Brushly", file));
  }
  // Started without a file, the first picture (40 x 40) confirmed.
  void start_blank() {
    run();
    controls().key(LEFT_SOFT);
  }
  void start_on(const std::string& bmp) {
    put_file(kPicture, bmp);
    run(kPicture);
  }

  bool shows(const std::string& text) {
    std::vector<std::string> t = texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // The canvas' texts: the cursor ("x - y") and the tool ("state,name").
  std::string cursor() {
    for (const std::string& t : texts())
      if (t.find(" - ") != std::string::npos) return t;
    return "";
  }
  std::string tool() {
    std::vector<std::string> t = texts();
    return t.empty() ? "" : t.front();
  }

  void keys(int key, int times) {
    for (int i = 0; i < times; ++i) controls().key(key);
  }
  // From the cursor at (0, 0), brush up.
  void go_to(int x, int y) {
    keys('6', x);
    keys('8', y);
  }
  // Tools menu item: 0 pencil, 1 brush, 2 rectangle, 3 ellipse.
  void choose_tool(int tool) {
    controls().key('#');
    keys(DOWN_BUTTON, tool);
    controls().key(LEFT_SOFT);
  }
  // Main menu item 3; the menu is closed again.
  void save() {
    controls().key(LEFT_SOFT);
    keys(DOWN_BUTTON, 3);
    controls().key(LEFT_SOFT);
    controls().key(RIGHT_SOFT);
  }
  std::vector<std::string> saved_names() {
    std::vector<std::string> names;
    if (fs::exists(host_path(kSaveFolder)))
      for (const auto& e : fs::directory_iterator(host_path(kSaveFolder))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string saved_path() {
    std::vector<std::string> names = saved_names();
    return names.size() == 1 ? host_path(kSaveFolder) + "/" + names[0] : "";
  }
  // Saves and reads the file back; the folder is emptied again.
  Bmp saved() {
    save();
    std::string path = saved_path();
    EXPECT_NE(path, "") << "one file in the save folder";
    Bmp b = parse(read_host_file(path));
    fs::remove(path);
    return b;
  }

  // Swatch pixels on the screen (SGOLD): colour 1, colour 2, background.
  uint16_t swatch(int which) {
    const sim::Screen& s = phone().screen();
    int w = s.width() - 1, h = s.height() - 1;
    static const int at[3][2] = {{30, 15}, {8, 4}, {39, 3}};
    return s.pixel(w - at[which][0], h - at[which][1]);
  }
  static uint16_t shown(uint32_t rgba) { return sim::rgb565(uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8)); }
};

// --- the canvas -----------------------------------------------------------------------------------

// A long press is a press (one step) and then the long press itself (a jump by 5, or one more
// step with the brush down): the table gives the cursor before the press.
TEST_F(BrushlyTest, CursorKeysWrapAndLongPressesJump) {
  struct Case {
    int x, y;
    bool brush_down, long_press;
    int key;
    const char* after;
  } cases[] = {
      {0, 0, false, false, '2', "0 - 39"},
      {0, 0, false, false, '1', "39 - 39"},
      {39, 39, false, false, '9', "0 - 0"},
      {3, 3, false, false, UP_BUTTON, "3 - 2"},
      {3, 3, false, false, RIGHT_BUTTON, "4 - 3"},
      {0, 6, false, true, '2', "0 - 39"},   // y 5 when the long press comes
      {0, 7, false, true, '2', "0 - 1"},    // y 6
      {33, 0, false, true, '6', "0 - 0"},   // x 34 = w - 6
      {32, 0, false, true, '6', "38 - 0"},  // x 33
      {1, 3, false, true, '3', "7 - 39"},   // (2, 2)
      {1, 3, true, true, '3', "3 - 1"},
      {0, 0, true, true, '4', "38 - 0"},
      {3, 3, false, true, '5', "3 - 3"},
  };
  for (const Case& c : cases) {
    phone_.reset();
    start_blank();
    go_to(c.x, c.y);
    if (c.brush_down) {
      choose_tool(1);
      controls().key('5');
    }
    if (c.long_press)
      controls().longpress(c.key);
    else
      controls().key(c.key);
    EXPECT_EQ(cursor(), c.after) << c.x << "," << c.y << " key " << c.key << (c.long_press ? " long" : "");
  }
}

// Held with the brush down, the key moves one pixel per repeat and every pixel passed is painted.
TEST_F(BrushlyTest, BrushTrailIsContinuous) {
  start_blank();
  keys('8', 2);
  choose_tool(1);
  controls().key('5');
  EXPECT_EQ(tool(), "1,кисть");
  controls().press('6');
  controls().wait(3 * 216);
  controls().release('6');
  int end = std::stoi(cursor());
  ASSERT_GE(end, 3) << "several repeats";
  controls().key('5');
  Bmp b = saved();
  for (int x = 0; x < 40; ++x) EXPECT_EQ(b.at(x, 2), x <= end ? kBlack : kWhite) << x;
  EXPECT_EQ(b.at(0, 1), kWhite);
  EXPECT_EQ(b.at(0, 3), kWhite);
}

TEST_F(BrushlyTest, ShapesBetweenAnchorAndCursor) {
  struct Pixel {
    int x, y;
    uint32_t colour;
  };
  struct Case {
    const char* what;
    int tool;
    int ax, ay, cx, cy;
    std::vector<Pixel> pixels;
  } cases[] = {
      {"rectangle from (5, 5) to (2, 8)", 2, 5, 5, 2, 8,
       {{2, 5, kBlack}, {5, 5, kBlack}, {2, 8, kBlack}, {5, 8, kBlack}, {3, 5, kBlack}, {2, 7, kBlack},
        {3, 6, kRed}, {4, 7, kRed}, {1, 5, kWhite}, {6, 6, kWhite}, {3, 4, kWhite}, {3, 9, kWhite}}},
      {"1 x 1 rectangle", 2, 3, 3, 3, 3, {{3, 3, kBlack}, {4, 3, kWhite}, {3, 4, kWhite}, {2, 3, kWhite}}},
      {"2 x 2 rectangle", 2, 3, 3, 4, 4, {{3, 3, kBlack}, {4, 3, kBlack}, {3, 4, kBlack}, {4, 4, kBlack}, {5, 5, kWhite}}},
      {"11 x 11 ellipse", 3, 10, 10, 20, 20,
       {{15, 10, kBlack}, {10, 15, kBlack}, {20, 15, kBlack}, {15, 20, kBlack}, {15, 15, kRed},
        {10, 10, kWhite}, {20, 10, kWhite}, {10, 20, kWhite}, {20, 20, kWhite}}},
      {"4 x 4 ellipse: the inner pass stays in the box", 3, 13, 13, 10, 10,
       {{11, 10, kBlack}, {12, 12, kRed}, {13, 13, kRed}, {10, 10, kWhite}, {14, 12, kWhite}, {12, 14, kWhite}}},
  };
  for (const Case& c : cases) {
    phone_.reset();
    start_blank();
    choose_tool(c.tool);
    go_to(c.ax, c.ay);
    controls().key('5');
    EXPECT_EQ(tool().substr(0, 2), "2,") << c.what;
    keys(c.cx < c.ax ? '4' : '6', std::abs(c.cx - c.ax));
    keys(c.cy < c.ay ? '2' : '8', std::abs(c.cy - c.ay));
    controls().key(ENTER_BUTTON);
    EXPECT_EQ(tool().substr(0, 2), "0,") << c.what;
    EXPECT_EQ(cursor(), std::to_string(c.cx) + " - " + std::to_string(c.cy)) << c.what;
    Bmp b = saved();
    for (const Pixel& p : c.pixels) EXPECT_EQ(b.at(p.x, p.y), p.colour) << c.what << " at " << p.x << "," << p.y;
  }
}

// The anchor stays where it was set: a second shape from the same corner covers the same box.
TEST_F(BrushlyTest, PreviewsOnTheScreenOnly) {
  start_blank();
  choose_tool(2);
  go_to(5, 5);
  controls().key('5');
  keys('6', 10);
  keys('8', 12);
  expect_screen("rectangle-preview");
  Bmp before = saved();
  EXPECT_EQ(before.at(10, 10), kWhite) << "the preview is not painted";
  controls().key('5');
  choose_tool(3);
  controls().key('5');
  controls().wait(3 * 216);  // the message "saved" goes
  keys('4', 14);
  keys('2', 14);
  expect_screen("ellipse-preview");
  controls().key('5');
  expect_screen("ellipse");
}

TEST_F(BrushlyTest, RightSoftKeySwapsTheColours) {
  start_blank();
  EXPECT_EQ(swatch(0), shown(kBlack));
  EXPECT_EQ(swatch(1), shown(kRed));
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(swatch(0), shown(kRed));
  EXPECT_EQ(swatch(1), shown(kBlack));
  controls().key('5');
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(swatch(0), shown(kBlack));
  EXPECT_EQ(swatch(1), shown(kRed));
  EXPECT_EQ(swatch(2), shown(kWhite));
  EXPECT_EQ(saved().at(0, 0), kRed);
}

TEST_F(BrushlyTest, ZoomDoublesThePictureAndTheCursor) {
  start_blank();
  keys('6', 3);
  controls().key('0');
  const sim::Screen& s = phone().screen();
  int top = s.font_height(7) + 2;
  EXPECT_EQ(s.pixel(11 + 79, top + 79), shown(kWhite)) << "the picture's last pixel at 2x";
  EXPECT_NE(s.pixel(11 + 80, top + 79), shown(kWhite)) << "the frame right of it";
  // The cursor's cell is 2 x 2 at (6, 0) and (7, 1), in the colour it blinks with now.
  uint16_t cell = s.pixel(11 + 6, top);
  EXPECT_NE(cell, shown(kWhite));
  for (auto [x, y] : {std::pair{7, 0}, {6, 1}, {7, 1}}) EXPECT_EQ(s.pixel(11 + x, top + y), cell);
  EXPECT_EQ(s.pixel(11 + 8, top), shown(kWhite));
  expect_screen("canvas-zoomed");
  controls().key('0');
  EXPECT_EQ(s.pixel(11 + 40, top + 39), s.pixel(11 + 40, top)) << "the frame at 1x again";
}

// Pictures wider or taller than 127 stay at 1x, whatever the setting and the key; the setting
// "Default zoom mod" 2x zooms the first picture when it fits.
TEST_F(BrushlyTest, LargePicturesDoNotZoom) {
  boot();
  make_folder("4:\\ZBin\\etc");
  put_settings(settings_path("Brushly"), std::string(reinterpret_cast<const char*>(&brushly_config), sizeof brushly_config),
               {{"Default zoom mod", "1"}});
  const sim::Screen& s = phone().screen();
  int top = s.font_height(7) + 2;
  auto frame_at = [&](int x, int y) { return s.pixel(11 + x, top + y) != shown(kWhite); };
  run();
  controls().key(LEFT_SOFT);
  EXPECT_FALSE(frame_at(79, 79)) << "2x from the setting";
  EXPECT_TRUE(frame_at(80, 79));
  controls().key(LEFT_SOFT);
  controls().key(DOWN_BUTTON);
  controls().key(LEFT_SOFT);
  for (int i = 0; i < 15; ++i) controls().longpress('6');
  EXPECT_TRUE(shows("<130 ширина>")) << "each long press: 1, then 5";
  controls().key(LEFT_SOFT);
  controls().key(RIGHT_SOFT);
  EXPECT_FALSE(frame_at(80, 39)) << "1x: the picture goes on";
  EXPECT_TRUE(frame_at(80, 40)) << "1x: the frame below row 39";
  controls().key('0');
  EXPECT_FALSE(frame_at(80, 39)) << "the key does not zoom it";
  EXPECT_TRUE(frame_at(80, 40));
}

// The cursor blinks through its three colours every 72 ticks while the canvas has the focus.
TEST_F(BrushlyTest, CursorBlinksOnlyWithTheFocus) {
  start_blank();
  keys('6', 3);
  const sim::Screen& s = phone().screen();
  int x = 11 + 3, y = s.font_height(7) + 2;
  std::vector<uint16_t> seen;
  for (int i = 0; i < 3; ++i) {
    controls().wait(72);
    seen.push_back(s.pixel(x, y));
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<uint16_t>{0x0000, 0x0000, 0xFFFF})) << "black with alpha C8, black, white";
  controls().key(LEFT_SOFT);
  uint64_t pixels = s.pixels_written();
  controls().wait(72 * 3);
  EXPECT_EQ(s.pixels_written(), pixels) << "nothing drawn under the menu";
  controls().key(RIGHT_SOFT);
}

// --- menus ----------------------------------------------------------------------------------------

TEST_F(BrushlyTest, ChannelEditorStoresOrKeepsTheColour) {
  start_blank();
  controls().key('*');
  controls().key(LEFT_SOFT);
  EXPECT_TRUE(shows("<0 red>"));
  controls().key('4');
  EXPECT_TRUE(shows("<255 red>"));
  expect_screen("channel-editor");
  controls().key(LEFT_SOFT);
  EXPECT_TRUE(shows("цвет 1")) << "back in the colour menu";
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(swatch(0), shown(kRed));

  controls().key('*');
  controls().key(LEFT_SOFT);
  keys('4', 6);
  EXPECT_TRUE(shows("<249 red>"));
  controls().longpress('6');
  EXPECT_TRUE(shows("<4 red>")) << "250 when the long press comes";
  controls().key(DOWN_BUTTON);
  controls().longpress('4');
  EXPECT_TRUE(shows("<245 green>"));
  controls().key(RIGHT_SOFT);
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(swatch(0), shown(kRed)) << "назад keeps the colour";
  controls().key('5');
  EXPECT_EQ(saved().at(0, 0), kRed);
}

// A file's white pixels, whatever their alpha, become the new background; others stay.
TEST_F(BrushlyTest, NewBackgroundRecoloursTheOldOne) {
  start_on(make_bmp({2, 2, {0xFFFFFFFF, 0xFFFFFF80, 0x000000FF, 0xFEFFFFFF}}));
  controls().key('*');
  keys(DOWN_BUTTON, 2);
  controls().key(LEFT_SOFT);
  EXPECT_TRUE(shows("<255 red>"));
  controls().key('6');
  controls().key(DOWN_BUTTON);
  controls().key('6');
  controls().key(LEFT_SOFT);
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(swatch(2), shown(kBlue));
  EXPECT_EQ(saved().pixels, (std::vector<uint32_t>{kBlue, kBlue, 0x000000FF, 0xFEFFFFFF}));
}

TEST_F(BrushlyTest, MainMenu) {
  start_blank();
  controls().key(LEFT_SOFT);
  expect_screen("main-menu");
  keys(DOWN_BUTTON, 4);
  controls().key(ENTER_BUTTON);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].find("Brushly"), 0u);
  EXPECT_TRUE(shows("Главное меню")) << "the menu stays";
}

TEST_F(BrushlyTest, ToolsMenuChoosesTheTool) {
  start_blank();
  EXPECT_EQ(tool(), "0,карандаш");
  choose_tool(3);
  EXPECT_EQ(tool(), "0,эллипс");
  controls().key('5');
  EXPECT_EQ(tool(), "2,эллипс");
  controls().key('#');
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(tool(), "0,эллипс") << "a menu drops the anchor";
}

// At start the picture menu shows 40 x 40 and the setting's mode; it is left only by exiting.
TEST_F(BrushlyTest, PictureMenuAtStart) {
  boot();
  make_folder("4:\\ZBin\\etc");
  put_settings(settings_path("Brushly"), std::string(reinterpret_cast<const char*>(&brushly_config), sizeof brushly_config),
               {{"Default bitmap quality", "0"}});
  run();
  EXPECT_TRUE(shows("<40 ширина>"));
  EXPECT_TRUE(shows("<40 высота>"));
  EXPECT_TRUE(shows("<8бит>"));
  expect_screen("picture-menu");
  keys(DOWN_BUTTON, 2);
  controls().key('4');
  EXPECT_TRUE(shows("<24бит+альфа>"));
  controls().key('6');
  EXPECT_TRUE(shows("<8бит>"));
  for (int key : {RIGHT_SOFT, RED_BUTTON}) {
    controls().key(key);
    EXPECT_TRUE(shows(kExit)) << key;
    ASSERT_TRUE(controls().answer(false));
    EXPECT_TRUE(shows("меню картинки")) << key;
  }
  controls().key(UP_BUTTON);
  controls().key(UP_BUTTON);
  for (int i = 0; i < 9; ++i) controls().longpress('4');
  EXPECT_TRUE(shows("<1 ширина>")) << "the width stops at 1";
  for (int i = 0; i < 60; ++i) controls().longpress('6');
  EXPECT_TRUE(shows("<255 ширина>")) << "and at 255";
  controls().key(RIGHT_SOFT);
  ASSERT_TRUE(controls().answer(true));
  EXPECT_TRUE(ended("Brushly"));
}

TEST_F(BrushlyTest, ConfirmingThePictureMenuGivesABlankPicture) {
  start_blank();
  controls().key('5');
  controls().key(LEFT_SOFT);
  controls().key(DOWN_BUTTON);
  controls().key(LEFT_SOFT);
  controls().key('4');
  controls().key(LEFT_SOFT);
  EXPECT_TRUE(shows("Главное меню")) << "the main menu stays under it";
  controls().key(RIGHT_SOFT);
  Bmp b = saved();
  EXPECT_EQ(b.w, 39);
  EXPECT_EQ(b.h, 40);
  EXPECT_EQ(b.pixels, std::vector<uint32_t>(39 * 40, kWhite));
  // Now there is a picture: "назад" just closes the menu.
  controls().key(LEFT_SOFT);
  controls().key(DOWN_BUTTON);
  controls().key(LEFT_SOFT);
  controls().key(RIGHT_SOFT);
  EXPECT_FALSE(shows(kExit));
  EXPECT_TRUE(shows("Главное меню"));
}

// The exit question from the canvas and from a menu; after yes nothing is left, the cursor's
// timer included (the fixture checks the phone's accounting).
TEST_F(BrushlyTest, ExitQuestion) {
  start_blank();
  controls().key(RED_BUTTON);
  EXPECT_TRUE(shows(kExit));
  ASSERT_TRUE(controls().answer(false));
  EXPECT_FALSE(ended("Brushly"));
  controls().wait(216);
  controls().key(LEFT_SOFT);
  controls().key(UP_BUTTON);
  EXPECT_TRUE(shows("выход"));
  controls().key(LEFT_SOFT);
  EXPECT_TRUE(shows(kExit));
  ASSERT_TRUE(controls().answer(true));
  controls().wait(216);
  EXPECT_TRUE(ended("Brushly"));

  phone_.reset();
  start_blank();
  controls().key(RED_BUTTON);
  ASSERT_TRUE(controls().answer(true));
  controls().wait(216);
  EXPECT_TRUE(ended("Brushly"));
}

TEST_P(BrushlyTest, StartsOnBothFamilies) {
  boot_family();
  start_blank();
  controls().key('5');
  expect_family_screen("canvas");
  controls().key(RED_BUTTON);
  ASSERT_TRUE(controls().answer(true));
  EXPECT_TRUE(ended("Brushly"));
}

PHONE_FAMILIES(BrushlyTest);

// The same picture with alpha (a colour wheel fading out) in each display mode, zoomed: 3-3-2 and
// 5-6-5 bits without alpha, and the 32-bit pixels blended over the frame's brush.
TEST_F(BrushlyTest, DisplayModes) {
  const char* names[3] = {"canvas-8bit", "canvas-16bit", "canvas-32bit"};
  for (int mode = 0; mode < 3; ++mode) {
    phone_.reset();
    start_on(read_host_file(std::string(CORPUS_BMP) + "/im__basn6a08_32bit_32x32.bmp"));
    controls().key(LEFT_SOFT);
    controls().key(DOWN_BUTTON);
    controls().key(LEFT_SOFT);
    keys(DOWN_BUTTON, 2);
    keys('6', mode + 1);
    controls().key(LEFT_SOFT);
    controls().key(RIGHT_SOFT);
    controls().key('0');
    controls().key('3');
    expect_screen(names[mode]);
  }
}

// --- files ----------------------------------------------------------------------------------------

TEST_F(BrushlyTest, SavedFileNameAndHeader) {
  sim::PhoneOptions options;
  options.clock = "2009-03-07 09:05:03";
  boot(options);
  start_blank();
  save();
  EXPECT_EQ(saved_names(), std::vector<std::string>{"pic_0307-90503.bmp"});
  EXPECT_EQ(messages(), std::vector<std::string>{"Сохранено"});
  Bmp b = parse(read_host_file(saved_path()));
  ASSERT_EQ(b.bytes.size(), 6454u);
  EXPECT_EQ(b.bytes.substr(0, 2), "BM");
  struct Field {
    size_t at;
    uint32_t value;
  } fields[] = {{2, 6454}, {6, 0}, {10, 54}, {14, 40}, {18, 40}, {22, 40}, {30, 0}, {34, 0}, {38, 2880}, {42, 2880}, {46, 0}, {50, 0}};
  for (const Field& f : fields) EXPECT_EQ(b.u32(f.at), f.value) << "offset " << f.at;
  EXPECT_EQ(b.u16(26), 1);
  EXPECT_EQ(b.u16(28), 32);
  Seen seen = pillow(saved_path());
  EXPECT_EQ(seen.w, 40);
  EXPECT_EQ(seen.h, 40);
  EXPECT_EQ(rgb_of(seen.pixels), std::vector<uint32_t>(1600, kWhite));
}

// Saved, opened again and saved again: the same bytes, alpha included; Pillow sees the colours.
TEST_F(BrushlyTest, SaveAndOpenAgainKeepPixelsAndAlpha) {
  std::vector<uint32_t> pixels;
  for (int i = 0; i < 15; ++i) pixels.push_back(uint32_t(i * 17) << 24 | uint32_t(255 - i * 9) << 16 | 0x4000 | uint32_t(i * 18));
  std::string original = make_bmp({5, 3, pixels});
  start_on(original);
  save();
  std::string first = read_host_file(saved_path());
  EXPECT_EQ(first.substr(54), original.substr(54));
  Seen seen = pillow(saved_path());
  EXPECT_EQ(rgb_of(seen.pixels), rgb_of(pixels));
  EXPECT_EQ(parse(first).pixels, pixels) << "alpha by the raw bytes";

  std::string again = "4:\\Pictures\\again.bmp";
  put_file(again, first);
  fs::remove(saved_path());
  phone_.reset();
  run(again);
  EXPECT_EQ(saved().pixels, pixels);
}

TEST_F(BrushlyTest, TwoSavesInOneSecondLeaveOneFile) {
  start_blank();
  save();
  controls().key('5');
  Bmp b = saved();
  EXPECT_EQ(b.at(0, 0), kBlack) << "the second save";
  EXPECT_EQ(saved_names(), std::vector<std::string>{});
}

// 32-bit files of other writers open with the colours Pillow reads (and its alpha where it reads
// one); files without alpha are opaque.
TEST_F(BrushlyTest, CorpusFilesThatOpen) {
  const char* files[] = {"bmpsuite__g_rgb32.bmp", "bmpsuite__q_rgb32fakealpha.bmp", "im__basn6a08_32bit_32x32.bmp",
                         "bmpsuite__q_rgba32-1.bmp", "pngsuite-paintnet__basn2c08.bmp", "pngsuite-paintnet__basn6a08.bmp"};
  for (const char* name : files) {
    phone_.reset();
    std::string source = std::string(CORPUS_BMP) + "/" + name;
    start_on(read_host_file(source));
    EXPECT_EQ(messages(), std::vector<std::string>{}) << name;
    Bmp b = saved();
    Seen seen = pillow(source);
    EXPECT_EQ(b.w, seen.w) << name;
    EXPECT_EQ(b.h, seen.h) << name;
    if (seen.mode == "RGBA")
      EXPECT_EQ(b.pixels, seen.pixels) << name;
    else
      EXPECT_EQ(rgb_of(b.pixels), seen.pixels) << name;
  }
  // g_rgb32 leaves every fourth byte 0: opaque here.
  phone_.reset();
  start_on(read_host_file(std::string(CORPUS_BMP) + "/bmpsuite__g_rgb32.bmp"));
  EXPECT_EQ(saved().at(0, 0) & 0xFF, 0xFFu);
}

TEST_F(BrushlyTest, FilesThatDoNotOpen) {
  std::vector<uint32_t> four(4, kRed);
  BmpSpec zero_height{2, 0, {}};
  BmpSpec wide{256, 1, std::vector<uint32_t>(256, kRed)};
  BmpSpec short_rows{2, 2, four};
  short_rows.drop = 1;
  BmpSpec core_header{2, 2, four};
  core_header.header = 12;
  BmpSpec odd_masks{2, 2, four};
  odd_masks.compression = 3;
  odd_masks.masks = {0xFF000000, 0xFF0000, 0xFF00};
  BmpSpec rle{2, 2, four};
  rle.compression = 1;
  std::string far_offset = make_bmp({2, 2, four});
  far_offset[10] = char(0xF0);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"8 bits", read_host_file(std::string(CORPUS_BMP) + "/bmpsuite__g_pal8.bmp"), kUnsupported},
      {"16 bits", read_host_file(std::string(CORPUS_BMP) + "/bmpsuite__g_rgb16.bmp"), kUnsupported},
      {"24 bits", read_host_file(std::string(CORPUS_BMP) + "/bmpsuite__g_rgb24.bmp"), kUnsupported},
      {"unusual masks", read_host_file(std::string(CORPUS_BMP) + "/bmpsuite__g_rgb32bf.bmp"), kUnsupported},
      {"a text", "just some words\n", kNotBmp},
      {"height 0", make_bmp(zero_height), kUnsupported},
      {"width 256", make_bmp(wide), kUnsupported},
      {"a 12-byte header", make_bmp(core_header), kUnsupported},
      {"masks of other bytes", make_bmp(odd_masks), kUnsupported},
      {"compressed", make_bmp(rle), kUnsupported},
      {"shorter than its rows", make_bmp(short_rows), kNotBmp},
      {"pixels past the end", far_offset, kNotBmp},
  };
  for (const Case& c : cases) {
    phone_.reset();
    start_on(c.bytes);
    EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_TRUE(ended("Brushly")) << c.what;
  }
  phone_.reset();
  run("4:\\Pictures\\missing.bmp");
  EXPECT_EQ(messages(), std::vector<std::string>{"Не открывается!!!"});
  EXPECT_TRUE(ended("Brushly"));
}

// Rows top down when the height is negative; pixels from the header's data offset (a 124-byte
// header with its masks).
TEST_F(BrushlyTest, TopDownRowsAndLongHeaders) {
  std::vector<uint32_t> pixels = {kRed, kBlue, kBlack, kWhite, 0x123456FF, 0x654321FF};
  BmpSpec top_down{2, 3, pixels};
  top_down.top_down = true;
  BmpSpec v5{2, 3, pixels};
  v5.header = 124;
  v5.compression = 3;
  v5.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  for (const BmpSpec& spec : {top_down, v5}) {
    phone_.reset();
    start_on(make_bmp(spec));
    EXPECT_EQ(saved().pixels, pixels) << spec.header;
  }
}

TEST_F(BrushlyTest, WriteFailuresShowTheErrorBox) {
  start_blank();
  controls().set("space", {"4", "3000"});
  controls().key(LEFT_SOFT);
  keys(DOWN_BUTTON, 3);
  controls().key(LEFT_SOFT);
  ASSERT_TRUE(controls().answer(true));
  EXPECT_EQ(phone().log().with("ERRBOX"), std::vector<std::string>{std::string("ERRBOX ") + kWriteError});
  EXPECT_EQ(saved_names(), std::vector<std::string>{}) << "no partial file";
  EXPECT_EQ(messages(), std::vector<std::string>{});
  controls().set("space", {"4", "100000"});
  fs::remove(host_path(kSaveFolder));
  controls().key(LEFT_SOFT);
  EXPECT_EQ(phone().log().with("ERRBOX").size(), 2u) << "a missing folder is not made";
  EXPECT_FALSE(fs::exists(host_path(kSaveFolder)));
  ASSERT_TRUE(controls().answer(true));
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(cursor(), "0 - 0") << "the canvas as it was";
}

TEST_F(BrushlyTest, ArgumentWithoutADriveOpensThePictureMenu) {
  run("test.bmp");
  EXPECT_TRUE(shows("меню картинки"));
}

}  // namespace
