// FindFirstFile / FindNextFile / FindClose: order, masks, records, several searches at once.
#include <unistd.h>

#include <cstring>

#include "files_fixture.h"

namespace {

using filestest::cp;
using filestest::FilesTest;
using sim::FileError;
using Names = std::vector<std::string>;

class FilesSearch : public FilesTest {
 protected:
  // Builds one tree in drive 0 for every search: Latin names in mixed case, Cyrillic names, a name
  // with characters outside code page 1251, a folder with one file, and a symlink link.txt; the
  // expected lists leave out both 日本.txt and link.txt.
  void SetUp() override {
    FilesTest::SetUp();
    put_file("0:\\beta.txt", "bb");
    put_file("0:\\Alpha.TXT", "a");
    put_file("0:\\gamma", "");
    put_file("0:\\ёж.dat", "hedgehog");
    put_file("0:\\日本.txt", "no place in code page 1251");
    make_folder("0:\\Папка");
    make_folder("0:\\sub");
    put_file("0:\\sub\\inner.txt", "");
    symlink("beta.txt", host_path("0:\\link.txt").c_str());
  }
};

TEST_F(FilesSearch, ListsVisibleNamesSortedWithoutCase) {
  // Sorting ignores case, so Alpha.TXT comes before beta.txt, and Latin names precede Cyrillic
  // ones.
  EXPECT_EQ(list("0:\\*.*"), (Names{"Alpha.TXT", "beta.txt", "gamma", "sub", "ёж.dat", "Папка"}));
  EXPECT_EQ(error(), FileError::None);
}

TEST_F(FilesSearch, MasksMatchWithoutCase) {
  // "*.*" and "*" also match names with no dot, a mask right after "0:" searches the root, and a
  // bare "0:\\" finds nothing.
  const std::pair<std::string, Names> cases[] = {
      {"0:\\*.txt", {"Alpha.TXT", "beta.txt"}},
      {"0:\\*.TXT", {"Alpha.TXT", "beta.txt"}},
      {"0:\\?eta.*", {"beta.txt"}},
      {"0:\\g*.*", {"gamma"}},
      {"0:\\*a", {"gamma"}},  // Latin a only
      {cp("0:\\*А"), {"Папка"}},
      {"0:\\*", {"Alpha.TXT", "beta.txt", "gamma", "sub", "ёж.dat", "Папка"}},
      {"0:*.dat", {"ёж.dat"}},
      {cp("0:\\пА*"), {"Папка"}},
      {cp("0:\\Ё*"), {"ёж.dat"}},
      {"0:\\SUB\\*.*", {"inner.txt"}},
      {"0:\\zzz*", {}},
      {"0:\\", {}},
  };
  for (const auto& [mask, names] : cases) EXPECT_EQ(list(mask), names) << mask;
}

TEST_F(FilesSearch, RecordCarriesNameSizeAndAttributes) {
  svc_SetFileAttrib(cp("0:\\ёж.dat").c_str(), sim::Files::kReadOnly, nullptr);
  DIR_ENTRY de;
  // The 0xAA fill makes unwritten fields visible; FindNextFile returns 0 once the one match is
  // used, and FindClose returns 1.
  std::memset(&de, 0xAA, sizeof de);
  ASSERT_EQ(svc_FindFirstFile(&de, cp("0:\\ё*").c_str(), &err_), 1);
  EXPECT_STREQ(de.file_name, cp("ёж.dat").c_str());
  EXPECT_EQ(de.file_size, 8u);
  EXPECT_EQ(de.file_attr, sim::Files::kReadOnly);
  EXPECT_EQ(svc_FindNextFile(&de, &err_), 0);
  EXPECT_EQ(svc_FindClose(&de, &err_), 1);

  ASSERT_EQ(svc_FindFirstFile(&de, "0:\\s*", &err_), 1);
  EXPECT_STREQ(de.file_name, "sub");
  EXPECT_EQ(de.file_attr, sim::Files::kFolder);
  EXPECT_EQ(de.file_size, 0u);
  svc_FindClose(&de, nullptr);
}

TEST_F(FilesSearch, LongNamesRunPastTheNameFieldInsideTheRecord) {
  std::string name(200, 'n');
  // Drive 4 gets none of SetUp's files, so this name is the first match.
  put_file("4:\\" + name, "");
  DIR_ENTRY de;
  std::memset(&de, 0xAA, sizeof de);
  ASSERT_EQ(svc_FindFirstFile(&de, "4:\\*.*", &err_), 1);
  EXPECT_EQ(std::string(de.file_name), name);
  svc_FindClose(&de, nullptr);
}

TEST_F(FilesSearch, SeveralSearchesRunAtOnce) {
  DIR_ENTRY root, sub;
  // Each DIR_ENTRY carries its own search, so closing sub leaves root's position intact; after
  // close, both a second close and FindNextFile report BadHandle.
  ASSERT_EQ(svc_FindFirstFile(&root, "0:\\*.txt", &err_), 1);
  ASSERT_EQ(svc_FindFirstFile(&sub, "0:\\sub\\*.*", &err_), 1);
  EXPECT_STREQ(root.file_name, "Alpha.TXT");
  EXPECT_STREQ(sub.file_name, "inner.txt");
  EXPECT_EQ(svc_FindNextFile(&sub, &err_), 0);
  EXPECT_EQ(svc_FindClose(&sub, &err_), 1);
  EXPECT_EQ(svc_FindNextFile(&root, &err_), 1);
  EXPECT_STREQ(root.file_name, "beta.txt");
  EXPECT_EQ(svc_FindNextFile(&root, &err_), 0);
  EXPECT_EQ(error(), FileError::None);
  EXPECT_EQ(svc_FindClose(&root, &err_), 1);
  EXPECT_EQ(svc_FindClose(&root, &err_), 0);
  EXPECT_EQ(error(), FileError::BadHandle);
  EXPECT_EQ(svc_FindNextFile(&sub, &err_), 0);
  EXPECT_EQ(error(), FileError::BadHandle);
}

TEST_F(FilesSearch, MissingFolderOrDriveFindsNothingAndStartsNothing) {
  DIR_ENTRY de;
  // A missing folder, a file used as a folder, an absent drive, a mask without a drive, and a host
  // path; release_owned(0) then shows that no failed start left a search open.
  for (const char* mask : {"0:\\none\\*.*", "0:\\beta.txt\\*.*", "1:\\*.*", "*.*", "/tmp/*"}) {
    EXPECT_EQ(svc_FindFirstFile(&de, mask, &err_), 0) << mask;
    EXPECT_NE(error(), FileError::None) << mask;
  }
  EXPECT_EQ(release_owned(0), Names{});
}

}  // namespace
