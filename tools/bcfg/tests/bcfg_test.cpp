// The settings editor over blocks declared as the programs declare theirs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "block.h"
#include "frame/config.h"

// Every record type, nested levels, and a Cyrillic name (code page 1251 in the image).
#define SAMPLE_CONFIG(CFG)                                                              \
  CFG(UINT, cfg_x0, "X0", 0, 9999, 2)                                                   \
  CFG(LEVEL, cash, "Setup Cash")                                                        \
  CFG(CHECK, cfg_trace, "Enable Cash Trace", 0, 0, 0)                                   \
  CFG(STRING, cfg_number, "Number for Cash Request", 0, 31, "*100#")                    \
  CFG(INT, cfg_volume, "Discharge Sound", 0, 255, 50)                                   \
  CFG(LEVEL, colours, "Colours")                                                        \
  CFG(COLOUR, cfg_font_colour, "Font Color", 0xFF, 0xFF, 0xFF, 0x64)                    \
  CFG(END, colours)                                                                     \
  CFG(END, cash)                                                                        \
  CFG(TEXT, cfg_code, "Menu open key code", 0, 4, "0C")                                 \
  CFG(CHOICE, cfg_mode, "Key hook mode", 1, "AddKeybHook()", "IdleGuiHook", "Both")     \
  CFG(POSITION, cfg_icon_x, cfg_icon_y, "Idle icon position", 0, 95)                    \
  CFG(TIME, cfg_from, "\xCD\xE0\xF7\xE8\xED\xE0\xFF \xF1", 8, 0)                        \
  CFG(RECT, cfg_box, "XYXY Position", 0, 239, 65, 108, 131, 153)                        \
  CFG(LEVEL, other, "Other")                                                            \
  CFG(COLOUR, cfg_other_colour, "Font Color", 0, 0, 0, 0)                              \
  CFG(END, other)

// Together with DEFINE_CONFIG below, gives the names the tests use: the type
// sample_config_records::sample_config_t, the block sample_config with the list's defaults, and a
// global per value, such as cfg_x0, that reads its value inside the block.
DECLARE_CONFIG(sample_config, SAMPLE_CONFIG)
DEFINE_CONFIG(sample_config, SAMPLE_CONFIG);

