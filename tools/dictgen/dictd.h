// Reading a dictd dictionary: the index (headword, offset and length in base 64, tab-separated)
// and the data file (gzip or dictzip).
#pragma once

#include <string>
#include <vector>

namespace dictgen {

struct Entry {
  std::string headword;     // UTF-8, as the index gives it
  std::string translation;  // the definition without its headword line, lines joined by spaces
};

// The entries in index order, without the database's own "00database..." entries. Throws
// std::runtime_error with the reason when a file cannot be read or is malformed.
std::vector<Entry> read_dictd(const std::string& index_path, const std::string& data_path);

}  // namespace dictgen
