// Phone paths on the host: case-blind names in code page 1251, drives, and no way out of a drive.
#include <firmware/constants.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/phone_path.h"
#include "files_fixture.h"

namespace {

using filestest::cp;
using filestest::FilesTest;
using sim::FileError;

class FilesPath : public FilesTest {
 protected:
  // Returns the file's text, or "<missing>" when open fails, so a refused path and a path that
  // finds nothing read the same below.
  std::string read_phone(const std::string& path) {
    int fd = open(path, A_BIN);
    if (fd < 0) return "<missing>";
    std::string text = read(fd);
    close(fd);
    return text;
  }
};

TEST(FilesPhonePath, NamesAreNormalisedInsideTheDrive) {
  // Canonical form: drive digit, colon, one backslash before each name, none at the end; "." drops
  // out and ".." removes the name before it but stops at the root, so "0:\\a\\..\\..\\..\\b" ends
  // as "0:\\b".
  const std::pair<const char*, const char*> cases[] = {
      {"0:", "0:\\"},
      {"4:\\", "4:\\"},
      {"0:\\ZBin\\a.txt", "0:\\ZBin\\a.txt"},
      {"0:ZBin", "0:\\ZBin"},
      {"0:\\\\ZBin\\\\\\a.txt\\", "0:\\ZBin\\a.txt"},
      {"0:\\.\\ZBin\\.\\a.txt", "0:\\ZBin\\a.txt"},
      {"0:\\ZBin\\..\\ZBin\\a.txt", "0:\\ZBin\\a.txt"},
      {"0:\\..\\..\\etc\\passwd", "0:\\etc\\passwd"},
      {"0:\\a\\..\\..\\..\\b", "0:\\b"},
      {"0:\\...", "0:\\..."},
  };
  for (auto [in, out] : cases) {
    auto path = sim::parse_phone_path(in);
    ASSERT_TRUE(path) << in;
    EXPECT_EQ(path->text(), out) << in;
  }
  // Refused: no drive and colon, a drive that is not one digit, a forward slash anywhere, control
  // characters, the characters : * ? " < |, and 256 characters after the root, while 255 pass
  // below.
  const std::string refused[] = {
      "",
      "0",
      "/etc/passwd",
      "a:\\x",
      "10:\\x",
      "0:/etc",
      "0:\\a/b",
      "0:\\..\\/x",
      "0:\\a\x01z",
      "0:\\a\tb",
      "0:\\a:b",
      "0:\\*.txt",
      "0:\\a?",
      "0:\\\"q\"",
      "0:\\<",
      "0:\\|",
      "0:\\" + std::string(256, 'n'),
  };
  for (const auto& text : refused) EXPECT_FALSE(sim::parse_phone_path(text)) << text;
  EXPECT_TRUE(sim::parse_phone_path("0:\\" + std::string(255, 'n')));
}

TEST_F(FilesPath, LookupIgnoresCaseAndCreationKeepsTheName) {
  put_file("0:\\ZBin\\a.txt", "latin");
  put_file("0:\\Папка\\Файл.txt", "cyrillic");
  put_file("0:\\ёлка.txt", "yo");
  EXPECT_EQ(read_phone("0:\\ZBIN\\A.TXT"), "latin");
  EXPECT_EQ(read_phone("0:\\zbin\\a.Txt"), "latin");
  EXPECT_EQ(read_phone(cp("0:\\ПАПКА\\фАЙЛ.TXT")), "cyrillic");
  EXPECT_EQ(read_phone(cp("0:\\ЁЛКА.txt")), "yo");
  EXPECT_EQ(read_phone(cp("0:\\елка.txt")), "<missing>");  // е and ё are different letters

  // Creating through another spelling of the folder reuses "Папка" and keeps the new name as
  // given; no second folder appears.
  int fd = open(cp("0:\\ПАПКА\\Новый.TXT"), 0x8302);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_TRUE(host_exists(host_path("0:\\Папка\\Новый.TXT")));
  EXPECT_FALSE(host_exists(host_path("0:\\ПАПКА")));
  // "папка" collides with "Папка" in the case-blind lookup, so mkdir reports Exists instead of
  // making a sibling.
  EXPECT_EQ(svc_mkdir(cp("0:\\папка").c_str(), &err_), -1);
  EXPECT_EQ(error(), FileError::Exists);
}

TEST(FilesNames, BothCasesOfALetterTakeAsManyBytesInUtf8) {
  // The lookup sorts host names out by their length before it compares them.
  for (int c = 0; c < 256; ++c) {
    // Where cp1251_lower returns c itself the two strings are equal and pass trivially; only a
    // pair whose UTF-8 encodings differ in length fails.
    std::string upper(1, char(c)), lower(1, char(sim::cp1251_lower(uint8_t(c))));
    EXPECT_EQ(sim::utf8_from_cp1251(upper).size(), sim::utf8_from_cp1251(lower).size()) << c;
  }
}

TEST_F(FilesPath, AnExactSpellingWinsOverOtherCases) {
  put_file("0:\\a.txt", "small");
  put_file("0:\\A.TXT", "big");
  EXPECT_EQ(read_phone("0:\\a.txt"), "small");
  EXPECT_EQ(read_phone("0:\\A.TXT"), "big");
}

TEST_F(FilesPath, NothingOutsideADriveCanBeReachedOrMade) {
  // drives_ holds the drive folders; secret.txt lies beside them.
  std::ofstream(drives_ + "/secret.txt") << "secret";
  // Each path aims at secret.txt beside the drives: ".." stops at drive 0's root, the host
  // folder's name inside a phone path is just a name in drive 0, host paths have no drive, and
  // forward slashes are refused.
  const std::string reads[] = {
      "0:\\..\\secret.txt",    "0:\\..\\..\\secret.txt", "0:\\..\\" + drives_ + "\\secret.txt",
      drives_ + "/secret.txt", "0:/../secret.txt",       "0:\\..\\/secret.txt",
      "../secret.txt",
  };
  for (const auto& path : reads) EXPECT_EQ(read_phone(path), "<missing>") << path;

  // Since ".." stops at the root, this creates 0:\\secret.txt inside drive 0; the same holds for
  // mkdir and a move's destination below.
  int fd = open("0:\\..\\..\\secret.txt", 0x8302);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(write(fd, "mine"), 4);
  close(fd);
  EXPECT_EQ(read_file("0:\\secret.txt"), "mine");
  EXPECT_EQ(svc_mkdir("0:\\..\\made", &err_), 0);
  EXPECT_TRUE(host_exists(host_path("0:\\made")));
  EXPECT_EQ(svc_fmove("0:\\secret.txt", "0:\\..\\..\\moved.txt", &err_), 0);
  EXPECT_TRUE(host_exists(host_path("0:\\moved.txt")));
  // This names 0:\\secret.txt, already moved to moved.txt, so it fails and the host file beside
  // the drives is untouched.
  EXPECT_EQ(svc_unlink("0:\\..\\secret.txt", &err_), -1);

  std::string beside;
  std::ifstream(drives_ + "/secret.txt") >> beside;
  EXPECT_EQ(beside, "secret");
  EXPECT_FALSE(host_exists(drives_ + "/made"));
  EXPECT_FALSE(host_exists(drives_ + "/moved.txt"));
}

TEST_F(FilesPath, SymbolicLinksDoNotExistForThePhone) {
  std::string outside = drives_ + "/outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside + "/s.txt") << "outside";
  ASSERT_EQ(symlink(outside.c_str(), host_path("0:\\out").c_str()), 0);
  ASSERT_EQ(symlink((outside + "/s.txt").c_str(), host_path("0:\\s.txt").c_str()), 0);
  ASSERT_EQ(symlink((outside + "/new.txt").c_str(), host_path("0:\\dangling.txt").c_str()), 0);
  put_file("0:\\real.txt", "real");

  // Each phone operation through a link fails or sees nothing, including a creating open of the
  // dangling link's target and the listing, which shows only real.txt.
  EXPECT_EQ(read_phone("0:\\out\\s.txt"), "<missing>");
  EXPECT_EQ(read_phone("0:\\s.txt"), "<missing>");
  EXPECT_EQ(open("0:\\s.txt", 0x8302), -1);
  EXPECT_EQ(open("0:\\dangling.txt", 0x8302), -1);
  EXPECT_EQ(open("0:\\out\\new.txt", 0x8302), -1);
  EXPECT_EQ(svc_mkdir("0:\\out\\dir", &err_), -1);
  EXPECT_EQ(svc_fmove("0:\\real.txt", "0:\\out\\real.txt", &err_), -1);
  EXPECT_EQ(svc_isdir("0:\\out", &err_), 0);
  EXPECT_EQ(svc_SetFileAttrib("0:\\s.txt", 1, &err_), -1);
  EXPECT_EQ(list("0:\\*.*"), std::vector<std::string>{"real.txt"});

  // The outside folder still holds only s.txt with its seven bytes and owner write bit, so nothing
  // was created, truncated or made read-only through a link.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 1);
  struct stat st {};
  ASSERT_EQ(stat((outside + "/s.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 7);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
}

TEST_F(FilesPath, DrivesExistWhenTheirFoldersDo) {
  // Drives 0 and 4 have folders under drives_; 1 to 3 do not, so isdir gives 0 with NotFound,
  // opens fail and space reads 0, also with a null error pointer.
  EXPECT_EQ(svc_isdir("0:", &err_), 1);
  EXPECT_EQ(svc_isdir("4:\\", &err_), 1);
  for (const char* path : {"1:\\", "2:\\x.txt", "3:"}) {
    EXPECT_EQ(svc_isdir(path, &err_), 0) << path;
    EXPECT_EQ(error(), FileError::NotFound) << path;
    EXPECT_EQ(open(path, 0x8302), -1) << path;
  }
  EXPECT_EQ(svc_GetTotalFlexSpace(1, &err_), 0);
  EXPECT_EQ(error(), FileError::NotFound);
  EXPECT_EQ(svc_GetFreeFlexSpace(2, nullptr), 0);

  // The folder brings drive 1 in at once, with the default total 64 << 20 = 67108864 bytes.
  std::filesystem::create_directories(drives_ + "/1");
  EXPECT_EQ(svc_isdir("1:\\", &err_), 1);
  EXPECT_EQ(svc_GetTotalFlexSpace(1, &err_), 64 << 20);
}

TEST_F(FilesPath, ATakenDriveIsGoneThoughItsFolderStays) {
  put_file("4:\\a.txt", "card");
  int kept = open("4:\\a.txt", A_BIN);
  // The host folder stays but drive 4 is hidden; the handle opened before keeps reading "card",
  // and clearing the flag brings the file back.
  files().set_drive_missing(4, true);
  EXPECT_EQ(open("4:\\a.txt", A_BIN), -1);
  EXPECT_EQ(error(), FileError::NotFound);
  EXPECT_EQ(open("4:\\b.txt", 0x8302), -1);
  EXPECT_EQ(svc_isdir("4:\\", &err_), 0);
  EXPECT_EQ(list("4:\\*.*"), std::vector<std::string>{});
  EXPECT_EQ(svc_GetTotalFlexSpace(4, &err_), 0);
  EXPECT_EQ(read(kept), "card");
  close(kept);
  files().set_drive_missing(4, false);
  EXPECT_EQ(read_phone("4:\\a.txt"), "card");
}

TEST_F(FilesPath, FoldersAndFilesByPath) {
  put_file("0:\\a.txt", "12345");
  EXPECT_EQ(svc_mkdir("0:\\Dir", &err_), 0);
  EXPECT_EQ(svc_mkdir("0:\\dir", &err_), -1);
  EXPECT_EQ(error(), FileError::Exists);
  EXPECT_EQ(svc_mkdir("0:\\none\\sub", &err_), -1);
  EXPECT_EQ(error(), FileError::NotFound);
  EXPECT_EQ(svc_mkdir("0:\\a.txt\\sub", &err_), -1);

  FSTATS stats;
  // Filling with 0xFF shows any field the call leaves unwritten; size must become 5 and unk0 0.
  std::memset(&stats, 0xFF, sizeof stats);
  EXPECT_EQ(svc_GetFileStats("0:\\A.TXT", &stats, &err_), 0);
  EXPECT_EQ(stats.size, 5u);
  EXPECT_EQ(stats.unk0, 0u);
  EXPECT_EQ(svc_GetFileStats("0:\\b.txt", &stats, &err_), -1);
  EXPECT_EQ(error(), FileError::NotFound);
  EXPECT_EQ(svc_isdir("0:\\DIR", &err_), 1);
  EXPECT_EQ(svc_isdir("0:\\a.txt", &err_), 0);
  EXPECT_EQ(error(), FileError::None);

  // "dir" resolves to the existing "Dir"; the following move changes only case and renames the
  // host entry.
  EXPECT_EQ(svc_fmove("0:\\a.txt", "0:\\dir\\b.txt", &err_), 0);
  EXPECT_EQ(read_file("0:\\Dir\\b.txt"), "12345");
  EXPECT_EQ(svc_fmove("0:\\dir\\b.txt", "0:\\dir\\B.TXT", &err_), 0);  // a change of case
  EXPECT_TRUE(host_exists(host_path("0:\\Dir\\B.TXT")));
  EXPECT_FALSE(host_exists(host_path("0:\\Dir\\b.txt")));
  put_file("4:\\c.txt", "card");
  EXPECT_EQ(svc_fmove("4:\\c.txt", "0:\\dir\\b.txt", &err_), -1);  // never over another file
  EXPECT_EQ(error(), FileError::Exists);
  EXPECT_EQ(svc_fmove("4:\\c.txt", "0:\\c.txt", &err_), 0);
  EXPECT_EQ(read_file("0:\\c.txt"), "card");

  // rmdir refuses a non-empty folder with NotEmpty, and also a file and the drive root; unlink
  // refuses a folder with Denied.
  EXPECT_EQ(svc_rmdir("0:\\dir", &err_), -1);
  EXPECT_EQ(error(), FileError::NotEmpty);
  EXPECT_EQ(svc_unlink("0:\\dir", &err_), -1);
  EXPECT_EQ(error(), FileError::Denied);
  EXPECT_EQ(svc_rmdir("0:\\c.txt", &err_), -1);
  EXPECT_EQ(svc_rmdir("0:\\", &err_), -1);
  EXPECT_EQ(svc_unlink("0:\\dir\\b.txt", &err_), 0);
  EXPECT_EQ(svc_unlink("0:\\dir\\b.txt", &err_), -1);
  EXPECT_EQ(error(), FileError::NotFound);
  EXPECT_EQ(svc_rmdir("0:\\DIR", &err_), 0);
  EXPECT_FALSE(host_exists(host_path("0:\\Dir")));
}

TEST_F(FilesPath, AttributesKeepHiddenAndReadOnly) {
  put_file("0:\\cash.bin", "x");
  unsigned char attrib = 0xFF;
  EXPECT_EQ(svc_GetFileAttrib("0:\\cash.bin", &attrib, &err_), 0);
  EXPECT_EQ(attrib, 0);
  EXPECT_EQ(svc_SetFileAttrib("0:\\cash.bin", sim::Files::kHidden, &err_), 0);
  EXPECT_EQ(svc_GetFileAttrib("0:\\CASH.BIN", &attrib, &err_), 0);
  EXPECT_EQ(attrib, sim::Files::kHidden);
  int fd = open("0:\\cash.bin", 0x8302);  // a hidden file may still be rewritten
  EXPECT_GE(fd, 0);
  close(fd);
  // With kReadOnly added, the rewriting open that Hidden alone allowed now fails.
  EXPECT_EQ(svc_SetFileAttrib("0:\\cash.bin", sim::Files::kHidden | sim::Files::kReadOnly, &err_),
            0);
  EXPECT_EQ(open("0:\\cash.bin", 0x8302), -1);
  make_folder("0:\\Dir");
  EXPECT_EQ(svc_GetFileAttrib("0:\\dir", &attrib, &err_), 0);
  EXPECT_EQ(attrib, sim::Files::kFolder);
  EXPECT_EQ(svc_GetFileAttrib("0:\\none", &attrib, &err_), -1);
  EXPECT_EQ(error(), FileError::NotFound);

  // Deleted behind the phone's back: a new file that gets the old inode starts without its bits.
  std::remove(host_path("0:\\cash.bin").c_str());
  fd = open("0:\\cash.bin", 0x8302);
  close(fd);
  // Reading 0 shows the bits set earlier did not carry over to the file recreated at the same
  // phone path.
  EXPECT_EQ(svc_GetFileAttrib("0:\\cash.bin", &attrib, &err_), 0);
  EXPECT_EQ(attrib, 0);
}

}  // namespace
