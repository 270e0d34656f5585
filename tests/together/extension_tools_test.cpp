// Regista and Suffixa on one association list, and the phone opening files by what they wrote:
// after every step the list reads back, in the list's own format, as exactly the sections
// entered, every other section byte for byte.
#include <firmware/constants.h>

#include <string>
#include <utility>
#include <vector>

#include "loader/execute.h"
#include "log.h"
#include "phone_fixture.h"

namespace {

using Rows = std::vector<std::string>;
using Section = std::pair<std::string, std::string>;  // extension, RUN

const char kList[] = "0:\\Zbin\\etc\\extension.cfg";

// The list as its format reads: sections and their RUN, comments and blank lines skipped; a line
// it does not know fails the test.
std::vector<Section> parse(const std::string& text) {
  std::vector<Section> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      EXPECT_EQ(line.back(), ']') << line;
      out.push_back({line.substr(1, line.size() - 2), ""});
    } else if (line.rfind("RUN=", 0) == 0 && !out.empty()) {
      out.back().second = line.substr(4);
    } else {
      EXPECT_TRUE(line.rfind("SMALL=", 0) == 0 || line.rfind("BIG=", 0) == 0 || line.rfind("ALTRUN=", 0) == 0) << line;
    }
  }
  return out;
}

class ExtensionTools : public phonetest::PhoneTest {
 protected:
  void SetUp() override {
    make_folder("0:\\ZBin\\etc");
    make_folder("0:\\Misc");
    put_file("0:\\ZBin\\Lockara.elf", "");
    put_file(kList, "; associations\r\n[rar]\r\nRUN=0:\\ZBin\\Unrollo.elf");
    boot();
  }
  void regista(const std::string& file) {
    ASSERT_TRUE(start("Regista", file));
    controls().key(RIGHT_SOFT);
    controls().key(RED_BUTTON);
  }
  void type(const std::string& text) { ASSERT_TRUE(controls().type(std::u16string(text.begin(), text.end()))); }
  std::vector<Section> sections() { return parse(read_file(kList)); }
};

TEST_F(ExtensionTools, RegistaAndSuffixaShareTheList) {
  const std::string editor = "0:\\Zbin\\Vyx\\vyx.elf";
  regista("0:\\Misc\\a.doc");
  EXPECT_EQ(sections(), (std::vector<Section>{{"rar", "0:\\ZBin\\Unrollo.elf"}, {"doc", editor}}));
  std::string after_regista = read_file(kList);

  ASSERT_TRUE(start("Suffixa"));
  controls().key(GREEN_BUTTON);
  type("log");
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(sections(), (std::vector<Section>{{"rar", "0:\\ZBin\\Unrollo.elf"}, {"doc", editor}, {"log", "0:\\Zbin\\.elf"}}));
  EXPECT_EQ(read_file(kList).substr(0, after_regista.size()), after_regista);
  controls().key(RIGHT_SOFT);

  regista("0:\\Misc\\b.ini");
  std::string four = read_file(kList);
  EXPECT_EQ(sections().size(), 4u);

  ASSERT_TRUE(start("Suffixa"));
  controls().key(DOWN_BUTTON);  // doc
  controls().key(LEFT_SOFT);
  controls().answer(true);
  EXPECT_EQ(phone().log().with("EXEC").back(), "EXEC 0:\\Zbin\\Daemons\\Vara.elf -> associations");
  EXPECT_EQ(sections(),
            (std::vector<Section>{{"rar", "0:\\ZBin\\Unrollo.elf"}, {"log", "0:\\Zbin\\.elf"}, {"ini", editor}}));
  // Only the doc section went.
  size_t doc = four.find("\r\n[doc]");
  size_t log = four.find("[log]");
  EXPECT_EQ(read_file(kList), four.substr(0, doc + 2) + four.substr(log));

  // The cursor stayed on the second item, now log: edited, it moves to the end.
  std::string three = read_file(kList);
  controls().key(26);
  controls().key(DOWN_BUTTON);
  type("x");
  controls().key(RIGHT_SOFT);
  EXPECT_EQ(sections(), (std::vector<Section>{{"rar", "0:\\ZBin\\Unrollo.elf"}, {"ini", editor}, {"log", "0:\\Zbin\\.elfx"}}));
  size_t log_at = three.find("[log]");
  size_t ini_at = three.find("\r\n[ini]");
  EXPECT_EQ(read_file(kList).substr(0, three.size() - (ini_at + 2 - log_at)),
            three.substr(0, log_at) + three.substr(ini_at + 2));
}

// On a phone without a plk association, once Regista has registered plk for Lockara (its
// open-with program set in its settings) and the loader has read the list again, opening a .plk
// file starts Lockara on it.
TEST_F(ExtensionTools, ARegisteredExtensionOpensWithItsProgram) {
  put_file("0:\\Misc\\note.plk", "a note");
  make_folder("4:\\ZBin\\etc");
  EXPECT_EQ(sim::execute_file(phone(), "0:\\Misc\\note.plk", nullptr), 0);
  EXPECT_EQ(phone().log().with("EXEC").back(), "EXEC 0:\\Misc\\note.plk -> none");

  regista("0:\\Misc\\note.plk");
  set_setting(settings_path("Regista"), "StartFile", "0:\\ZBin\\Lockara.elf");
  regista("0:\\Misc\\note.plk");
  EXPECT_EQ(sections().back(), (Section{"plk", "0:\\ZBin\\Lockara.elf"}));
  EXPECT_EQ(sim::execute_file(phone(), "0:\\Misc\\note.plk", nullptr), 0);

  sim::execute_file(phone(), "0:\\Zbin\\Daemons\\Vara.elf", nullptr);
  EXPECT_EQ(sim::execute_file(phone(), "0:\\Misc\\note.plk", nullptr), 1);
  phone().run_until_idle();
  EXPECT_EQ(phone().log().with("EXEC").back(), "EXEC 0:\\Misc\\note.plk -> Lockara");
  EXPECT_EQ(phone().log().with("START").back(), "START Lockara");
  EXPECT_TRUE(texts().size() > 0);
}

}  // namespace