namespace {

// A copy of the compiled block, so a test can change bytes while sample_config and the globals
// keep their defaults.
std::string sample_bytes() { return std::string(reinterpret_cast<const char*>(&sample_config), sizeof sample_config); }

// On a parse failure, records a failed expectation with the reason and returns no records, so the
// test goes on and fails on what it compares next.
std::vector<bcfg::Record> records_of(const std::string& bytes) {
  std::string error;
  auto records = bcfg::parse(bytes, error);
  EXPECT_TRUE(records) << error;
  return records ? *records : std::vector<bcfg::Record>{};
}

TEST(ConfigBlock, RecordsHaveTheFileLayout) {
  // Header 44 bytes; text of max 4 takes 8 value bytes, a choice of 3 takes 4 + 3 x 32.
  // X0, level, check, string of 31 (32 value bytes), integer, level, colour, two level ends.
  EXPECT_EQ(offsetof(sample_config_records::sample_config_t, cfg_code), 48u + 44 + 48 + 76 + 48 + 44 + 48 + 44 + 44);
  EXPECT_EQ(sizeof(sample_config.cfg_code), 44u + 8);
  EXPECT_EQ(sizeof(sample_config.cfg_mode), 44u + 4 + 96);
  EXPECT_EQ(sizeof(sample_config.cfg_number), 44u + 32);

  // The header as read below: type in bytes 0..3, the name in a zero-padded 32-byte field at 4,
  // min at 36, max at 40, and the value from 44.
  std::string bytes = sample_bytes();
  const size_t code = offsetof(sample_config_records::sample_config_t, cfg_code);
  uint32_t type, min, max;
  // Copied with memcpy because the fields sit at arbitrary string offsets; the values compare in
  // host byte order.
  std::memcpy(&type, &bytes[code], 4);
  std::memcpy(&min, &bytes[code + 36], 4);
  std::memcpy(&max, &bytes[code + 40], 4);
  EXPECT_EQ(type, uint32_t(CFG_TEXT));
  EXPECT_EQ(std::string(&bytes[code + 4], 32), "Menu open key code" + std::string(14, '\0'));
  EXPECT_EQ(min, 0u);
  EXPECT_EQ(max, 4u);
  // The value field holds the default text followed by zero bytes up to its 8-byte size.
  EXPECT_EQ(std::string(&bytes[code + 44], 8), std::string("0C\0\0\0\0\0\0", 8));

  // The globals read the values in place.
  EXPECT_EQ(cfg_x0, 2u);
  EXPECT_STREQ(cfg_number, "*100#");
  EXPECT_EQ(cfg_mode, 1);
  EXPECT_EQ(cfg_icon_y, 95u);
  EXPECT_EQ(cfg_from.hour, 8);
  EXPECT_EQ(cfg_box.x2, 131);
  EXPECT_EQ(uint8_t(cfg_font_colour[3]), 0x64);
  // The block starts straight with the first record: X0's value lies right after its 44-byte
  // header.
  EXPECT_EQ(reinterpret_cast<const char*>(&cfg_x0), reinterpret_cast<const char*>(&sample_config) + 44);
}

// The expected text also fixes the forms set must accept back: check as on/off, colours as spaced
// hex bytes, time as H:MM, choices by label with all labels listed, and each level a brace with
// its records indented two spaces per depth.
TEST(ConfigBlock, ListShowsEveryRecordWithItsNesting) {
  std::string bytes = sample_bytes();
  EXPECT_EQ(bcfg::list(bytes, records_of(bytes)),
            "X0: unsigned 0..9999 = 2\n"
            "Setup Cash: level {\n"
            "  Enable Cash Trace: check = off\n"
            "  Number for Cash Request: string 0..31 = \"*100#\"\n"
            "  Discharge Sound: integer 0..255 = 50\n"
            "  Colours: level {\n"
            "    Font Color: colour = FF FF FF 64\n"
            "  }\n"
            "}\n"
            "Menu open key code: text 0..4 = \"0C\"\n"
            "Key hook mode: choice of 3 = IdleGuiHook [AddKeybHook(), IdleGuiHook, Both]\n"
            "Idle icon position: position = 0,95\n"
            "Начиная с: time = 8:00\n"
            "XYXY Position: rect 0..239 = 65,108,131,153\n"
            "Other: level {\n"
            "  Font Color: colour = 00 00 00 00\n"
            "}\n");
}

TEST(ConfigBlock, SetChecksTypeAndRange) {
  // shown is compared with value_text after set, so it is the listed form rather than the input:
  // "0" for a choice shows its label, and lower-case hex shows upper-case.
  struct Case {
    const char* name;
    const char* value;
    const char* shown;  // value afterwards, or null when refused
  };
  // 32 characters, one over the string's max of 31.
  const std::string too_long(32, '1');
  // Beside the range edges, the refused cases cover a plain name shared by two records, a CJK
  // string, a trailing non-digit, a lower-case choice label, too few numbers for a position or
  // rect, a level (which holds no value) and an unknown name.
  const Case cases[] = {
      {"X0", "9999", "9999"},
      {"X0", "10000", nullptr},
      {"Font Color", "00 80 ff 32", nullptr},  // two records answer to the plain name
      {"Setup Cash/Enable Cash Trace", "on", "on"},
      {"Enable Cash Trace", "2", nullptr},
      {"Number for Cash Request", "*102#", "*102#"},
      {"Number for Cash Request", "", ""},
      {"Number for Cash Request", too_long.c_str(), nullptr},
      {"Number for Cash Request", "日本", nullptr},
      {"Menu open key code", "1A2B", "1A2B"},
      {"Menu open key code", "1A2B3", nullptr},
      {"Discharge Sound", "255", "255"},
      {"Discharge Sound", "-1", nullptr},
      {"Discharge Sound", "12x", nullptr},
      {"Key hook mode", "Both", "Both"},
      {"Key hook mode", "0", "AddKeybHook()"},
      {"Key hook mode", "3", nullptr},
      {"Key hook mode", "both", nullptr},
      {"Idle icon position", "12,34", "12,34"},
      {"Idle icon position", "12", nullptr},
      {"Setup Cash/Colours/Font Color", "00 80 ff 32", "00 80 FF 32"},
      {"Setup Cash/Colours/Font Color", "FFFFFF65", nullptr},
      {"Other/Font Color", "FFFFFF64", "FF FF FF 64"},
      {"Начиная с", "23:59", "23:59"},
      {"Начиная с", "24:00", nullptr},
      {"XYXY Position", "0,0,239,175", "0,0,239,175"},
      {"XYXY Position", "0,0,240,175", nullptr},
      {"XYXY Position", "0,0,1", nullptr},
      {"Setup Cash", "1", nullptr},
      {"Nothing", "1", nullptr},
  };
  // Each case starts from a fresh copy, so no case sees a value that another one set.
  for (const Case& c : cases) {
    std::string bytes = sample_bytes();
    auto records = records_of(bytes);
    std::string error;
    const bcfg::Record* r = bcfg::find(records, c.name, error);
    // set runs only when find answered; a refusal from either leaves a reason in error.
    bool done = r && bcfg::set(bytes, *r, c.value, error);
    if (!c.shown) {
      EXPECT_FALSE(done) << c.name << " = " << c.value;
      EXPECT_FALSE(error.empty());
      continue;
    }
    ASSERT_TRUE(done) << c.name << " = " << c.value << ": " << error;
    EXPECT_EQ(bcfg::value_text(bytes, *r), c.shown) << c.name;
    // An accepted value must also pass check, so set never writes what the range check would
    // reject.
    EXPECT_EQ(bcfg::check(bytes, *r), "") << c.name;
    // set overwrites the value in place; the block keeps its compiled size.
    EXPECT_EQ(bytes.size(), sizeof sample_config);
  }
}

// Each case cuts or alters the good block, and the reason is matched as a substring of parse's
// error.
TEST(ConfigBlock, MalformedBlocksAreNamed) {
  std::string good = sample_bytes();
  std::string unknown = good;
  // Puts 6 in the first byte of X0's type field.
  unknown[0] = 6;
  // X0 (48 bytes) and the header of Setup Cash, whose END is cut off.
  std::string open_level = good.substr(0, 48 + 44);
  // X0 followed straight by the rest of the block from Setup Cash's END, so that END comes with no
  // level open; the cut to 48 + 44 bytes keeps only X0 and that END.
  std::string stray_end = good.substr(0, 48) + good.substr(offsetof(sample_config_records::sample_config_t, cash_end));
  // 40 bytes is short of a 44-byte header; 46 bytes hold X0's header but only 2 of its 4 value
  // bytes.
  const std::pair<std::string, std::string> cases[] = {
      {good.substr(0, 40), "header cut short"},
      {good.substr(0, 46), "value past the end"},
      {unknown, "unknown type 6"},
      {open_level, "\"Setup Cash\" is not closed"},
      {stray_end.substr(0, 48 + 44), "end of a level that was not opened"},
  };
  for (const auto& [bytes, reason] : cases) {
    std::string error;
    EXPECT_FALSE(bcfg::parse(bytes, error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

class SettingsFile : public ::testing::Test {
 protected:
  // mkstemp creates a unique empty file by filling in the X's; only the path is kept, and the
  // descriptor is closed at once.
  void SetUp() override {
    char pattern[] = "/tmp/bcfg-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = pattern;
  }
  // Removes the file even after a failed test.
  void TearDown() override { unlink(path_.c_str()); }
  // Binary and truncating, so the file holds exactly the given bytes.
  void write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string read() {
    std::string bytes, error;
    EXPECT_TRUE(bcfg::read_file(path_, bytes, error)) << error;
    return bytes;
  }
  std::string path_;
};

// Two records of one name at one level, as two programs' blocks have them.
#define REPEATS_CONFIG(CFG)                                 \
  CFG(UINT, rep_limit0, "Limit (%)", 0, 100, 3)             \
  CFG(UINT, rep_limit4, "Limit (%)", 0, 100, 5)             \
  CFG(LEVEL, rep_level, "Icons")                            \
  CFG(UINT, rep_icon, "Icon", 0, 1999, 1902)                \
  CFG(UINT, rep_icon2, "Icon", 0, 1999, 1903)               \
  CFG(END, rep_level)                                       \
  CFG(UINT, rep_icon_top, "Icon", 0, 1999, 7)

// Top level: two Limit (%) records, then Icons with two Icon records, then one more Icon outside
// the level.
DECLARE_CONFIG(repeats_config, REPEATS_CONFIG)
DEFINE_CONFIG(repeats_config, REPEATS_CONFIG);

TEST(ConfigBlock, ARepeatedNameIsReachedByItsNumber) {
  std::string bytes(reinterpret_cast<const char*>(&repeats_config), sizeof repeats_config);
  auto records = records_of(bytes);
  EXPECT_EQ(bcfg::list(bytes, records),
            "Limit (%): unsigned 0..100 = 3\n"
            "Limit (%)#2: unsigned 0..100 = 5\n"
            "Icons: level {\n"
            "  Icon: unsigned 0..1999 = 1902\n"
            "  Icon#2: unsigned 0..1999 = 1903\n"
            "}\n"
            "Icon: unsigned 0..1999 = 7\n");
  struct Case {
    const char* name;
    const char* value;
    const uint32_t* changed;  // the value the name reaches, or null when refused
  };
  // Icon#2 reaches the second Icon inside Icons, the only record labelled so. Plain Icon reaches
  // the top-level record, whose whole path is Icon, whereas neither Font Color record earlier has
  // that plain name as its path. #1 is refused because a first occurrence carries no number.
  const Case cases[] = {
      {"Limit (%)", "10", &rep_limit0},
      {"Limit (%)#2", "20", &rep_limit4},
      {"Icons/Icon#2", "30", &rep_icon2},
      {"Icon#2", "40", &rep_icon2},
      {"Icons/Icon", "50", &rep_icon},
      {"Icon", "60", &rep_icon_top},  // the path outside the level
      {"Limit (%)#3", "70", nullptr},
      {"Limit (%)#1", "80", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets a fresh copy of the bytes.
    std::string changed = bytes;
    std::string error;
    const bcfg::Record* r = bcfg::find(records, c.name, error);
    if (!c.changed) {
      EXPECT_EQ(r, nullptr);
      EXPECT_FALSE(error.empty());
      continue;
    }
    ASSERT_NE(r, nullptr) << error;
    ASSERT_TRUE(bcfg::set(changed, *r, c.value, error)) << error;
    // The target value's offset inside the block, taken from its global, which lies in the
    // compiled block; reading the copy there shows set wrote to that record and not another one of
    // the same name.
    size_t at = size_t(reinterpret_cast<const char*>(c.changed) - reinterpret_cast<const char*>(&repeats_config));
    // Equal to the input, since unsigned values list in decimal.
    EXPECT_EQ(bcfg::value_text(changed, *r), c.value);
    EXPECT_EQ(std::to_string(*reinterpret_cast<const uint32_t*>(&changed[at])), c.value);
  }
}

// set_in_file must change only the four value bytes of Discharge Sound, at its record's offset
// plus the 44-byte header; the rest of the file stays byte for byte.
TEST_F(SettingsFile, SetWritesTheFileInPlace) {
  write(sample_bytes());
  std::string error;
  ASSERT_TRUE(bcfg::set_in_file(path_, "Discharge Sound", "7", error)) << error;
  std::string expected = sample_bytes();
  int seven = 7;
  std::memcpy(&expected[offsetof(sample_config_records::sample_config_t, cfg_volume) + 44], &seven, 4);
  EXPECT_EQ(read(), expected);
}

TEST_F(SettingsFile, NothingIsWrittenUnlessTheWholeBlockIsValid) {
  std::string bytes = sample_bytes();
  // The first value byte of the time record, its hour, becomes 30, so the block fails the check
  // before any set.
  bytes[offsetof(sample_config_records::sample_config_t, cfg_from) + 44] = 30;  // hour 30
  write(bytes);
  std::string error;
  // A valid change is still refused, and the reason names the broken record.
  EXPECT_FALSE(bcfg::set_in_file(path_, "Discharge Sound", "7", error));
  EXPECT_NE(error.find("Начиная с"), std::string::npos) << error;
  EXPECT_EQ(read(), bytes);

  // Here the new value itself is out of range; either way the file keeps the bytes written above.
  EXPECT_FALSE(bcfg::set_in_file(path_, "Discharge Sound", "700", error));
  EXPECT_NE(error.find("0..255"), std::string::npos) << error;
  EXPECT_EQ(read(), bytes);
}

}  // namespace
