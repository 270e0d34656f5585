// Files by handle: fopen flags and permissions, reading and writing, lseek, handles.
#include <firmware/constants.h>

#include "files_fixture.h"

namespace {

using filestest::FilesTest;
using sim::FileError;

class FilesOpen : public FilesTest {};

TEST_F(FilesOpen, FlagsTable) {
  struct Case {
    const char* what;
    bool exists;  // the file holds "hello" before
    unsigned flags;
    bool opens;
    FileError error;
    const char* after;  // the file once "XY" was written (nullptr: no file)
  };
  // Each case names its own flags. The content afterwards shows the effect: "XY" over a truncated
  // file, "XYllo" when writing from the start without truncating, "helloXY" when appending, and
  // "hello" when the open failed.
  const Case cases[] = {
      {"create or truncate", true, 0x302, true, FileError::None, "XY"},
      {"create or truncate, missing", false, 0x8302, true, FileError::None, "XY"},
      {"create without truncating", true, 0x8102, true, FileError::None, "XYllo"},
      {"create write-only without truncating", true, 0x8101, true, FileError::None, "XYllo"},
      {"create write-only, missing", false, 0x8101, true, FileError::None, "XY"},
      {"append", true, 9, true, FileError::None, "helloXY"},
      {"append needs the file", false, 9, false, FileError::NotFound, nullptr},
      {"read needs the file", false, 0x8000, false, FileError::NotFound, nullptr},
      {"write without create needs the file", false, 0x8002, false, FileError::NotFound, nullptr},
      {"exclusive create, missing", false, 0x8502, true, FileError::None, "XY"},
      {"exclusive create, present", true, 0x8502, false, FileError::Exists, "hello"},
      {"exclusive without create is ignored", true, 0x8402, true, FileError::None, "XYllo"},
      {"access 3", true, 0x8003, false, FileError::BadArgument, "hello"},
      {"truncate without write access", true, 0x8200, false, FileError::BadArgument, "hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string host = host_path("0:\\f.txt");
    // The host file is removed first so that the missing-file cases start without it; the result
    // is ignored when there is nothing to remove.
    std::remove(host.c_str());
    if (c.exists) put_file("0:\\f.txt", "hello");
    int fd = open("0:\\f.txt", c.flags);
    EXPECT_EQ(fd >= 0, c.opens);
    EXPECT_EQ(error(), c.error);
    // "XY" is written only when the open succeeded.
    if (fd >= 0) {
      EXPECT_EQ(write(fd, "XY"), 2);
      close(fd);
    }
    // nullptr means no file may exist afterwards.
    if (c.after)
      EXPECT_EQ(read_file("0:\\f.txt"), c.after);
    else
      EXPECT_FALSE(host_exists(host));
  }
}

TEST_F(FilesOpen, AccessModeLimitsReadsAndWrites) {
  put_file("0:\\f.txt", "hello");
  int ro = open("0:\\f.txt", A_ReadOnly | A_BIN);
  // A read-only handle refuses writes with Denied but still reads.
  EXPECT_EQ(write(ro, "XY"), -1);
  EXPECT_EQ(error(), FileError::Denied);
  EXPECT_EQ(read(ro), "hello");
  int wo = open("0:\\f.txt", A_WriteOnly);
  // read() turns a failed read into "<fail>".
  EXPECT_EQ(read(wo), "<fail>");
  EXPECT_EQ(error(), FileError::Denied);
  close(ro);
  close(wo);
  EXPECT_EQ(read_file("0:\\f.txt"), "hello");
}

TEST_F(FilesOpen, AppendWritesAtTheEndWhereverThePositionIs) {
  // The dialer's log: read-write, create, append.
  put_file("0:\\log.txt", "one\n");
  // The flags are those of the dialer's log.
  int fd = open("0:\\log.txt", 0x810A);
  ASSERT_GE(fd, 0);
  // Moving to the start lets the read see "one", but the write after it still lands at the end.
  EXPECT_EQ(svc_lseek(fd, 0, 0, &err_, nullptr), 0);
  EXPECT_EQ(read(fd, 3), "one");
  EXPECT_EQ(write(fd, "two\n"), 4);
  EXPECT_EQ(svc_lseek(fd, 0, 0, &err_, nullptr), 0);
  // The second move to the start does not change where the append goes.
  EXPECT_EQ(write(fd, "three\n"), 6);
  close(fd);
  EXPECT_EQ(read_file("0:\\log.txt"), "one\ntwo\nthree\n");
}

TEST_F(FilesOpen, PermissionWithoutWriteMakesTheFileReadOnly) {
  // Created with read permission only.
  int fd = open("0:\\ro.txt", 0x8302, P_READ);
  ASSERT_GE(fd, 0);
  // The handle that created the file may still write.
  EXPECT_EQ(write(fd, "kept"), 4);  // the creating handle may still write
  close(fd);
  struct stat st {};
  ASSERT_EQ(stat(host_path("0:\\ro.txt").c_str(), &st), 0);
  // No write bit is left on the host file.
  EXPECT_EQ(st.st_mode & 0222, 0u);

  // Every open that would write is refused with Denied.
  for (unsigned flags : {0x8302u, 0x8001u, 0x8002u, 9u}) {
    EXPECT_EQ(open("0:\\ro.txt", flags), -1) << flags;
    EXPECT_EQ(error(), FileError::Denied) << flags;
  }
  fd = open("0:\\ro.txt", A_BIN);
  EXPECT_EQ(read(fd), "kept");
  close(fd);

  unsigned char attrib = 0;
  // The phone reports the lost write permission as its read-only attribute, and clearing the
  // attribute allows writing again.
  EXPECT_EQ(svc_GetFileAttrib("0:\\ro.txt", &attrib, &err_), 0);
  EXPECT_EQ(attrib, sim::Files::kReadOnly);
  EXPECT_EQ(svc_SetFileAttrib("0:\\ro.txt", 0, &err_), 0);
  fd = open("0:\\ro.txt", 0x8302);
  EXPECT_GE(fd, 0);
  close(fd);
}

TEST_F(FilesOpen, WritePermissionAloneStillReads) {
  // The dialer writes its balance file with permission 0x100 and reads it back with 0x80.
  int fd = open("0:\\cash.bin", 0x8302, P_WRITE);
  ASSERT_EQ(write(fd, "16 bytes of cash"), 16);
  close(fd);
  // Opened with write permission, then read with read permission: the 16 bytes come back intact.
  fd = open("0:\\cash.bin", A_BIN, P_READ);
  EXPECT_EQ(read(fd), "16 bytes of cash");
  close(fd);
  fd = open("0:\\cash.bin", 0x8302, P_WRITE);
  EXPECT_GE(fd, 0);
  close(fd);
}

TEST_F(FilesOpen, SeekClampsToTheFileAndReturnsThePosition) {
  put_file("0:\\ten.bin", "0123456789");
  struct Case {
    unsigned origin;
    int offset;
    int position;
  };
  // Origin 0 counts from the start, 1 from the current position and 2 from the end; results are
  // held within 0 to 10. For example, origin 1 with offset 2 from position 4 gives 6, and origin 2
  // with 5 gives 10, not 15.
  const Case cases[] = {
      {0, 3, 3},    {0, 20, 10}, {0, -5, 0}, {1, 2, 6},  {1, -10, 0},
      {1, 100, 10}, {2, 0, 10},  {2, -3, 7}, {2, 5, 10}, {1, 0, 4},
  };
  int fd = open("0:\\ten.bin", A_ReadWrite);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin << " " << c.offset);
    // Every case starts from position 4.
    ASSERT_EQ(svc_lseek(fd, 4, 0, nullptr, nullptr), 4);
    unsigned err2 = 0xDEAD;
    // A negative offset is passed as unsigned and still moves backward. On success both error
    // words are set to 0.
    EXPECT_EQ(svc_lseek(fd, unsigned(c.offset), c.origin, &err_, &err2), c.position);
    EXPECT_EQ(error(), FileError::None);
    EXPECT_EQ(err2, 0u);
    // The byte read at the new position matches, showing the handle really moved; at position 10
    // the read returns nothing.
    EXPECT_EQ(read(fd, 1), std::string("0123456789").substr(size_t(c.position), 1));
  }
  unsigned err2 = 0;
  // Origin 3 is refused, and both error words carry BadArgument.
  EXPECT_EQ(svc_lseek(fd, 0, 3, &err_, &err2), -1);
  EXPECT_EQ(error(), FileError::BadArgument);
  EXPECT_EQ(err2, unsigned(FileError::BadArgument));
  // The end moves with the file; a write at the end grows it.
  EXPECT_EQ(svc_lseek(fd, 0, 2, &err_, nullptr), 10);
  EXPECT_EQ(write(fd, "AB"), 2);
  EXPECT_EQ(svc_lseek(fd, 100, 0, &err_, nullptr), 12);
  close(fd);
}

