// Sonetta's parameters file: what it saves, which files it refuses to read, and that a failed
// save never loses the old file.
#include <filesystem>

#include "sonetta_fixture.h"

namespace {

using namespace sonettatest;

class SonettaParams : public SonettaTest {
 protected:
  Texts folder(const std::string& phone_folder) {
    Texts out;
    for (const auto& e : std::filesystem::directory_iterator(host_path(phone_folder)))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

// 0:\a.wav and 4:\b\c.wav are saved as 02, 09 00, "0:\a.wav" and a zero, 0B 00, "4:\b\c.wav"
// and a zero, then the four switch bytes.
TEST_F(SonettaParams, SavesThePlaylistAndSwitches) {
  playlist({"0:\\a.wav", "4:\\b\\c.wav"}, 1, 0, 2);
  start();
  keys("RDDDDC");  // random on
  keys("LX");
  std::string expected = std::string("\x02\x09\x00", 3) + "0:\\a.wav" + '\0' + std::string("\x0B\x00", 2) +
                         "4:\\b\\c.wav" + '\0' + std::string("\x01\x01\x02\x02", 4);
  EXPECT_EQ(read_file(kParams), expected);
  EXPECT_EQ(folder("0:\\ZBin\\Sonetta"), (Texts{"Skins", "Sonetta.dat"}));
}

// A tune added in the browser is in the playlist at the next start.
TEST_F(SonettaParams, TheNextStartFindsThePlaylistAgain) {
  put_tune("4:\\Music\\Tune.wav", 2000);
  start();
  keys("RDC");  // the browser
  keys("DDDC");  // 4:
  keys("DC");    // Music
  keys("DC");    // add Tune.wav
  keys("XLX");
  start();
  EXPECT_EQ(place(), "Play: 1/1");
  keys("L");
  EXPECT_EQ(played(), (Texts{"4:\\Music\\Tune.wav"}));
}

// A file that is not as the player writes it is ignored whole: an empty list, switches off.
TEST_F(SonettaParams, DamagedFilesAreIgnoredWhole) {
  std::string good = params({"4:\\a.wav"}, 1, 1, 2, 2);
  std::string many(1, char(129));
  for (int i = 0; i < 129; ++i) many += std::string("\x02\x00x\x00", 4);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"129 entries", many + std::string(4, '\x01')},
      {"a length of 0", std::string("\x01\x00\x00", 3) + std::string(4, '\x01')},
      {"a length of 257", std::string("\x01\x01\x01", 3) + std::string(257, 'a') + std::string(4, '\x01')},
      {"an entry without its zero", std::string("\x01\x03\x00", 3) + "abc" + std::string(4, '\x01')},
      {"cut in an entry", good.substr(0, 8)},
      {"cut in the switches", good.substr(0, good.size() - 2)},
  };
  for (const Case& c : cases) {
    put_file(kParams, c.bytes);
    start();
    EXPECT_EQ(place(), "Play: 1/0") << c.what;
    EXPECT_TRUE(shows("Vol 0")) << c.what;
    keys("R");
    EXPECT_TRUE(shows("  Repeat [Off]")) << c.what;
    EXPECT_TRUE(shows("  Random [Off]")) << c.what;
    keys("X");
  }
  // A volume beyond 4 is taken as 4, and the indicator with it.
  put_file(kParams, params({"4:\\a.wav"}, 0, 0, 9, 1));
  start();
  EXPECT_TRUE(shows("Vol 4"));
  EXPECT_EQ(place(), "Play: 1/1");
  keys("X");
  EXPECT_EQ(read_file(kParams), params({"4:\\a.wav"}, 0, 0, 4, 4));
}

// A create that is refused or a disk that fills up leaves the old file as it was.
TEST_F(SonettaParams, AFailedSaveKeepsTheOldFile) {
  std::string old = params({"4:\\a.wav", "4:\\b.wav"}, 0, 0, 1, 1);
  for (int failure = 0; failure < 2; ++failure) {
    put_file(kParams, old);
    start();
    keys("RCL");  // delete a.wav from the playlist
    if (failure == 0)
      phone().files().set_refuse_create(0, true);
    else
      phone().files().set_free_space(0, 10);
    keys("XXX");  // playlist, main menu, player: the program ends and saves
    EXPECT_EQ(phone().log().with("END").size(), phone().log().with("START").size()) << "the program ended";
    EXPECT_EQ(read_file(kParams), old) << failure;
    EXPECT_EQ(folder("0:\\ZBin\\Sonetta"), (Texts{"Skins", "Sonetta.dat"})) << failure;
  }
  // With room again the change is saved.
  start();
  keys("RCLXXX");
  EXPECT_EQ(read_file(kParams), params({"4:\\b.wav"}, 0, 0, 1, 1));
}

}  // namespace
