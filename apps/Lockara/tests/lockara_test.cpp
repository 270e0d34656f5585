// Lockara on a phone: coding and decoding through keys, the code line, the content kinds, the
// output names, and that no failure loses or damages a file.
#include <firmware/constants.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../settings.h"
#include "block.h"
#include "family_fixture.h"
#include "files/files.h"
#include "log.h"

DEFINE_CONFIG(lockara_config, LOCKARA_CONFIG);

namespace {

using Rows = std::vector<std::string>;

const char kSettings[] = "4:\\ZBin\\etc\\duro_01.bcfg";
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 12) + std::string(300, '\x5A') + "\xFF\xD9";

// Bytes XOR the code's characters, cycled.
std::string coded(const std::string& bytes, const std::string& code) {
  std::string out = bytes;
  for (size_t i = 0; i < out.size(); ++i) out[i] = char(out[i] ^ code[i % code.size()]);
  return out;
}

std::string default_block() { return std::string(reinterpret_cast<const char*>(&lockara_config), sizeof lockara_config); }

class LockaraTest : public phonetest::FamilyTest {
 protected:
  LockaraTest() {
    make_folder("0:\\ZBin\\etc");
    make_folder("4:\\ZBin\\etc");
    make_folder("0:\\Misc");
    std::filesystem::copy(std::string(BUILTIN_DRIVES) + "/0/ZBin/pass", host_path("0:\\ZBin") + "/pass",
                          std::filesystem::copy_options::recursive);
  }
  void SetUp() override { boot_family(); }
  void start(const std::string& path) { ASSERT_TRUE(PhoneTest::start("Lockara", path)); }
  void type(const std::string& keys) {
    for (char c : keys) controls().key(c);
  }
  void green() { controls().key(GREEN_BUTTON); }
  bool shows(const std::string& text) {
    Rows rows = texts();
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
  }
  bool exists(const std::string& path) { return phone().files().host_path(path).has_value(); }
  // Every entry of a folder, sorted.
  Rows folder(const std::string& path) {
    Rows out;
    for (const auto& e : std::filesystem::directory_iterator(host_path(path))) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  bool running() { return !ended("Lockara"); }
  // Codes `content` from `name`.plk with `code` and returns the coded file's path.
  void code_file(const std::string& plk, const std::string& content, const std::string& code) {
    put_file(plk, content);
    start(plk);
    type(code);
    green();
  }
  void pict_mode() {
    put_file(kSettings, default_block());
    set_setting(kSettings, "вид", "pict");
  }
};

TEST_P(LockaraTest, CodesAJpegWithTheDigitsAsCharacters) {
  code_file("0:\\Misc\\a.plk", kJpeg, "123");
  EXPECT_TRUE(shows("файл сохранён"));
  EXPECT_EQ(read_file("0:\\Misc\\a.psk"), coded(kJpeg, "123"));
  EXPECT_EQ(read_file("0:\\Misc\\a.plk"), kJpeg);
  EXPECT_EQ(folder("0:\\Misc"), (Rows{"a.plk", "a.psk"}));
  controls().key(RED_BUTTON);
  EXPECT_TRUE(ended("Lockara"));
}

// The right code gives the picture back as a.jpg; a wrong one gives other bytes, named by what
// they look like (a.png for unknown content).
TEST_P(LockaraTest, DecodesWithTheRightAndAWrongCode) {
  struct Case {
    const char* code;
    const char* output;
    bool original;
  } cases[] = {{"123", "a.jpg", true}, {"12", "a.png", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::filesystem::remove_all(host_path("0:\\Misc"));
    make_folder("0:\\Misc");
    put_file("0:\\Misc\\a.psk", coded(kJpeg, "123"));
    start("0:\\Misc\\a.psk");
    type(c.code);
    green();
    EXPECT_TRUE(shows("нажмите '#' - удалите временный файл"));
    std::string out = read_file(std::string("0:\\Misc\\") + c.output);
    EXPECT_EQ(out == kJpeg, c.original);
    EXPECT_EQ(out, coded(coded(kJpeg, "123"), c.code));
    EXPECT_EQ(read_file("0:\\Misc\\a.psk"), coded(kJpeg, "123"));
    controls().key(RIGHT_SOFT);
    EXPECT_TRUE(ended("Lockara"));
    EXPECT_EQ(messages().back(), "файл востановлен");
  }
}

TEST_P(LockaraTest, TextGoesToPstAndBackToTxt) {
  code_file("0:\\Misc\\t.plk", "PNG is not at the start here", "7");
  EXPECT_EQ(read_file("0:\\Misc\\t.pst"), coded("PNG is not at the start here", "7"));
  controls().key(RED_BUTTON);
  // Whatever the decoded content looks like, a .pst becomes .txt.
  put_file("0:\\Misc\\u.pst", coded("\x89PNG", "55"));
  start("0:\\Misc\\u.pst");
  type("55");
  green();
  EXPECT_EQ(read_file("0:\\Misc\\u.txt"), "\x89PNG");
}

// Output names by content: the coded extension from the content before coding, the decoded one
// from the content after decoding. With no digit typed the code is "-".
TEST_P(LockaraTest, ContentKindsNameTheOutput) {
  struct Case {
    std::string content;
    const char* coded_name;
    const char* decoded_name;
  } cases[] = {
      {"GIF89a....", "k.psk", "k.gif"},
      {"\x89PNG\r\n\x1A\n", "k.psk", "k.png"},
      {"\xFF\xD8\xFF\xE1", "k.psk", "k.jpg"},
      {"BM6\x01", "k.psk", "k.bmp"},
      {"Rar!\x1A\x07", "k.psa", "k.rar"},
      {"PK\x03\x04", "k.psa", "k.zip"},
      {"7z\xBC\xAF\x27\x1C", "k.psa", "k..7z"},
      {std::string("\x00\x00\x00\x14" "ftyp3gp4", 12), "k.psk", "k.3gp"},
      {"hello", "k.pst", "k.txt"},
      {"", "k.pst", "k.txt"},
      {"G", "k.pst", "k.txt"},           // too short for "GIF": only bytes read count
      {"BMGIF", "k.psk", "k.bmp"},       // later tests win
      {std::string("7z") + "Rar", "k.psa", "k..7z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decoded_name);
    std::filesystem::remove_all(host_path("0:\\Misc"));
    make_folder("0:\\Misc");
    put_file("0:\\Misc\\k.plk", c.content);
    start("0:\\Misc\\k.plk");
    green();
    std::string coded_path = std::string("0:\\Misc\\") + c.coded_name;
    EXPECT_EQ(read_file(coded_path), coded(c.content, "-"));
    controls().key(RED_BUTTON);
    start(coded_path);
    green();
    EXPECT_EQ(read_file(std::string("0:\\Misc\\") + c.decoded_name), c.content);
    controls().key(RED_BUTTON);
  }
}

// The code line: digits while coding, stars while decoding; nine digits at most, the left soft
// key takes the last back.
TEST_P(LockaraTest, CodeLine) {
  struct Case {
    const char* file;
    const char* keys;
    int deletes;
    const char* line;
  } cases[] = {
      {"0:\\Misc\\c.plk", "42", 0, " 42-------"},
      {"0:\\Misc\\c.psk", "42", 0, " **-------"},
      {"0:\\Misc\\c.plk", "1234567890", 0, " 123456789"},
      {"0:\\Misc\\c.plk", "1234567890", 1, " 12345678-"},
      {"0:\\Misc\\c.psk", "1", 3, " ---------"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.keys);
    put_file(c.file, "x");
    start(c.file);
    type(c.keys);
    for (int i = 0; i < c.deletes; ++i) controls().key(LEFT_SOFT);
    EXPECT_TRUE(shows(c.line)) << ::testing::PrintToString(texts());
    controls().key(RIGHT_SOFT);
    EXPECT_TRUE(ended("Lockara"));
  }
}

TEST_P(LockaraTest, NineDigitsCodeTheWholeFile) {
  std::string content(1000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7);
  code_file("0:\\Misc\\n.plk", content, "9876543210");
  EXPECT_EQ(read_file("0:\\Misc\\n.pst"), coded(content, "987654321"));
}

// A name with neither ending, or a file that cannot be read whole, shows why and closes on any
// key; nothing is written.
TEST_P(LockaraTest, BadNamesAndUnreadableFilesCloseOnAKey) {
  put_file("0:\\Misc\\x.doc", kJpeg);
  put_file("0:\\Misc\\big.plk", std::string(350001, 'b'));
  put_file("0:\\Misc\\short.plk", kJpeg);
  struct Case {
    const char* file;
    const char* text;
  } cases[] = {
      {"0:\\Misc\\x.doc", "ошибка имени файла"},
      {"0:\\Misc\\.plk", "ошибка чтения файла"},
      {"0:\\Misc\\missing.psk", "ошибка чтения файла"},
      {"0:\\Misc\\big.plk", "файл слишком большой"},
      {"0:\\Misc\\short.plk", "ошибка чтения файла"},
  };
  phone().files().faults().set_read_limit("0:\\Misc\\short.plk", 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    start(c.file);
    EXPECT_TRUE(shows(c.text)) << ::testing::PrintToString(texts());
    controls().key('5');
    EXPECT_TRUE(ended("Lockara"));
  }
  EXPECT_EQ(folder("0:\\Misc"), (Rows{"big.plk", "short.plk", "x.doc"}));
}

TEST_P(LockaraTest, TheLargestFileIsCodedWhole) {
  std::string content(350000, '\x11');
  code_file("0:\\Misc\\l.plk", content, "1");
  EXPECT_EQ(read_file("0:\\Misc\\l.pst"), coded(content, "1"));
}

// After decoding: green opens the copy, # deletes it and keeps the coded file; a refused
// delete says so.
TEST_P(LockaraTest, OpenAndDeleteTheDecodedCopy) {
  put_file("0:\\Misc\\p.psk", coded(kJpeg, "5"));
  start("0:\\Misc\\p.psk");
  type("5");
  green();
  green();
  EXPECT_EQ(phone().log().with("EXEC").back(), "EXEC 0:\\Misc\\p.jpg -> none");
  controls().key('#');
  EXPECT_TRUE(shows("файл удален"));
  EXPECT_EQ(folder("0:\\Misc"), (Rows{"p.psk"}));
  controls().key(RED_BUTTON);
  EXPECT_TRUE(ended("Lockara"));

  start("0:\\Misc\\p.psk");
  type("5");
  green();
  phone().files().faults().set_refuse_remove("0:\\Misc\\p.jpg", true);
  controls().key('#');
  EXPECT_TRUE(shows("ВНИМАНИЕ ошибка удаления временного файла!!!"));
  EXPECT_EQ(read_file("0:\\Misc\\p.jpg"), kJpeg);
}

// An existing output is replaced only after a yes: no writes nothing and returns to the code
// entry with the code kept; yes leaves exactly the new bytes, no tail of the longer old file.
TEST_P(LockaraTest, AnExistingOutputIsReplacedOnlyAfterYes) {
  const std::string old(5000, 'o');
  put_file("0:\\Misc\\a.psk", coded(kJpeg, "1"));
  put_file("0:\\Misc\\a.jpg", old);
  start("0:\\Misc\\a.psk");
  type("1");
  green();
  EXPECT_EQ(phone().log().with("ASK").back(), "ASK файл уже существует. заменить?");
  controls().answer(false);
  EXPECT_EQ(read_file("0:\\Misc\\a.jpg"), old);
  EXPECT_TRUE(shows("введите пароль"));
  EXPECT_TRUE(shows(" *--------"));
  green();
  controls().answer(true);
  EXPECT_TRUE(shows("нажмите '#'"));
  EXPECT_EQ(read_file("0:\\Misc\\a.jpg"), kJpeg);
  EXPECT_EQ(folder("0:\\Misc"), (Rows{"a.jpg", "a.psk"}));
}

// A failure at any step of the write leaves the input and the older output byte for byte, says
// what failed and keeps the code entry, so the user can try again.
TEST_P(LockaraTest, AFailedWriteLosesNothing) {
  const std::string old = "the older output, longer than the new one";
  struct Case {
    const char* what;
    void (*inject)(sim::Files&);
    const char* message;
  } cases[] = {
      {"refused create", [](sim::Files& f) { f.set_refuse_create(0, true); }, "файл не создан!"},
      {"full disk", [](sim::Files& f) { f.set_free_space(0, 100); }, "ошибка записи файла!"},
      {"failing close",
       [](sim::Files& f) {
         for (const char* t : {"0:\\Misc\\a.jpg~n0", "0:\\Misc\\a.jpg~n1"}) f.faults().set_failing_close(t, true);
       },
       "ошибка закрытия файла!"},
      {"old not renamed aside", [](sim::Files& f) { f.faults().set_refuse_move("0:\\Misc\\a.jpg", true); }, "файл не заменён!"},
      {"new not renamed in", [](sim::Files& f) { f.faults().set_refuse_move("0:\\Misc\\a.jpg~n0", true); },
       "файл не заменён!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot_family();
    std::filesystem::remove_all(host_path("0:\\Misc"));
    make_folder("0:\\Misc");
    put_file("0:\\Misc\\a.psk", coded(kJpeg, "1"));
    put_file("0:\\Misc\\a.jpg", old);
    c.inject(phone().files());
    start("0:\\Misc\\a.psk");
    type("1");
    green();
    controls().answer(true);
    EXPECT_EQ(messages().back(), c.message);
    EXPECT_EQ(read_file("0:\\Misc\\a.psk"), coded(kJpeg, "1"));
    EXPECT_EQ(read_file("0:\\Misc\\a.jpg"), old);
    EXPECT_EQ(folder("0:\\Misc"), (Rows{"a.jpg", "a.psk"}));
    EXPECT_TRUE(shows("введите пароль"));
    controls().key(RED_BUTTON);
  }
}

// The down key opens the settings file the program loaded and reads it again.
TEST_P(LockaraTest, DownOpensTheSettings) {
  put_file("0:\\Misc\\s.plk", "s");
  start("0:\\Misc\\s.plk");
  EXPECT_EQ(read_file(kSettings), default_block());
  set_setting(kSettings, "x_текста", "30");
  controls().key(DOWN_BUTTON);
  EXPECT_EQ(phone().log().with("EXEC").back(), "EXEC 4:\\ZBin\\etc\\duro_01.bcfg -> none");
  phone().files().set_drive_missing(4, true);
  phone().files().set_refuse_create(0, true);
  controls().key(DOWN_BUTTON);
  EXPECT_EQ(messages().back(), "pass couldn't create config!");
}

// Screens of coding, of a decoded copy and after its deletion, as text and as pictures.
TEST_P(LockaraTest, Screens) {
  for (bool pict : {false, true}) {
    SCOPED_TRACE(pict ? "pict" : "text");
    boot_family();
    if (pict) pict_mode();
    std::string mode = pict ? "pict" : "text";
    put_file("0:\\Misc\\g.plk", "g");
    start("0:\\Misc\\g.plk");
    type("42");
    expect_family_screen("code-" + mode);
    controls().key(RED_BUTTON);
    put_file("0:\\Misc\\g.psk", coded(kJpeg, "42"));
    start("0:\\Misc\\g.psk");
    type("42");
    green();
    expect_family_screen("decoded-" + mode);
    controls().key('#');
    expect_family_screen("deleted-" + mode);
    controls().key(RED_BUTTON);
  }
}

PHONE_FAMILIES(LockaraTest);

}  // namespace
