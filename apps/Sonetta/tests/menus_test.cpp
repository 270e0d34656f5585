// Sonetta's menus: the main menu, the file browser, the playlist and its limits.
#include <png.h>

#include "block.h"
#include "sonetta_fixture.h"

namespace {

using namespace sonettatest;

class SonettaMenus : public SonettaTest {
 protected:
  // Opens the main menu and moves to item `n`.
  void main_menu_item(int n) {
    keys("R");
    for (int i = 0; i < n; ++i) keys("D");
  }
  void browser() {
    main_menu_item(1);
    keys("C");
  }
  // The row (0 at the top) that carries the highlight frame, or -1.
  int highlighted_row() {
    for (int k = 0; k < 8; ++k)
      if (phone().screen().pixel(4, 19 + 16 * k + 14) == sim::rgb565(0xB9, 0xA0, 0x00)) return k;
    return -1;
  }
  // The highlighted item's text: the rows follow the heading, top to bottom.
  std::string highlighted() {
    int k = highlighted_row();
    Texts t = texts();
    return k >= 0 && size_t(k) + 1 < t.size() ? t[size_t(k) + 1] : "";
  }
  // Moves the highlight down to the entry with this text (a long one shows only its start).
  void go_to(const std::string& entry) {
    auto at = [&] {
      std::string h = highlighted();
      return h == entry || (h.size() >= 15 && entry.rfind(h, 0) == 0);
    };
    for (int i = 0; i < 130 && !at(); ++i) keys("D");
    ASSERT_TRUE(at()) << entry;
  }
  // The texts of the soft-key line.
  Texts buttons() {
    Texts t = texts(), out;
    for (size_t i = t.size(); i-- > 0 && (t[i] == "Back" || t[i] == "Open" || t[i] == "Add" || t[i] == "0:\\" ||
                                           t[i] == "Delete" || t[i] == "Play" || t[i] == "Cancel" || t[i] == "Select" ||
                                           t[i] == "OK");)
      out.insert(out.begin(), t[i]);
    return out;
  }
  int playlist_size() {
    std::string p = place();
    return std::stoi(p.substr(p.find('/') + 1));
  }
};

TEST_F(SonettaMenus, RepeatAndRandomToggleInPlace) {
  start();
  main_menu_item(3);
  EXPECT_EQ(highlighted(), "  Repeat [Off]");
  keys("C");
  EXPECT_TRUE(shows("  Repeat [On]"));
  EXPECT_EQ(highlighted(), "  Random [Off]");
  keys("C");
  EXPECT_TRUE(shows("  Random [On]"));
  EXPECT_EQ(highlighted(), "  Thanks");
  keys("C");
  EXPECT_EQ(texts()[1].rfind("---------------", 0), 0u);
  EXPECT_EQ(highlighted_row(), -1);
  keys("R");  // closes the text screen, and the same key opens the main menu again
  EXPECT_TRUE(shows("  Main Menu"));
  keys("L");
  EXPECT_FALSE(shows("  Main Menu"));
  EXPECT_TRUE(shows("Vol 0"));
}

// In 0:\Music\Rock\, ".." shows 0:\Music\; ".." in 0:\ shows the drives; the left soft key goes
// up whatever is highlighted and opens drive 0 on the drive list.
TEST_F(SonettaMenus, BrowserWalksFoldersAndDrives) {
  put_tune("0:\\Music\\Rock\\x.wav", 100);
  put_tune("0:\\Music\\y.wav", 100);
  start();
  browser();
  EXPECT_EQ(texts(), (Texts{"  Files Menu", "0:", "1:", "2:", "4:", "0:\\", "Open"}));
  keys("C");
  EXPECT_EQ(texts(), (Texts{"  Files Menu", "..", "Music", "ZBin", "Back", "Open"}));
  go_to("Music");
  keys("C");
  go_to("Rock");
  keys("C");
  EXPECT_EQ(texts(), (Texts{"  Files Menu", "..", "x.wav", "Back", "Open"}));
  keys("C");  // ".."
  EXPECT_EQ(texts(), (Texts{"  Files Menu", "..", "Rock", "y.wav", "Back", "Open"}));
  go_to("y.wav");
  EXPECT_EQ(buttons(), (Texts{"Back", "Add"}));
  keys("L");  // up, whatever is highlighted
  EXPECT_TRUE(shows("Music"));
  keys("L");
  EXPECT_EQ(texts()[1], "0:");
  keys("L");  // drive 0
  EXPECT_TRUE(shows("ZBin"));
  // Absent drives list only "..".
  keys("L");
  keys("DC");
  EXPECT_EQ(texts(), (Texts{"  Files Menu", "..", "Back", "Open"}));
  keys("X");
  EXPECT_TRUE(shows("  Main Menu"));
}

// Song.WAV can be added (twice: two entries), song.mp3 cannot.
TEST_F(SonettaMenus, AddsWavFilesOnly) {
  put_tune("4:\\Songs\\Song.WAV", 100);
  put_file("4:\\Songs\\song.mp3", "ID3");
  start();
  browser();
  go_to("4:");
  keys("C");
  go_to("Songs");
  keys("C");
  go_to("Song.WAV");
  keys("CC");
  EXPECT_EQ(buttons(), (Texts{"Back", "Add"}));
  go_to("song.mp3");
  EXPECT_EQ(buttons(), (Texts{"Back"}));
  keys("C");
  keys("X");  // main menu
  keys("C");  // the playlist
  EXPECT_EQ(texts(), (Texts{"  PlayList", "Song.WAV", "Song.WAV", "Delete", "Play"}));
  keys("C");
  EXPECT_EQ(played(), (Texts{"4:\\Songs\\Song.WAV"}));
  EXPECT_EQ(place(), "Play: 1/2");
}

// Deleting moves the entries up; the current track keeps its place, or the next one takes it.
TEST_F(SonettaMenus, DeletingFromThePlaylist) {
  for (const char* f : {"4:\\a.wav", "4:\\b.wav", "4:\\c.wav"}) put_tune(f, 30000);
  playlist({"4:\\a.wav", "4:\\b.wav", "4:\\c.wav"});
  start();
  keys("RC");   // the playlist
  keys("DDC");  // play c.wav
  EXPECT_EQ(place(), "Play: 3/3");
  keys("RC");   // delete a.wav
  keys("L");
  EXPECT_EQ(texts(), (Texts{"  PlayList", "b.wav", "c.wav", "Delete", "Play"}));
  EXPECT_EQ(highlighted(), "b.wav");
  keys("X");
  keys("L");  // back to the player
  EXPECT_EQ(place(), "Play: 2/2");
  // Deleting the current, last entry makes the one before it current; the last of three
  // deleted highlights the new last.
  keys("RC");
  keys("DL");
  EXPECT_EQ(texts(), (Texts{"  PlayList", "b.wav", "Delete", "Play"}));
  EXPECT_EQ(highlighted(), "b.wav");
  keys("XL");
  EXPECT_EQ(place(), "Play: 1/1");
  // The only entry deleted: back to the player screen.
  keys("RCL");
  EXPECT_FALSE(shows("  PlayList"));
  EXPECT_EQ(place(), "Play: 1/0");
  // An empty playlist does not open.
  keys("RC");
  EXPECT_FALSE(shows("  PlayList"));
}

TEST_F(SonettaMenus, CurrentMovesWhenTheEntryAfterIsDeletedNot) {
  for (const char* f : {"4:\\a.wav", "4:\\b.wav", "4:\\c.wav"}) put_tune(f, 30000);
  playlist({"4:\\a.wav", "4:\\b.wav", "4:\\c.wav"});
  start();
  keys("RCDC");  // play b.wav
  keys("RCDDL");  // delete c.wav, after it
  keys("XL");
  EXPECT_EQ(place(), "Play: 2/2");
  keys("RCDL");  // delete b.wav itself: c is gone, so a.wav before it becomes current
  keys("XL");
  EXPECT_EQ(place(), "Play: 1/1");
  keys(">");
  EXPECT_EQ(played().back(), "4:\\a.wav");
}

// With 12 items the list scrolls so that the highlight sits in the fourth row.
TEST_F(SonettaMenus, LongListsScrollWithTheHighlightInTheFourthRow) {
  Texts files;
  for (int i = 0; i < 12; ++i) files.push_back("4:\\t" + std::to_string(10 + i) + ".wav");
  playlist(files);
  start();
  keys("RC");
  EXPECT_EQ(texts()[1], "t10.wav");
  EXPECT_EQ(highlighted_row(), 0);
  keys("DDD");
  EXPECT_EQ(texts()[1], "t10.wav");
  keys("D");
  EXPECT_EQ(texts()[1], "t11.wav");
  EXPECT_EQ(highlighted_row(), 3);
  EXPECT_EQ(highlighted(), "t14.wav");
  keys("U");  // from the first up to the last
  for (int i = 0; i < 4; ++i) keys("U");
  EXPECT_EQ(highlighted(), "t21.wav");
  EXPECT_EQ(texts()[1], "t18.wav");
}

// "Select skins..." opens the settings file the player read, on disk 4 when it is there, and the
// menu stays.
TEST_F(SonettaMenus, OptionsOpensTheSettingsFileInUse) {
  for (const char* disk : {"0", "4"}) {
    if (disk[0] == '4') make_folder("4:\\ZBin\\etc");
    start();
    main_menu_item(2);
    keys("CC");
    EXPECT_EQ(phone().log().with("EXEC").back(), std::string("EXEC ") + disk + ":\\ZBin\\etc\\Sonetta.bcfg -> none");
    EXPECT_TRUE(shows("  Select skins..."));
    keys("X");
    EXPECT_FALSE(shows("  Skins"));
    keys("X");
  }
}

// "To apply!" reads the settings and the skin again: another "Skins path" takes effect at once.
TEST_F(SonettaMenus, ASkinIsAppliedFromTheSkinMenu) {
  std::string plain = "0:\\ZBin\\Sonetta\\Skins\\Plain\\";
  std::filesystem::copy(host_path("0:\\ZBin\\Sonetta\\Skins\\Default"), host_path(plain.substr(0, plain.size() - 1)),
                        std::filesystem::copy_options::recursive);
  // The plain skin's background is all red.
  std::vector<uint8_t> rgb(132 * 176 * 3, 0);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 255;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 132;
  image.height = 176;
  image.format = PNG_FORMAT_RGB;
  ASSERT_TRUE(png_image_write_to_file(&image, host_path(plain + "bg.png").c_str(), 0, rgb.data(), 0, nullptr));
  start();
  EXPECT_NE(phone().screen().pixel(66, 150), sim::rgb565(255, 0, 0));
  keys("X");
  std::string bcfg = read_file("0:\\ZBin\\etc\\Sonetta.bcfg"), error;
  auto records = bcfg::parse(bcfg, error);
  ASSERT_TRUE(records) << error;
  ASSERT_TRUE(bcfg::set(bcfg, *bcfg::find(*records, "Skins path", error), plain, error)) << error;
  start();
  put_file("0:\\ZBin\\etc\\Sonetta.bcfg", bcfg);  // changed behind the running player
  EXPECT_NE(phone().screen().pixel(66, 150), sim::rgb565(255, 0, 0));
  main_menu_item(2);
  keys("C");
  EXPECT_TRUE(shows("  Select skins..."));
  keys("DC");  // "To apply!"
  EXPECT_FALSE(shows("  Skins"));
  EXPECT_EQ(phone().screen().pixel(66, 150), sim::rgb565(255, 0, 0));
}

TEST_F(SonettaMenus, TheLimitsOfPlaylistBrowserAndPaths) {
  // 128 entries: the next one is refused with a message.
  Texts files;
  for (int i = 0; i < 128; ++i) files.push_back("4:\\f" + std::to_string(i) + ".wav");
  playlist(files);
  put_tune("4:\\new.wav", 100);
  start();
  EXPECT_EQ(place(), "Play: 1/128");
  browser();
  go_to("4:");
  keys("C");
  go_to("new.wav");
  keys("C");
  EXPECT_EQ(phone().log().with("MSG").back(), "MSG 1 Playlist is full");
  keys("XXL");
  EXPECT_EQ(place(), "Play: 1/128");
  keys("X");

  // A folder of 130 entries lists 127 after "..": the last one listed is the 127th.
  playlist({});
  for (int i = 0; i < 130; ++i) put_tune("4:\\Many\\m" + std::to_string(1000 + i) + ".wav", 10);
  start();
  browser();
  go_to("4:");
  keys("C");
  go_to("Many");
  keys("C");
  keys("U");
  EXPECT_EQ(highlighted(), "m1126.wav");
  keys("X");

  // A folder whose path would pass 255 bytes is refused, and so is a file that would.
  std::string deep = "4:\\" + std::string(200, 'd');
  put_tune(deep + "\\" + std::string(51, 'f') + ".wav", 10);
  make_folder(deep + "\\" + std::string(60, 'e'));
  start();
  browser();
  go_to("4:");
  keys("C");
  go_to(std::string(200, 'd'));
  keys("C");
  go_to(std::string(60, 'e'));
  keys("C");
  EXPECT_EQ(phone().log().with("MSG").back(), "MSG 1 Path too long!");
  EXPECT_EQ(highlighted(), std::string(18, 'e'));  // still the listing, cut at the screen's edge
  go_to(std::string(51, 'f') + ".wav");
  keys("C");
  EXPECT_EQ(phone().log().with("MSG").size(), 2u);
  keys("XXL");
  EXPECT_EQ(place(), "Play: 1/0");
}

}  // namespace
