// The handles fopen gives out: small numbers, the lowest free one first, each owned by the
// image that opened it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace sim {

struct OpenFile {
  int host_fd = -1;
  bool can_read = false;
  bool can_write = false;
  bool append = false;  // every write goes to the end
  bool written = false;  // some bytes were written through this handle, or it emptied the file
  int drive = 0;
  int owner = 0;
  std::string path;  // the phone path, code page 1251, for reports
};

class OpenFiles {
 public:
  OpenFiles() = default;
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;
  ~OpenFiles();

  int add(OpenFile file);
  OpenFile* find(int handle);
  bool close(int handle);
  // Closes the files `owner` left open; one "open file PATH" (UTF-8) for each.
  std::vector<std::string> drop_owned(int owner);

 private:
  std::map<int, OpenFile> files_;
};

}  // namespace sim
