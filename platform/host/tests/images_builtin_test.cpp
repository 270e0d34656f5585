// The built-in pictures by number: the sizes the programs place them at, what a number without a
// picture gives, and how they look.
#include <iterator>
#include <set>

#include "screen_fixture.h"

namespace {

using namespace screentest;

class ImagesBuiltin : public ScreenTest {};

TEST_F(ImagesBuiltin, SizesOfThePicturesTheProgramsUse) {
  struct Range {
    const char* what;
    int first, count, w, h;
  } ranges[] = {
      {"no picture", 0, 1, 16, 16},
      {"a folder", 0x1A2, 1, 16, 16},
      {"clock digits", 0x470, 10, 14, 24},
      {"clock separator", 0x47B, 1, 6, 24},
      {"thermometer scale", 1368, 14, 9, 24},
      {"charger states", 1900, 4, 16, 9},
      {"the confirm picture", 1000, 1, 10, 10},
  };
  for (const Range& r : ranges)
    for (int n = r.first; n < r.first + r.count; ++n) {
      EXPECT_EQ(svc_GetImgWidth(n), r.w) << r.what << " " << n;
      EXPECT_EQ(svc_GetImgHeight(n), r.h) << r.what << " " << n;
    }
}

// Every picture of a range looks different from the others.
TEST_F(ImagesBuiltin, PicturesOfARangeDiffer) {
  for (int first : {0x470, 1368, 1900}) {
    std::set<std::vector<uint16_t>> seen;
    int count = first == 0x470 ? 10 : first == 1368 ? 14 : 4;
    for (int n = first; n < first + count; ++n) {
      clear();
      svc_DrawImg(0, 0, n);
      EXPECT_TRUE(seen.insert(screen().pixels()).second) << n;
    }
  }
}

TEST_F(ImagesBuiltin, NumbersWithoutAPictureAreEmpty) {
  for (int n : {1, 0x47A, 999, 1382, 1904, 0xFFFF}) {
    EXPECT_EQ(svc_GetImgWidth(n), 0) << n;
    EXPECT_EQ(svc_GetImgHeight(n), 0) << n;
    svc_DrawImg(0, 0, n);
  }
  EXPECT_TRUE(ink().empty());
}

TEST_F(ImagesBuiltin, HowTheyLook) {
  screen().fill(0, 0, screen().width() - 1, screen().height() - 1, sim::Rgba{90, 110, 140, 100});
  // Rows of up to seven pictures: the clock's, the thermometer's, then the others.
  // Number 1 has no picture and leaves a gap.
  const int shown[] = {0x470, 0x471, 0x472, 0x473, 0x474, 0x475, 1,    0x476, 0x477, 0x478, 0x479, 0x47B, 1, 1,
                       1368,  1369,  1370,  1371,  1372,  1373,  1374, 1375,  1376,  1377,  1378,  1379,  1380, 1381,
                       0x1A2, 1900,  1901,  1902,  1903,  0,     1000};
  for (int i = 0; i < int(std::size(shown)); ++i) svc_DrawImg(2 + (i % 7) * 18, 2 + (i / 7) * 28, shown[i]);
  expect_screen("images_builtin");
}

}  // namespace