TEST_F(FilesOpen, ShrinkingAFileBringsEveryPositionBack) {
  put_file("0:\\f.bin", "0123456789");
  int fd = open("0:\\f.bin", A_ReadWrite);
  int other = open("0:\\f.bin", A_ReadWrite);
  // The second handle stands at 8, past the size about to be set.
  svc_lseek(other, 8, 0, nullptr, nullptr);
  // Shrinking to 4 brings the other handle back to 4.
  EXPECT_EQ(svc_setfilesize(fd, 4, &err_), 0);
  EXPECT_EQ(write(other, "xy"), 2);  // at the new end, no hole of zeros before it
  // The write landed at 4 and 5, leaving the handle at 6.
  EXPECT_EQ(svc_lseek(other, 0, 1, &err_, nullptr), 6);
  // Truncating to 8 grows the file again, filling the two new bytes with zeros.
  EXPECT_EQ(svc_truncate(fd, 8, &err_), 0);
  close(fd);
  close(other);
  EXPECT_EQ(read_file("0:\\f.bin"), std::string("0123xy\0\0", 8));
}

TEST_F(FilesOpen, HandlesAreSmallAndCheckedAndNullErrorWordsAreSkipped) {
  put_file("0:\\a.txt", "a");
  int first = svc_fopen("0:\\a.txt", A_BIN, 0, nullptr);
  int second = svc_fopen("0:\\a.txt", A_BIN, 0, nullptr);
  // Handles start at 0.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(svc_fclose(first, nullptr), 0);
  EXPECT_EQ(svc_fopen("0:\\a.txt", A_BIN, 0, nullptr), 0);  // the lowest free handle again

  EXPECT_EQ(svc_fopen("0:\\none.txt", A_BIN, 0, nullptr), -1);
  char byte;
  // -1 and 99 were never valid handles, and 2 is not open. Each call fails even with null error
  // words.
  for (int bad : {-1, 2, 99}) {
    EXPECT_EQ(svc_fread(bad, &byte, 1, &err_), -1);
    EXPECT_EQ(error(), FileError::BadHandle);
    EXPECT_EQ(svc_fwrite(bad, &byte, 1, nullptr), -1);
    EXPECT_EQ(svc_lseek(bad, 0, 0, nullptr, nullptr), -1);
    EXPECT_EQ(svc_fclose(bad, nullptr), -1);
  }
  // A negative length is refused with BadArgument.
  EXPECT_EQ(svc_fread(second, &byte, -1, &err_), -1);
  EXPECT_EQ(error(), FileError::BadArgument);
  svc_fclose(0, nullptr);
  svc_fclose(second, nullptr);
  // Closing twice fails the second time with BadHandle.
  EXPECT_EQ(svc_fclose(second, &err_), -1);
  EXPECT_EQ(error(), FileError::BadHandle);
}

