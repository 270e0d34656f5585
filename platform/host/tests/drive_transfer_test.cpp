// Files to and from the computer: the phone's folders, downloads and uploads, through the
// phone's own path rules.
#include <filesystem>

#include "controls/drive_transfer.h"
#include "files/files.h"
#include "phone_fixture.h"

namespace {

class DriveTransfer : public phonetest::PhoneTest {
 protected:
  // The files go on the drives before boot, so the phone starts with them.
  void SetUp() override {
    put_file("4:\\Archives\\notes.rar", "Rar!");
    make_folder("4:\\Archives\\notes");
    put_file("4:\\Archives\\notes\\Read me.txt", "hello");
    boot();
  }
  // Every file and folder under the drives folder, relative to it.
  std::vector<std::string> host_tree() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(drives_))
      names.push_back(std::filesystem::relative(e.path(), drives_).string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DriveTransfer, ListsAFolderAsThePhoneSeesIt) {
  std::string error;
  // The lowercase "archives" still finds "Archives". The listing keeps the given spelling and
  // drops the trailing backslash.
  auto listing = controls().folder("4:\\archives\\", error);
  ASSERT_TRUE(listing) << error;
  EXPECT_EQ(listing->path, "4:\\archives");
  // The folder comes before the file, and the file's size is 4, the bytes of "Rar!".
  EXPECT_EQ(listing->entries, (std::vector<sim::FolderEntry>{{"notes", true, 0}, {"notes.rar", false, 4}}));
  // A bare drive is listed as its root, "4:\".
  auto root = controls().folder("4:", error);
  ASSERT_TRUE(root) << error;
  EXPECT_EQ(root->path, "4:\\");
  // A file, a missing folder, drive 9, a host path and a path with no drive are all refused.
  for (const char* bad : {"4:\\Archives\\notes.rar", "4:\\None", "9:\\", "/etc", "Archives"})
    EXPECT_FALSE(controls().folder(bad, error)) << bad;
}

TEST_F(DriveTransfer, DownloadsAFileUpToTheLimit) {
  std::string error;
  // The name matches in any case, and a limit equal to the size (5 bytes) is enough.
  EXPECT_EQ(controls().download("4:\\Archives\\NOTES\\read me.txt", 5, error), "hello");
  EXPECT_FALSE(controls().download("4:\\Archives\\notes\\Read me.txt", 4, error));
  EXPECT_NE(error.find("larger than 4 bytes"), std::string::npos) << error;
  // A folder, a missing file, a path climbing out with "..", and a host path are all refused.
  for (const char* bad : {"4:\\Archives\\notes", "4:\\missing.txt", "4:\\..\\..\\..\\etc\\passwd", "/etc/passwd"})
    EXPECT_FALSE(controls().download(bad, 100, error)) << bad;
}

TEST_F(DriveTransfer, UploadsOnlyNewFilesWithNamesThePhoneCanHold) {
  struct Case {
    const char* folder;
    const char* name;
    bool taken;
  };
  // Names with separators, drive prefixes, '.', '..', '?', an empty name, characters outside code
  // page 1251, names already taken in any case, and folders that are missing, are files or are
  // relative are all refused.
  const Case cases[] = {
      {"4:\\", "new.txt", true},
      {"4:\\Archives", "Заметки.txt", true},  // Cyrillic is code page 1251
      {"4:\\", "..\\x", false},
      {"4:\\", "a/b", false},
      {"4:\\", "a\\b", false},
      {"4:\\", "0:x", false},
      {"4:\\", "4:\\x", false},
      {"4:\\", "..", false},
      {"4:\\", ".", false},
      {"4:\\", "", false},
      {"4:\\", "what?", false},
      {"4:\\", "日本.txt", false},  // no place in code page 1251
      {"4:\\Archives", "NOTES.RAR", false},  // there already, in another case
      {"4:\\Archives", "notes", false},      // a folder
      {"4:\\Missing", "x.txt", false},
      {"4:\\Archives\\notes.rar", "x.txt", false},
      {"..", "x.txt", false},
  };
  for (const Case& c : cases) {
    // A snapshot taken before each upload, so a refused upload can be shown to leave the host tree
    // unchanged.
    std::vector<std::string> before = host_tree();
    std::string error;
    auto path = controls().upload(c.folder, c.name, "bytes", error);
    EXPECT_EQ(bool(path), c.taken) << c.folder << " " << c.name << ": " << error;
    if (!c.taken) {
      EXPECT_FALSE(error.empty()) << c.name;
      EXPECT_EQ(host_tree(), before) << c.name;
      continue;
    }
    // The folder and the name, joined by a backslash unless the folder already ends in one: "4:\"
    // + "new.txt" gives "4:\new.txt", and "4:\Archives" + "Заметки.txt" gives
    // "4:\Archives\Заметки.txt".
    std::string expected = std::string(c.folder) + (std::string(c.folder).back() == '\\' ? "" : "\\") + c.name;
    EXPECT_EQ(*path, expected);
    // Reading the file back through the phone's path proves it landed where the returned path
    // says.
    EXPECT_EQ(controls().download(*path, 100, error), "bytes") << error;
  }
}

TEST_F(DriveTransfer, AnUploadTheDriveCannotHoldLeavesNothing) {
  // Drive 4 is given 10 bytes of free space.
  phone().files().set_free_space(4, 10);
  std::vector<std::string> before = host_tree();
  std::string error;
  // 11 bytes do not fit; the upload fails with "no room" and leaves no partial file.
  EXPECT_FALSE(controls().upload("4:\\", "big.bin", std::string(11, 'x'), error));
  EXPECT_NE(error.find("no room"), std::string::npos) << error;
  EXPECT_EQ(host_tree(), before);
  // Exactly 10 bytes fit.
  EXPECT_TRUE(controls().upload("4:\\", "fits.bin", std::string(10, 'x'), error)) << error;
}

}  // namespace
