// Drawing objects: image records of formats 5, 8 and 0x88 with their transparent values, the
// rectangle that clips them, the texts they hide, and the records the phone refuses to draw.
#include "screen_fixture.h"

namespace {

using namespace screentest;

// Image records with their pixels, made here as a program would.
struct Record {
  Record(int w, int h, int format, std::vector<uint8_t> bytes) : data(std::move(bytes)) {
    img.w = uint8_t(w);
    img.h = uint8_t(h);
    img.bpnum = uint16_t(format);
    img.bitmap = data.data();
  }
  IMGHDR img;
  std::vector<uint8_t> data;
};

std::vector<uint8_t> le16s(const std::vector<uint16_t>& values) {
  std::vector<uint8_t> out;
  for (uint16_t v : values) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  }
  return out;
}

class ImagesObjects : public ScreenTest {
 protected:
  // Draws the record as the frame does: a rectangle of the given size at (x, y).
  void draw(IMGHDR* img, int x, int y, int w, int h) {
    RECT rc;
    DRWOBJ obj;
    svc_StoreXYWHtoRECT(&rc, x, y, w, h);
    svc_SetPropTo_Obj5(&obj, &rc, 0, img);
    svc_SetColor(&obj, svc_GetPaletteAdrByColorIndex(0), svc_GetPaletteAdrByColorIndex(1));
    svc_DrawObject(&obj);
  }
  void draw(IMGHDR* img, int x, int y) { draw(img, x, y, img->w, img->h); }
  // Pixels of a region as text: W white, R red, B blue, G green, K black, '?' anything else.
  std::string region(int x1, int y1, int x2, int y2) {
    std::string out;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        uint16_t p = screen().pixel(x, y);
        out += p == 0xFFFF ? 'W' : p == 0xF800 ? 'R' : p == 0x001F ? 'B' : p == 0x07E0 ? 'G' : p == 0 ? 'K' : '?';
      }
      out += '/';
    }
    return out;
  }
  // Draws and expects a fault naming `what`.
  void expect_fault(IMGHDR* img, const std::string& what) {
    expect_clean_ = false;
    EXPECT_FALSE(phone().guarded([&] { draw(img, 0, 0); }));
    ASSERT_FALSE(phone().faults().empty());
    EXPECT_NE(phone().faults().back().find(what), std::string::npos) << phone().faults().back();
  }
};

TEST_F(ImagesObjects, StoreXYWHtoRECTGivesTheLastColumnAndRow) {
  RECT rc;
  svc_StoreXYWHtoRECT(&rc, 5, 6, 10, 20);
  EXPECT_EQ(rc.x, 5);
  EXPECT_EQ(rc.y, 6);
  EXPECT_EQ(rc.x2, 14);
  EXPECT_EQ(rc.y2, 25);
}

// Each format: red, clear, blue over white, green, black below; the clear pixel shows the white
// beneath.
TEST_F(ImagesObjects, EachFormatWithItsTransparentValue) {
  Record rgb332(3, 2, IMG_RGB332, {0xE0, 0xC0, 0x03, 0xFF, 0x1C, 0x00});
  Record rgb565(3, 2, IMG_RGB565, le16s({0xF800, 0xE000, 0x001F, 0xFFFF, 0x07E0, 0x0000}));
  std::vector<uint8_t> stream(8, 0);  // the reserved bytes in front of the packed stream
  for (uint8_t b : {0xFD, 0x00, 0xF8, 0x00, 0xE0, 0x1F, 0x00, 0x01, 0xFF, 0xFF, 0xFE, 0xE0, 0x07, 0x00, 0x00})
    stream.push_back(b);
  Record packed(3, 2, IMG_PACKED565, stream);
  for (Record* r : {&rgb332, &rgb565, &packed}) {
    clear();
    draw(&r->img, 10, 10);
    EXPECT_EQ(region(9, 9, 13, 12), "WWWWW/WRWBW/WWGKW/WWWWW/") << "format " << r->img.bpnum;
  }
}

