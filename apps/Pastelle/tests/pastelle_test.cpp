// Pastelle on the idle screen: the text of paste.tmo, its settings file and their reload.
#include <firmware/constants.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../settings.h"
#include "block.h"
#include "pastelle_fixture.h"
#include "tasks/tasks.h"

// The defaults as the program carries them.
DEFINE_CONFIG(pastelle_config, PASTELLE_CONFIG);

namespace {

using Rows = std::vector<std::string>;

std::string default_block() { return std::string(reinterpret_cast<const char*>(&pastelle_config), sizeof pastelle_config); }

class PastelleTest : public PastelleFixture {
 protected:
  void settings(const Settings& values) { write_settings(kPastelleFile, default_block(), values); }
};

// The refresh draws the new text within one period, over what was there (its message does not
// reach the idle screen, which would repaint); the next message for the idle screen leaves the
// new text alone.
TEST_F(PastelleTest, ShowsThePasteFileAndFollowsItWithinOnePeriod) {
  paste("0:\\Misc", "Buy milk");
  start("Pastelle");
  controls().wait(kFirstPeriod);
  EXPECT_EQ(texts(), (Rows{"12:00", "Buy milk"}));
  paste("0:\\Misc", "Call home");
  controls().wait(kPeriod - 1);
  EXPECT_EQ(texts(), (Rows{"12:00", "Buy milk"}));
  controls().wait(1);
  Rows rows = texts();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Call home"), rows.end());
  phone().tasks().post(MMI_CEPID, 0x7FFF, 0, nullptr, nullptr);
  phone().run_until_idle();
  EXPECT_EQ(texts(), (Rows{"12:00", "Call home"}));
}

TEST_F(PastelleTest, AMissingFileShowsNothingAndSaysNothing) {
  start("Pastelle");
  controls().wait(kFirstPeriod + kPeriod);
  EXPECT_EQ(texts(), Rows{"12:00"});
  EXPECT_EQ(phone().log().with("MSG"), Rows{});
}

// The length word comes from another program: only the characters that were read are shown.
TEST_F(PastelleTest, TakesNoMoreThanTheFileHolds) {
  struct Case {
    uint16_t length;
    std::u16string text;
    Rows shown;
  };
  const Case cases[] = {
      {3, u"abcdef", {"12:00", "abc"}},
      {1000, u"abc", {"12:00", "abc"}},
      {65535, u"", {"12:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    phone_.reset();
    paste_raw("0:\\Misc", c.length, c.text);
    start("Pastelle");
    controls().wait(kFirstPeriod);
    EXPECT_EQ(texts(), c.shown);
  }
  put_file("0:\\Misc\\paste.tmo", "\x05");  // not even a length
  phone_.reset();
  start("Pastelle");
  controls().wait(kFirstPeriod);
  EXPECT_EQ(texts(), Rows{"12:00"});
}

TEST_F(PastelleTest, ReloadsWhenTheMessageNamesItsFileInAnyLetterCase) {
  struct Case {
    const char* path;
    bool reloads;
  };
  const Case cases[] = {
      {"4:\\ZBin\\etc\\Pastelle.bcfg", true},
      {"4:\\zbin\\ETC\\pastelle.BCFG", true},
      {"4:\\ZBin\\etc\\Trickle.bcfg", false},
      {"0:\\ZBin\\etc\\Pastelle.bcfg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    phone_.reset();
    settings({});
    paste("0:\\Misc", "old folder");
    paste("4:\\Notes", "new folder");
    start("Pastelle");
    controls().wait(kFirstPeriod);
    set(kPastelleFile, "Dir of \"paste.tmo\"", "4:\\Notes");
    ASSERT_TRUE(controls().reconfig(c.path));
    EXPECT_EQ(texts(), (Rows{"12:00", c.reloads ? "new folder" : "old folder"}));
  }
}

TEST_F(PastelleTest, ARefreshPeriodOfZeroIsOneTick) {
  settings({{"Refresh time, 1/10 sec", "0"}});
  paste("0:\\Misc", "quick");
  start("Pastelle");
  controls().wait(kFirstPeriod);
  ASSERT_TRUE(phone().timers().next_program_due());
  EXPECT_EQ(*phone().timers().next_program_due(), phone().timers().now() + 1);
  controls().wait(10);
  EXPECT_EQ(texts(), (Rows{"12:00", "quick"}));
}

}  // namespace
