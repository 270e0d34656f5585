// Space on the drives, the failures a test injects, and what a released program left open.
#include <firmware/constants.h>

#include "files_fixture.h"

namespace {

using filestest::FilesTest;
using sim::FileError;

class FilesSpace : public FilesTest {};

// 1000 plus 24 bytes of files leave 67108864 - 1024 free on drive 0; after set_free_space(0, 300),
// deleting the 1000-byte a.bin raises free to 1300, so the override still counts deletes.
TEST_F(FilesSpace, FreeIsTotalLessTheFiles) {
  put_file("0:\\a.bin", std::string(1000, 'a'));
  put_file("0:\\sub\\b.bin", std::string(24, 'b'));
  EXPECT_EQ(svc_GetTotalFlexSpace(0, &err_), 64 << 20);
  EXPECT_EQ(svc_GetFreeFlexSpace(0, &err_), (64 << 20) - 1024);
  EXPECT_EQ(error(), FileError::None);
  EXPECT_EQ(svc_GetFreeFlexSpace(4, &err_), 64 << 20);
  for (int absent : {1, 2}) {
    EXPECT_EQ(svc_GetFreeFlexSpace(absent, &err_), 0) << "drive " << absent << " is absent";
    EXPECT_EQ(svc_GetTotalFlexSpace(absent, &err_), 0) << absent;
  }
  files().set_total_space(4, 5000);
  files().set_free_space(0, 300);
  EXPECT_EQ(svc_GetTotalFlexSpace(4, &err_), 5000);
  EXPECT_EQ(svc_GetFreeFlexSpace(0, &err_), 300);
  EXPECT_EQ(svc_unlink("0:\\a.bin", &err_), 0);
  EXPECT_EQ(svc_GetFreeFlexSpace(0, &err_), 1300);
}

TEST_F(FilesSpace, AFullDiskWritesWhatFits) {
  put_file("4:\\old.bin", "0123456789");
  // With 5 bytes free the first write stores "abcde" and reports NoSpace; seeking to 1 and writing
  // six bytes overwrites bytes 1 to 4 for free but cannot grow to a sixth byte, giving "aBCDE".
  files().set_free_space(4, 5);
  int fd = open("4:\\new.bin", 0x8302);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(write(fd, "abcdefgh"), 5);
  EXPECT_EQ(error(), FileError::NoSpace);
  EXPECT_EQ(write(fd, "i"), -1);
  EXPECT_EQ(error(), FileError::NoSpace);
  EXPECT_EQ(svc_lseek(fd, 1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(write(fd, "BCDEFG"), 4);  // overwriting takes no space
  close(fd);
  EXPECT_EQ(read_file("4:\\new.bin"), "aBCDE");
  EXPECT_EQ(svc_GetFreeFlexSpace(4, &err_), 0);

  EXPECT_EQ(open("4:\\other.bin", 0x8302), -1);
  EXPECT_EQ(error(), FileError::NoSpace);
  EXPECT_EQ(svc_mkdir("4:\\dir", &err_), -1);
  // Truncating old.bin frees its 10 bytes, so 10 of 12 fit and growing to 11 fails; deleting
  // new.bin frees 5, so 5 of 6 fit in other.bin.
  fd = open("4:\\old.bin", 0x8302);  // truncating gives the space back
  ASSERT_GE(fd, 0);
  EXPECT_EQ(write(fd, "0123456789AB"), 10);
  EXPECT_EQ(svc_setfilesize(fd, 11, &err_), -1);
  EXPECT_EQ(error(), FileError::NoSpace);
  close(fd);
  EXPECT_EQ(svc_unlink("4:\\new.bin", &err_), 0);  // and so does deleting
  fd = open("4:\\other.bin", 0x8302);
  EXPECT_EQ(write(fd, "123456"), 5);
  close(fd);
}

TEST_F(FilesSpace, RefusedCreateOnlyStopsNewFiles) {
  put_file("0:\\old.txt", "old");
  // Only creating a file on drive 0 is refused: an existing file still opens for rewriting,
  // nothing appears on the host, and drive 4 still creates.
  files().set_refuse_create(0, true);
  EXPECT_EQ(open("0:\\new.txt", 0x8101), -1);
  EXPECT_EQ(error(), FileError::Denied);
  EXPECT_FALSE(host_exists(host_path("0:\\new.txt")));
  int fd = open("0:\\old.txt", 0x8302);
  EXPECT_GE(fd, 0);
  close(fd);
  fd = open("4:\\new.txt", 0x8101);
  EXPECT_GE(fd, 0);
  close(fd);
}

// Reads of the named file (found without case, ".." resolved) deliver the bytes left and then
// fail; other files read as usual.
TEST_F(FilesSpace, NamedFileReadsComeShortThenFail) {
  put_file("0:\\sub\\data.bin", "0123456789");
  put_file("0:\\other.bin", "abc");
  // The path is resolved as lookups are, so this names 0:\\sub\\data.bin; a limit of 4 gives
  // "012", then the one byte left "3", then HostFailure.
  files().faults().set_read_limit("0:\\SUB\\x\\..\\Data.BIN", 4);
  int fd = open("0:\\sub\\data.bin", 0x8000);
  EXPECT_EQ(read(fd, 3), "012");
  EXPECT_EQ(read(fd, 10), "3");
  EXPECT_EQ(read(fd, 10), "<fail>");
  EXPECT_EQ(error(), FileError::HostFailure);
  close(fd);
  fd = open("0:\\other.bin", 0x8000);
  EXPECT_EQ(read(fd), "abc");
  close(fd);
  // std::nullopt removes the limit, so the file reads whole again.
  files().faults().set_read_limit("0:\\sub\\data.bin", std::nullopt);
  fd = open("0:\\sub\\data.bin", 0x8000);
  EXPECT_EQ(read(fd), "0123456789");
  close(fd);
}

// A failing close still closes the handle and keeps what was written; a refused delete or rename
// (the file as source or destination) leaves every entry as it was.
TEST_F(FilesSpace, NamedFileCloseDeleteAndRenameFail) {
  files().faults().set_failing_close("0:\\a.txt", true);
  int fd = open("0:\\a.txt", 0x8101);
  EXPECT_EQ(write(fd, "abc"), 3);
  // The failing close still frees the handle, so a second close reports BadHandle, and the three
  // bytes written stay.
  EXPECT_EQ(svc_fclose(fd, &err_), -1);
  EXPECT_EQ(error(), FileError::HostFailure);
  EXPECT_EQ(svc_fclose(fd, &err_), -1);
  EXPECT_EQ(error(), FileError::BadHandle);
  EXPECT_EQ(read_file("0:\\a.txt"), "abc");

  put_file("0:\\b.txt", "b");
  // Faults match paths without case; c.txt is refused as a destination and later as a source,
  // while a move of b.txt to d.txt succeeds.
  files().faults().set_refuse_remove("0:\\B.TXT", true);
  files().faults().set_refuse_move("0:\\c.txt", true);
  EXPECT_EQ(svc_unlink("0:\\b.txt", &err_), -1);
  EXPECT_EQ(error(), FileError::Denied);
  EXPECT_EQ(svc_fmove("0:\\b.txt", "0:\\c.txt", &err_), -1);
  EXPECT_EQ(error(), FileError::Denied);
  EXPECT_EQ(svc_fmove("0:\\b.txt", "0:\\d.txt", &err_), 0);
  EXPECT_EQ(read_file("0:\\d.txt"), "b");
  put_file("0:\\c.txt", "c");
  EXPECT_EQ(svc_fmove("0:\\c.txt", "0:\\e.txt", &err_), -1);
  EXPECT_EQ(read_file("0:\\c.txt"), "c");
  EXPECT_EQ(svc_unlink("0:\\a.txt", &err_), 0);
}

class FilesOwner : public FilesTest {};

TEST_F(FilesOwner, ReleasedOwnerLosesItsFilesAndSearches) {
  put_file("0:\\a.txt", "a");
  make_folder("0:\\ZBin");
  sim::FileError e;
  // The last argument is the owner: 7 opens two files and starts one search, 8 one file and one
  // search.
  int mine = files().open("0:\\A.TXT", A_BIN, 0, 7, e);
  int theirs = files().open("0:\\a.txt", A_BIN, 0, 8, e);
  files().open(filestest::cp("0:\\ZBin\\Журнал.txt").c_str(), 0x8302, 0x180, 7, e);
  DIR_ENTRY search, other;
  EXPECT_EQ(files().find_first(&search, "0:\\*.*", 7, e), 1);
  EXPECT_EQ(files().find_first(&other, "0:\\*.*", 8, e), 1);

  // release_owned lists what owner 7 left open, with paths as they were passed, here files first
  // and then the search; a second call finds nothing, 7's handles are dead, and owner 8's still
  // work.
  EXPECT_EQ(release_owned(7),
            (std::vector<std::string>{"open file 0:\\A.TXT", "open file 0:\\ZBin\\Журнал.txt",
                                      "file search 0:\\*.*"}));
  EXPECT_EQ(release_owned(7), std::vector<std::string>{});
  char byte;
  EXPECT_EQ(files().read(mine, &byte, 1, e), -1);
  EXPECT_EQ(files().find_next(&search, e), 0);
  EXPECT_EQ(e, FileError::BadHandle);
  EXPECT_EQ(files().read(theirs, &byte, 1, e), 1);
  EXPECT_EQ(files().find_next(&other, e), 1);
  EXPECT_EQ(release_owned(8).size(), 2u);
}

TEST_F(FilesOwner, ServicesBelongToTheCaller) {
  put_file("0:\\a.txt", "a");
  int fd = open("0:\\a.txt", A_BIN);
  ASSERT_GE(fd, 0);
  // The file opened by the test's open is charged to owner 0.
  EXPECT_EQ(release_owned(0), std::vector<std::string>{"open file 0:\\a.txt"});
}

}  // namespace
