// Glyphix: the texts it carries, which one a seed picks, the bounded split of its block, and the
// timer that paints one text each period over whatever is on the screen.
#include <cstring>
#include <string>
#include <vector>

#include "family_fixture.h"
#include "screen/screen.h"
#include "texts.h"

namespace {

const char kCollection[] =
#include "texts.inc"
    ;
const int kPeriod = 314400;

std::vector<std::string> collection() {
  std::vector<std::string> out;
  std::string all = kCollection;
  for (size_t at = 0;;) {
    size_t end = all.find("\r\n", at);
    out.push_back(all.substr(at, end - at));
    if (end == std::string::npos) return out;
    at = end + 2;
  }
}

TEST(GlyphixTexts, PickTakesTheHighWordOfSeedTimesCount) {
  EXPECT_EQ(PickText(0x80000000u, 10), 5);
  EXPECT_EQ(PickText(0, 10), 0);
  EXPECT_EQ(PickText(0xFFFFFFFFu, 10), 9);
  EXPECT_EQ(NextSeed(0), 1u);
  EXPECT_EQ(NextSeed(0xFFFFFFFFu), 0xFFFFFFFFu * 134775813u + 1u);  // wraps at 32 bits
}

TEST(GlyphixTexts, SplitStopsAtTheBlockAndTheTable) {
  char* table[4];
  struct Case {
    const char* what;
    std::string block;
    int max;
    std::vector<std::string> texts;
  } cases[] = {
      {"texts, then the zero byte", std::string("ab\r\ncd\0xy\r\n", 11), 3, {"ab", "cd"}},
      {"a last line break adds no empty text", std::string("ab\r\n\0", 5), 3, {"ab"}},
      {"no zero byte: the block's end ends the last text", "ab\r\ncdef", 3, {"ab", "cde"}},
      {"a line break as the block's last bytes", "ab\r\n", 3, {"ab"}},
      {"more texts than the table holds", std::string("a\r\nb\r\nc\r\nd\0", 11), 3, {"a", "b", "c"}},
  };
  for (Case& c : cases) {
    std::vector<char> block(c.block.begin(), c.block.end());
    int n = SplitTexts(block.data(), int(block.size()), table, c.max);
    std::vector<std::string> got(table, table + n);
    EXPECT_EQ(got, c.texts) << c.what;
    EXPECT_EQ(table[n], nullptr) << c.what;
  }
}

TEST(GlyphixTexts, CollectionFitsItsBlockAndTable) {
  auto texts = collection();
  EXPECT_LE(sizeof kCollection, size_t(TEXT_BLOCK_SIZE));
  EXPECT_GE(texts.size(), 10u);
  EXPECT_LE(texts.size(), size_t(MAX_TEXTS));
}

class GlyphixTest : public phonetest::FamilyTest {
 protected:
  std::vector<std::string> texts() { return phone().screen().visible_texts(); }
};

// Started at 12:00:00 the seed is 0; the generator then gives 1 (text 0) and 134775814, whose high
// word of seed x 40 is 1.
TEST_F(GlyphixTest, PaintsOneTextEachFullPeriod) {
  auto all = collection();
  ASSERT_EQ(all.size(), 40u);
  sim::PhoneOptions options;
  options.clock = "2009-06-15 12:00:00";
  boot(options);
  ASSERT_TRUE(start("Glyphix"));

  controls().wait(kPeriod - 1);
  EXPECT_EQ(texts(), std::vector<std::string>{"12:24"}) << "nothing but the idle screen's clock, which moved on";

  controls().wait(1);
  EXPECT_EQ(texts().front(), all[0]);

  controls().wait(kPeriod);
  EXPECT_EQ(texts().front(), all[1]);
  EXPECT_TRUE(phone().log().with("END Glyphix").empty());
}

// On either family the text box covers the top left of the screen; nothing else changes.
TEST_P(GlyphixTest, PaintsOverTheTopOfTheScreen) {
  boot_family();
  ASSERT_TRUE(PhoneTest::start("Glyphix"));
  controls().wait(kPeriod - 1);  // the idle screen's clock has moved on to the minute of the text
  std::vector<uint16_t> before = phone().screen().pixels();
  controls().wait(1);
  const sim::Screen& screen = phone().screen();
  for (int y = 0; y < screen.height(); ++y)
    for (int x = y < 76 ? 132 : 0; x < screen.width(); ++x)
      ASSERT_EQ(screen.pixel(x, y), before[size_t(y) * screen.width() + x]) << x << "," << y;
  expect_family_screen("glyphix_text");
}

PHONE_FAMILIES(GlyphixTest);

}  // namespace
