// Regista on a phone: the extension it takes from the file's name, the section it appends to the
// association list, what it refuses, and the green key.
#include <firmware/constants.h>

#include <string>
#include <vector>

#include "family_fixture.h"
#include "files/files.h"
#include "log.h"

namespace {

using Rows = std::vector<std::string>;

const char kList[] = "0:\\Zbin\\etc\\extension.cfg";
const std::string kOld = "; list\r\n[rar]\r\nRUN=0:\\ZBin\\Unrollo.elf";

class RegistaTest : public phonetest::FamilyTest {
 protected:
  void SetUp() override {
    make_folder("0:\\ZBin\\etc");
    make_folder("0:\\Misc");
    boot_family();
  }
  void start(const std::string& file) { ASSERT_TRUE(PhoneTest::start("Regista", file)); }
  void save() { controls().key(RIGHT_SOFT); }
  std::string section(const std::string& ext, const std::string& run = "0:\\Zbin\\Vyx\\vyx.elf") {
    return "\r\n[" + ext + "]\r\nRUN=" + run + "\r\nSMALL=0:\\ZBin\\img\\" + ext + "_SMALL.png\r\nBIG=0:\\ZBin\\img\\" +
           ext + "_BIG.png";
  }
  Rows errors() { return phone().log().with("ERRBOX"); }
};

// The extension follows the last "." of the name; the section is appended whole and the form
// stays; saving twice appends two identical sections.
TEST_P(RegistaTest, AppendsTheSectionOfTheFilesExtension) {
  struct Case {
    const char* file;
    const char* ext;
  } cases[] = {
      {"0:\\Misc\\photo.jpeg", "jpeg"},
      {"0:\\Misc\\archive.tar.gz", "gz"},
      {"0:\\a.b\\file.txt", "txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    put_file(kList, kOld);
    start(c.file);
    EXPECT_NE(texts()[1].find(std::string("Ext: ") + c.ext), std::string::npos) << texts()[1];
    save();
    EXPECT_EQ(messages().back(), std::string("Extension ") + c.ext + " was successfully added!");
    EXPECT_EQ(read_file(kList), kOld + section(c.ext));
    save();
    EXPECT_EQ(read_file(kList), kOld + section(c.ext) + section(c.ext));
    controls().key(RED_BUTTON);
    EXPECT_TRUE(ended("Regista"));
  }
}

// The form shows what it will register; the open-with program comes from the settings.
TEST_P(RegistaTest, FormShowsWhatItRegisters) {
  put_file(kList, kOld);
  start("0:\\Misc\\photo.jpeg");
  Rows shown = texts();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Regista");
  EXPECT_EQ(shown[1], "Open: 0:\\Misc\\photo.jpeg Ext: jpeg Small icon: 0:\\ZBin\\img\\jpeg_SMALL.png Big icon: "
                      "0:\\ZBin\\img\\jpeg_BIG.png Open with:");
  EXPECT_EQ(shown.back(), "Save ext");
  controls().key(DOWN_BUTTON);
  EXPECT_EQ(texts()[texts().size() - 2], "0:\\Zbin\\Vyx\\vyx.elf");
  expect_family_screen("form");
}

// No dot in the name (a dot in a folder does not count), or an extension that would break the
// list's lines: refused, nothing written.
TEST_P(RegistaTest, RefusesNamesWithoutAUsableExtension) {
  for (const char* file : {"0:\\a.b\\file", "0:\\Misc\\x.a]b", "0:\\Misc\\trailing."}) {
    SCOPED_TRACE(file);
    put_file(kList, kOld);
    start(file);
    save();
    EXPECT_EQ(errors().back(), "ERRBOX Can't register this extension!");
    EXPECT_EQ(read_file(kList), kOld);
    controls().answer(true);
    controls().key(RED_BUTTON);
  }
}

TEST_P(RegistaTest, NoArgumentEndsWithAnError) {
  ASSERT_TRUE(PhoneTest::start("Regista"));
  EXPECT_EQ(errors(), (Rows{"ERRBOX Can't open file!"}));
  EXPECT_TRUE(ended("Regista"));
}

// A long open-with path (typed after the default) is written whole.
TEST_P(RegistaTest, LongRunPathIsWrittenWhole) {
  std::string typed(200, 'p');
  put_file(kList, kOld);
  start("0:\\Misc\\n.note");
  controls().key(DOWN_BUTTON);
  ASSERT_TRUE(controls().type(std::u16string(typed.begin(), typed.end())));
  save();
  EXPECT_EQ(read_file(kList), kOld + section("note", "0:\\Zbin\\Vyx\\vyx.elf" + typed));
}

// A list that cannot be opened, or a disk that fills during the append: an error, and the list
// as it was.
TEST_P(RegistaTest, FailedAppendsLeaveTheListAsItWas) {
  start("0:\\Misc\\photo.jpeg");
  save();
  EXPECT_EQ(errors().back(), "ERRBOX Can't open extension.cfg!");
  controls().answer(true);
  put_file(kList, kOld);
  phone().files().set_free_space(0, 10);
  save();
  EXPECT_EQ(errors().back(), "ERRBOX Can't fwrite extension.cfg!");
  EXPECT_EQ(read_file(kList), kOld);
}

// Green opens the file with the chosen program and closes the form.
TEST_P(RegistaTest, GreenOpensTheFileWithTheProgram) {
  put_file("0:\\Zbin\\Vyx\\vyx.elf", "");
  start("0:\\Misc\\photo.jpeg");
  controls().key(GREEN_BUTTON);
  EXPECT_EQ(phone().log().with("EXEC").back(), "EXEC 0:\\Zbin\\Vyx\\vyx.elf -> none");
  EXPECT_TRUE(ended("Regista"));
}

PHONE_FAMILIES(RegistaTest);

}  // namespace
