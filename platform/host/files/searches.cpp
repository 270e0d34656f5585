/*
 * Holds the running folder searches in a map keyed by the address of the program's entry record.
 * start assigns over any search already on that record. drop_owned erases each search of one owner
 * and reports it by its mask.
 */
#include "searches.h"

#include "../text/codepage.h"

namespace sim {

Search& Searches::start(const DIR_ENTRY* record, Search search) {
  return searches_[record] = std::move(search);
}

Search* Searches::find(const DIR_ENTRY* record) {
  auto it = searches_.find(record);
  return it == searches_.end() ? nullptr : &it->second;
}

bool Searches::close(const DIR_ENTRY* record) { return searches_.erase(record) > 0; }

std::vector<std::string> Searches::drop_owned(int owner) {
  std::vector<std::string> left;
  for (auto it = searches_.begin(); it != searches_.end();) {
    if (it->second.owner != owner) {
      ++it;
      continue;
    }
    left.push_back("file search " + utf8_from_cp1251(it->second.mask));
    it = searches_.erase(it);
  }
  return left;
}

}  // namespace sim
