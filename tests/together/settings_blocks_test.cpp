// Every program with settings creates its settings file with the block it carries, on disk 4 or,
// without a memory card, on disk 0; the file lists the Part's records in order with their
// defaults. One row per program.
#include <filesystem>
#include <string>

#include "block.h"
#include "files/files.h"
#include "phone_fixture.h"

namespace {

// One row of the parameterised test: the program to start, the name its settings file takes (which
// need not be the program's, as Lockara's row shows), the listing the block must produce, and for
// a program that needs one, the file it is started on.
struct Block {
  const char* program;
  const char* file;  // the settings file's name
  const char* listing;  // as `bcfg list` shows the block
  const char* started_on = nullptr;  // the file a program that needs one is started on
};

// Each listing is compared whole, so it fixes every record's label, kind, range and default and,
// for choices, the labels in order. A name repeated within a level shows with #2, #3 and so on,
// and a level's records are indented two spaces inside braces, as bcfg::list writes them. A
// default that fails bcfg's check would add an "(invalid: ...)" note and so fail the comparison.
const Block kBlocks[] = {
    {"Trickle", "Trickle",
     "To show: choice of 3 = All [General, Last session, All]\n"
     "Price of 1 MB traffic, roubles: unsigned 0..999 = 5\n"
     "Copecks: unsigned 0..99 = 15\n"
     "Monetary unit: text 0..4 = \"hrn\"\n"
     "Font size: unsigned 0..10 = 7\n"
     "Font color (General): unsigned 0..23 = 0\n"
     "X General: unsigned 0..120 = 0\n"
     "Y General: unsigned 0..150 = 135\n"
     "Font color (Last session): unsigned 0..23 = 7\n"
     "X Last session: unsigned 0..120 = 0\n"
     "Y Last session: unsigned 0..150 = 105\n"},
    {"Pastelle", "Pastelle",
     "Dir of \"paste.tmo\": text 3..127 = \"0:\\Misc\"\n"
     "Upper-Left Position: position = 10,114\n"
     "Lower-Right Position: position = 122,146\n"
     "Font: unsigned 0..15 = 3\n"
     "Color: unsigned 0..24 = 0\n"
     "Border Color: unsigned 0..24 = 9\n"
     "Text align: choice of 3 = middle [left, middle, right]\n"
     "Refresh time, 1/10 sec: unsigned 0..600 = 20\n"},
    {"Glowa", "Glowa",
     "UpdateIllumination on start: choice of 2 = on [off, on]\n"
     "Illu update freq (1/100 sec): unsigned 0..6000 = 100\n"
     "display Illumination: choice of 2 = on [off, on]\n"
     "keyboard Illumination: choice of 2 = off [off, on]\n"
     "dinamyc Illumination (x65): choice of 2 = off [off, on]\n"
     "Flash (NewSgold): choice of 2 = on [off, on]\n"},
    {"Loadbar", "Loadbar",
     "XYXY Position: rect 0..239 = 65,108,131,153\n"
     "Show In: choice of 3 = Both [Lock, Unlock, Both]\n"
     "Show copyright text at startup: choice of 2 = No [No, Yes]\n"
     "Update Time (1/10 sec): unsigned 0..50 = 10\n"
     "Color (104 MHz): colour = FF 00 00 64\n"
     "Color (52 MHz): colour = FF 00 00 64\n"},
    {"Voltico", "Voltico",
     "X Position: unsigned 0..131 = 115\n"
     "Y Position: unsigned 0..175 = 51\n"
     "Discharge Icon: unsigned 0..1999 = 1900\n"
     "Intermediate Icon: unsigned 0..1999 = 1901\n"
     "Charging Icon: unsigned 0..1999 = 1902\n"
     "Charging Icon#2: unsigned 0..1999 = 1903\n"
     "Discharge Sound: integer 0..255 = 50\n"
     "Intermediate Sound: integer 0..255 = 0\n"
     "Charge Sound: integer 0..255 = 48\n"
     "Charged Sound: integer 0..255 = 0\n"
     "Vibra Frequency: unsigned 0..255 = 100\n"
     "Vibra Duration: unsigned 0..5000 = 500\n"
     "Vibra If Vibra Off: choice of 2 = Yes [No, Yes]\n"},
    {"Thermia", "Thermia",
     "X Position: unsigned 0..132 = 100\n"
     "Y Position: unsigned 0..175 = 30\n"
     "first icon: unsigned 0..1500 = 1368\n"
     "number of icons: unsigned 0..20 = 14\n"
     "min temperature*10: unsigned 0..500 = 192\n"
     "max temperature*10: unsigned 0..500 = 384\n"
     "distance*10: unsigned 0..1500 = 16\n"},
    {"Spacewatch", "Spacewatch",
     "Disk 0: check = on\n"
     "Limit (%): unsigned 0..100 = 3\n"
     "Disk 4: check = off\n"
     "Limit (%)#2: unsigned 0..100 = 5\n"
     "Message: text 0..63 = \"Low disk space\n%d:\\\"\n"
     "Interval: unsigned 1000..1000000 = 10000\n"},
    {"Saverun", "Saverun",
     "display: choice of 2 = midlet [elf, midlet]\n"
     "midlet: text 0..63 = \"0:\\ZBin\\screensavers\\screensaver.jar\"\n"
     "elf: text 0..63 = \"0:\\ZBin\\screensavers\\screensaver.elf\"\n"},
    {"Taskolo", "Taskolo",
     "CSM list file: text 3..127 = \"0:\\ZBin\\etc\\CSMlist.txt\"\n"
     "Enable hello message: choice of 2 = Yes [No, Yes]\n"
     "Activation style: choice of 4 = Short press [Short press, Long press, * + #, Enter Button]\n"
     "Activation key: unsigned 0..99 = 99\n"
     "Extra: on longpress: choice of 4 = Hide all tasks [As in FW, Do nothing, Hide all tasks, Launch Taskolo]\n"
     "Enable if keyboard locked: choice of 2 = Yes [No, Yes]\n"
     "Show NewStyleDaemons: choice of 2 = Yes [No, Yes]\n"
     "Bookmark 1 name: string 0..31 = \"\"\n"
     "Bookmark 1 file: text 0..127 = \"\"\n"
     "Bookmark 2 name: string 0..31 = \"\"\n"
     "Bookmark 2 file: text 0..127 = \"\"\n"
     "Bookmark 3 name: string 0..31 = \"\"\n"
     "Bookmark 3 file: text 0..127 = \"\"\n"
     "Bookmark 4 name: string 0..31 = \"\"\n"
     "Bookmark 4 file: text 0..127 = \"\"\n"
     "Bookmark 5 name: string 0..31 = \"\"\n"
     "Bookmark 5 file: text 0..127 = \"\"\n"
     "Bookmark 6 name: string 0..31 = \"\"\n"
     "Bookmark 6 file: text 0..127 = \"\"\n"
     "Bookmark 7 name: string 0..31 = \"\"\n"
     "Bookmark 7 file: text 0..127 = \"\"\n"
     "Bookmark 8 name: string 0..31 = \"\"\n"
     "Bookmark 8 file: text 0..127 = \"\"\n"
     "Bookmark 9 name: string 0..31 = \"\"\n"
     "Bookmark 9 file: text 0..127 = \"\"\n"},
    {"Keywarden", "Keywarden",
     "Enable hello message: choice of 2 = Yes [No, Yes]\n"
     "Enable if keyboard locked: choice of 2 = Yes [No, Yes]\n"
     "Enable MediaControl: choice of 2 = Yes [No, Yes]\n"
     "Padmode: level {\n"
     "  Enable  Padmode: choice of 4 = With soft keys on 7,9 [No, Yes, With soft keys on 7,9, With soft keys on 1,3]\n"
     "  Padmode key: unsigned 0..99 = 11\n"
     "  Long press Padmode key: choice of 2 = Yes [No, Yes]\n"
     "}\n"
     "MenuD replacement: choice of 2 = Yes [No, Yes]\n"
     "Internet button mode: choice of 3 = Hide all tasks [As in FW, Hide all tasks, Blocked]\n"
     "Red button longpress mode: choice of 2 = Hide all tasks [As in FW, Hide all tasks]\n"
     "Side buttons as joypad: choice of 3 = No [No, Yes,Up&Down, Yes,Left&Right]\n"},
    {"Lockara", "duro_01",
     "шрифт текста: unsigned 0..20 = 7\n"
     "x_текста: unsigned 0..500 = 15\n"
     "y_текста: unsigned 0..500 = 15\n"
     "color_text1: unsigned 0..23 = 4\n"
     "color_text2: unsigned 0..23 = 23\n"
     "шрифт пароля: unsigned 0..20 = 1\n"
     "x_пароля: unsigned 0..500 = 15\n"
     "y_пароля: unsigned 0..500 = 108\n"
     "color_pass1: unsigned 0..23 = 1\n"
     "color_pass2: unsigned 0..23 = 23\n"
     "win: text 0..63 = \"0:\\ZBin\\pass\\img\\1.png\"\n"
     "x_win: unsigned 0..500 = 10\n"
     "y_win: unsigned 0..500 = 100\n"
     "background: text 0..63 = \"0:\\ZBin\\pass\\img\\background.png\"\n"
     "x_background: unsigned 0..500 = 0\n"
     "y_background: unsigned 0..500 = 0\n"
     "вид: choice of 2 = text [text, pict]\n"
     "ввод код: text 0..127 = \"0:\\ZBin\\pass\\img\\2.png\"\n"
     "x: unsigned 0..500 = 0\n"
     "y: unsigned 0..500 = 0\n"
     "ввод отк: text 0..127 = \"0:\\ZBin\\pass\\img\\3.png\"\n"
     "x#2: unsigned 0..500 = 0\n"
     "y#2: unsigned 0..500 = 0\n"
     "ошибка: text 0..127 = \"0:\\ZBin\\pass\\img\\0.png\"\n"
     "x#3: unsigned 0..500 = 0\n"
     "y#3: unsigned 0..500 = 0\n"
     "файл сохранён: text 0..127 = \"0:\\ZBin\\pass\\img\\3.png\"\n"
     "x#4: unsigned 0..500 = 0\n"
     "y#4: unsigned 0..500 = 0\n"
     "удалите временный файл: text 0..127 = \"0:\\ZBin\\pass\\img\\4.png\"\n"
     "x#5: unsigned 0..500 = 0\n"
     "y#5: unsigned 0..500 = 0\n"
     "файл удален: text 0..127 = \"0:\\ZBin\\pass\\img\\5.png\"\n"
     "x#6: unsigned 0..500 = 0\n"
     "y#6: unsigned 0..500 = 0\n"
     "удалите временный файл#2: text 0..127 = \"0:\\ZBin\\pass\\img\\6.png\"\n"
     "x#7: unsigned 0..500 = 0\n"
     "y#7: unsigned 0..500 = 0\n"},
    {"Regista", "Regista",
     "StartFile: text 0..63 = \"0:\\Zbin\\Vyx\\vyx.elf\"\n"
     "Default small icon name: text 0..63 = \"_SMALL\"\n"
     "Default big icon name: text 0..63 = \"_BIG\"\n",
     "0:\\a.txt"},
    {"Brushly", "Brushly",
     "Default bitmap quality: choice of 3 = 24бит+альфа [8бит, 16бит, 24бит+альфа]\n"
     "Default zoom mod: choice of 2 = 1x [1x, 2x]\n"
     "Save bmp to: text 0..63 = \"4:\\ZBin\\Brushly\\save\"\n"},
};

// Lets gtest print a row as its program's name in failure messages, not as the struct's raw bytes.
void PrintTo(const Block& b, std::ostream* out) { *out << b.program; }

// The fixture gives the drives folder, boot and the file helpers; the parameter interface adds
// GetParam, one Block per instance.
class SettingsBlocks : public phonetest::PhoneTest, public ::testing::WithParamInterface<Block> {};

// Runs the same program twice, once with drive 4 present and once with it marked missing, and
// checks where the file lands and what it holds.
TEST_P(SettingsBlocks, FileIsCreatedWithTheBlockOnDisk4ElseDisk0) {
  // A reference into kBlocks, which lives for the whole run.
  const Block& b = GetParam();
  // Filled on the first pass and compared on the second.
  std::string on_disk4;
  // The disk 4 pass must come first, since its bytes are the ones the disk 0 pass is compared
  // with.
  for (bool disk4 : {true, false}) {
    SCOPED_TRACE(disk4 ? "with disk 4" : "without disk 4");
    // remove_all reports through ec instead of throwing, so a folder that is not there on the
    // first pass is no error.
    std::error_code ec;
    // Both ZBin trees are removed on each pass, so a settings file left by the previous pass
    // cannot be found in place of one the program creates.
    std::filesystem::remove_all(drives_ + "/0/ZBin", ec);
    std::filesystem::remove_all(drives_ + "/4/ZBin", ec);
    // Recreated empty, so each pass starts with both etc folders but no settings file.
    make_folder("0:\\ZBin\\etc");
    make_folder("4:\\ZBin\\etc");
    // Each pass boots again, after the previous pass switched its phone off.
    boot();
    // Drive 4 is marked missing after boot but before the program starts, so the program's own
    // choice of disk at start is what this pass tests.
    phone().files().set_drive_missing(4, !disk4);
    // Rows with started_on are started on that file; the others are started with none.
    ASSERT_TRUE(b.started_on ? start(b.program, std::string(b.started_on)) : start(b.program));
    // The file is looked for only on the disk it should be on: 4 when present, otherwise 0, passed
    // as settings_path's drive number.
    std::string bytes = read_file(settings_path(b.file, disk4 ? 4 : 0));
    std::string error;
    // parse checks the record structure (headers, sizes, levels) and gives the records that list
    // reads the values through.
    auto records = bcfg::parse(bytes, error);
    ASSERT_TRUE(records) << error;
    // list also appends any problem check finds, so an out-of-range or unterminated default fails
    // here as well.
    EXPECT_EQ(bcfg::list(bytes, *records), b.listing);
    // The disk 0 file must be byte for byte the disk 4 one: the block is written unchanged
    // whichever disk it lands on.
    if (disk4)
      on_disk4 = bytes;
    else
      EXPECT_EQ(bytes, on_disk4) << "the same block on either disk";
    // Switched off before the next pass boots a new phone.
    controls().switch_off();
  }
}

// The name generator makes each instance's name its program, as in
// Programs/SettingsBlocks.FileIsCreatedWithTheBlockOnDisk4ElseDisk0/Regista, so program names must
// be unique and valid in gtest names.
INSTANTIATE_TEST_SUITE_P(Programs, SettingsBlocks, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