// Format 10: B, G, R, A a pixel; alpha 0 leaves what is beneath, 0xFF covers it, values between
// blend in proportion; only the opaque pixels hide texts.
TEST_F(ImagesObjects, FormatTenBlendsEachPixelByItsAlpha) {
  screen().fill(0, 0, 20, 20, kBlack);
  Record bgra(4, 1, IMG_BGRA32,
              {0x00, 0x00, 0xFF, 0xFF,   // red, opaque
               0xFF, 0x00, 0x00, 0x00,   // blue, clear
               0xFF, 0xFF, 0xFF, 0x80,   // white, half
               0x00, 0xFF, 0x00, 0x01}); // green, almost clear
  draw(&bgra.img, 10, 10);
  EXPECT_EQ(region(10, 10, 11, 10), "RK/");
  EXPECT_EQ(screen().pixel(12, 10), sim::rgb565(128, 128, 128));
  EXPECT_EQ(screen().pixel(13, 10), sim::rgb565(0, 1, 0));

  clear();
  screen().draw_text(u"a", 0, 0, 5, 5, 1, 0, kBlack, kClear);
  screen().draw_text(u"b", 6, 0, 11, 5, 1, 0, kBlack, kClear);
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x)
      for (int b : {0x00, 0x00, 0xFF, x < 6 ? 0xFF : 0xC8}) pixels.push_back(uint8_t(b));
  Record half(12, 6, IMG_BGRA32, pixels);
  draw(&half.img, 0, 0);
  EXPECT_EQ(screen().visible_texts(), std::vector<std::string>{"b"});
}

TEST_F(ImagesObjects, TheRectangleAndTheScreenClip) {
  Record red(4, 4, IMG_RGB565, le16s(std::vector<uint16_t>(16, 0xF800)));
  draw(&red.img, 10, 10, 2, 3);
  EXPECT_EQ(ink(), (sim::Box{10, 10, 11, 12}));
  clear();
  draw(&red.img, -2, -3);
  EXPECT_EQ(ink(), (sim::Box{0, 0, 1, 0}));
  clear();
  draw(&red.img, screen().width() - 1, screen().height() - 2);
  EXPECT_EQ(ink(), (sim::Box{screen().width() - 1, screen().height() - 2, screen().width() - 1, screen().height() - 1}));
}

// The texts under the drawn pixels go; one seen through clear pixels stays.
TEST_F(ImagesObjects, DrawnPixelsHideTheTextsBeneath) {
  screen().draw_text(u"a", 0, 0, 5, 5, 1, 0, kBlack, kClear);
  screen().draw_text(u"b", 6, 0, 11, 5, 1, 0, kBlack, kClear);
  std::vector<uint16_t> pixels;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x) pixels.push_back(x < 6 ? 0x001F : 0xE000);
  Record half(12, 6, IMG_RGB565, le16s(pixels));
  draw(&half.img, 0, 0);
  EXPECT_EQ(screen().visible_texts(), std::vector<std::string>{"b"});
}

TEST_F(ImagesObjects, RecordsThePhoneCannotDrawAreFaults) {
  Record format7(1, 1, 7, {0, 0});
  expect_fault(&format7.img, "pixel format 0x7");
  Record count0(2, 1, IMG_PACKED565, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xF8});
  expect_fault(&count0.img, "packed picture");
  Record too_long(2, 1, IMG_PACKED565, {0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x00, 0xF8});
  expect_fault(&too_long.img, "beyond the picture");
  Record no_pixels(2, 1, IMG_RGB565, {});
  no_pixels.img.bitmap = nullptr;
  expect_fault(&no_pixels.img, "without pixels");

  DRWOBJ empty{};
  EXPECT_FALSE(phone().guarded([&] { svc_DrawObject(&empty); }));
  EXPECT_NE(phone().faults().back().find("kind 0"), std::string::npos);
}

}  // namespace
