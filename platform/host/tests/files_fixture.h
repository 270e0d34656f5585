// A phone on fresh drives 0 and 4, and short calls of the file services for the files tests.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "files/files.h"
#include "loader/image.h"
#include "phone_fixture.h"
#include "svc.h"
#include "text/codepage.h"

namespace filestest {

// Phone text (code page 1251) from UTF-8 source text.
inline std::string cp(const std::string& utf8) { return sim::cp1251_from_utf8(utf8); }

class FilesTest : public phonetest::PhoneTest {
 protected:
  void SetUp() override { boot(); }

  sim::Files& files() { return phone().files(); }
  // What the files module gives back for an image of this id when it goes.
  std::vector<std::string> release_owned(int owner) {
    sim::Image image;
    image.id = owner;
    return files().release_owned(image);
  }
  sim::FileError error() const { return sim::FileError(err_); }

  int open(const std::string& path, unsigned flags, unsigned mode = 0x180) {
    return svc_fopen(path.c_str(), flags, mode, &err_);
  }
  int write(int fd, const std::string& bytes) {
    return svc_fwrite(fd, bytes.data(), int(bytes.size()), &err_);
  }
  std::string read(int fd, int len = 256) {
    std::string buf(size_t(len), '\0');
    int n = svc_fread(fd, buf.data(), len, &err_);
    return n < 0 ? "<fail>" : buf.substr(0, size_t(n));
  }
  void close(int fd) { ASSERT_EQ(svc_fclose(fd, &err_), 0); }

  // Names a search yields, in UTF-8; the search is closed.
  std::vector<std::string> list(const std::string& mask) {
    std::vector<std::string> names;
    DIR_ENTRY de;
    for (int found = svc_FindFirstFile(&de, mask.c_str(), &err_); found == 1;
         found = svc_FindNextFile(&de, &err_))
      names.push_back(sim::utf8_from_cp1251(de.file_name));
    svc_FindClose(&de, nullptr);
    return names;
  }

  bool host_exists(const std::string& host) const {
    struct stat st {};
    return lstat(host.c_str(), &st) == 0;
  }

  unsigned err_ = 0xDEAD;
};

}  // namespace filestest