TEST_F(FilesOpen, FoldersAreNoFiles) {
  make_folder("0:\\ZBin");
  // A folder, a drive root and a bare drive are refused for reading and for writing alike.
  for (const char* path : {"0:\\ZBin", "0:\\", "0:"}) {
    EXPECT_EQ(open(path, A_BIN), -1) << path;
    EXPECT_EQ(open(path, 0x8302), -1) << path;
    EXPECT_EQ(error(), FileError::Denied) << path;
  }
}

// What the runner's `--log files` prints: each file made, changed, emptied, moved or removed,
// once, when it happens (a change when its handle is closed); reading and failing stay quiet.
TEST_F(FilesOpen, ChangesAreLoggedWhenAsked) {
  std::vector<std::string> log;
  // The callback collects the log lines in order.
  files().set_change_log([&log](const std::string& line) { log.push_back(line); });
  put_file("0:\\old.txt", "kept");
  make_folder("4:\\Out");
  int fd = open("4:\\Out\\new.txt", A_Create | A_WriteOnly | A_BIN);
  write(fd, "data");
  write(fd, "more");
  close(fd);
  fd = open("0:\\old.txt", A_ReadOnly | A_BIN);
  read(fd);
  close(fd);
  EXPECT_EQ(open("0:\\none.txt", A_ReadOnly | A_BIN), -1);
  fd = open("0:\\old.txt", A_Truncate | A_WriteOnly | A_BIN);
  close(fd);
  EXPECT_EQ(svc_fmove("4:\\Out\\new.txt", "0:\\moved.txt", &err_), 0);
  EXPECT_EQ(svc_unlink("0:\\old.txt", &err_), 0);
  // Two writes on one handle give a single written line, at close. The truncating open logs
  // written at its close, and a move logs the old path removed before the new one created.
  EXPECT_EQ(log, (std::vector<std::string>{"FILE created 4:\\Out\\new.txt", "FILE written 4:\\Out\\new.txt",
                                           "FILE written 0:\\old.txt", "FILE removed 4:\\Out\\new.txt",
                                           "FILE created 0:\\moved.txt", "FILE removed 0:\\old.txt"}));
}

}  // namespace
