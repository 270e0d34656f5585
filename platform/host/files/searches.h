// Folder searches of FindFirstFile/FindNextFile, keyed by the program's entry record: a program
// may run several at once. The entries are taken when the search starts.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "host_folder.h"

struct DIR_ENTRY;

namespace sim {

struct Search {
  std::vector<HostEntry> entries;
  size_t next = 0;
  int owner = 0;
  std::string mask;  // as the program gave it, code page 1251, for reports
};

class Searches {
 public:
  // Replaces a search still running on the same record.
  Search& start(const DIR_ENTRY* record, Search search);
  Search* find(const DIR_ENTRY* record);
  bool close(const DIR_ENTRY* record);
  // Ends the searches `owner` left running; one "file search MASK" (UTF-8) for each.
  std::vector<std::string> drop_owned(int owner);

 private:
  std::map<const DIR_ENTRY*, Search> searches_;
};

}  // namespace sim
