// What the items start, as the phone logs it: files and folders through ExecuteFile, firmware
// functions by name and by address, and the messages when they are missing.
#include <firmware/constants.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "quickfan_fixture.h"
#include "flash/entry_points.h"
#include "loader/loader.h"
#include "state/phone_state.h"

namespace quickfan {
namespace {

class ActionsTest : public QuickfanTest {
 protected:
  // The log from the key that carries out item 1 of a menu of this one line, up to now.
  Rows carry_out(const std::string& line) {
    menu_files({{"mnu\\main.mnu", line + "\r\nOther||ROOTMENU|x"}});
    start();
    open();
    size_t mark = phone().log().lines().size();
    controls().key('1');
    phone().run_until_idle();
    const Rows& lines = phone().log().lines();
    Rows out(lines.begin() + long(mark), lines.end());
    std::erase_if(out, [](const std::string& l) { return l.rfind("KEY ", 0) == 0; });
    return out;
  }
  void unload() {
    for (const auto& image : phone().loader().images())
      if (image->name == "Quickfan" && !image->released) {
        if (!menu_open()) open();
        controls().key('*');
      }
  }
};

TEST_F(ActionsTest, ItemsInTheLog) {
  struct Case {
    const char* what;
    std::string line;
    Rows log;
  } cases[] = {
      {"a program", "Calc||FILE|0:\\ZBin\\Tallyra.elf", {"EXEC 0:\\ZBin\\Tallyra.elf -> Tallyra", "START Tallyra"}},
      {"a program with a parameter", "Conv||FILE|0:\\ZBin\\Convertix.elf|4:\\Pictures\\sunset.png",
       {"EXEC 0:\\ZBin\\Convertix.elf -> Convertix", "START Convertix", "END Convertix"}},
      {"a file by its association", "Notes||FILE|4:\\Archives\\notes.rar",
       {"EXEC 4:\\Archives\\notes.rar -> Unrollo", "START Unrollo", "END Unrollo"}},
      {"a file nothing opens", "X||FILE|4:\\nothing.xyz", {"EXEC 4:\\nothing.xyz -> none"}},
      {"a folder, in the folder explorer", "Pics||FOLDER|4:\\Pictures",
       {"EXEC 0:\\ZBin\\Lookwise.elf -> Lookwise", "START Lookwise"}},
      {"a shortcut", "Player||SHORTCUT|ELSE_MUSIC_PLAY", {"FWCALL ELSE_MUSIC_PLAY", "SCREEN player"}},
      {"a shortcut the phone does not know", "X||SHORTCUT|NOPE", {"MSG 2 Wrong shortcut: `NOPE`"}},
      {"an entry point by name", "Lock||ENTRY|KEY_LOCK", {"FWCALL KEY_LOCK"}},
      {"an entry point with a wide argument", "About||ENTRY|SHOW_TEXT|Whello", {"FWCALL SHOW_TEXT", "MSG 1 hello"}},
      {"an entry point by address", "About||CALL|A0F00010|Whi|#5", {"FWCALL SHOW_TEXT", "MSG 1 hi"}},
  };
  for (const Case& c : cases) {
    reboot();
    default_menu();
    put_file("0:\\ZBin\\Tallyra.elf", "");
    put_file("0:\\ZBin\\Convertix.elf", "");
    put_file("0:\\ZBin\\Lookwise.elf", "");
    put_file("0:\\ZBin\\Unrollo.elf", "");
    put_file("0:\\ZBin\\etc\\extension.cfg", "[rar]\r\nRUN=0:\\ZBin\\Unrollo.elf\r\n");
    std::filesystem::copy(std::string(BUILTIN_DRIVES) + "/4", host_path("4:\\"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    settings({{"Folder explorer elf path", "0:\\ZBin\\Lookwise.elf"}});
    Rows log = carry_out(c.line);
    EXPECT_EQ(log, c.log) << c.what;
    // The menu closed first: nothing of it is on the screen.
    EXPECT_FALSE(menu_open()) << c.what;
    unload();
  }
}

// The built-in drives, as the tour starts on them: the settings file on disk 4 names Lookwise as
// the folder explorer (the default would be 0:\ZBin\mc\mc.elf), and the menu's folder item
// opens it.
TEST_F(ActionsTest, BuiltInSettingsOpenFoldersInLookwise) {
  std::filesystem::copy(BUILTIN_DRIVES, drives_,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  put_file("0:\\ZBin\\Lookwise.elf", "");
  start();
  open();
  size_t mark = phone().log().lines().size();
  controls().key('8');
  const Rows& lines = phone().log().lines();
  EXPECT_EQ(Rows(lines.begin() + long(mark), lines.begin() + long(mark) + 2),
            (Rows{"EXEC 0:\\ZBin\\Lookwise.elf -> Lookwise", "START Lookwise"}));
  controls().key(RED_BUTTON);
}

// The message for a shortcut the phone does not know comes after the menu has closed: it is shown
// over the idle screen.
TEST_F(ActionsTest, WrongShortcutOverTheIdleScreen) {
  menu_files({{"mnu\\main.mnu", "X||SHORTCUT|NOPE"}});
  start();
  open();
  controls().key('1');
  Rows shown = texts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "12:00"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Wrong shortcut:"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "`NOPE`"), shown.end());
}

TEST_F(ActionsTest, NoGetFunctionPointer) {
  boot();
  ASSERT_TRUE(phone().make_absent("GetFunctionPointer"));
  EXPECT_EQ(carry_out("Player||SHORTCUT|ELSE_MUSIC_PLAY"),
            Rows{"MSG 2 GetFunctionPointer not supported on your phone. Use entry points instead of it"});
}

// The entry-point list on the drives names the phone's entry points at their addresses.
TEST_F(ActionsTest, EntryPointListMatchesThePhone) {
  default_menu();
  boot();
  std::string text = read_file(std::string(kMenuFolder) + "entrypoints.txt");
  int entries = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    std::string line = text.substr(at, end - at);
    at = end + 2;
    if (line.empty() || line[0] == ';') continue;
    ++entries;
    uintptr_t address = std::stoul(line.substr(0, 8), nullptr, 16);
    EXPECT_EQ(sim::entry_point_address(line.substr(9)), address) << line;
  }
  EXPECT_EQ(entries, 4);
}

// A CALL into the phone's window where no entry point lies is a fault of Quickfan's; the phone
// goes on and the menu works on.
TEST_F(ActionsTest, CallWhereNothingIs) {
  expect_clean_ = false;
  Rows log = carry_out("Bad||CALL|A0F00004");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("FAULT Quickfan", 0), 0u) << log[0];
  open();
  EXPECT_TRUE(menu_open());
}

}  // namespace
}  // namespace quickfan
