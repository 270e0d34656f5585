// Address books and organizers for the phone's record stores, from UTF-8 texts: a record a line,
// its items in written order, separated by '|':
//
//   @12 | last=Novák | first=Jan | mobile=+420601123456 | !home=221234567
//   class=birth | type | text=Jana | start=2009-06-20 00:00
//
// - `name=value`: a field by its name in item_tags.def (last, first, company, home, work,
//   mobile, fax, other; class, text, type, start, end), or `tagN=value` for any tag 0-255.
// - Values by the field's kind: numbers of digits, '*', '#', '?' with an optional leading '+'
//   (international); texts as written; dates `YYYY-MM-DD HH:MM` in the years 1792-2047; other
//   kinds a list of bytes, decimal, separated by commas (may be empty). `class` also takes
//   meet, voice, holi, birth, call. `type` may stand without a value (its content is not used).
// - `!` before a field marks the item ignored.
// - `@N` gives the record's index (0-1023); a record without one takes the index after the
//   previous record's (0 for the first).
// - Blank lines and lines starting with '#' are skipped.
// Errors name the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/store.h"

namespace phonerecords {

struct Record {
  int index = 0;
  int line = 0;
  std::vector<sim::records::Item> items;
};

// The records of a text, or nothing with "line N: reason".
std::optional<std::vector<Record>> parse(std::string_view text, std::string& error);
// Makes `folder` hold exactly this store: "main" and the record files (earlier store files in it
// are removed first). False with the reason.
bool write_store(const std::vector<Record>& records, const std::string& folder, std::string& error);

}  // namespace phonerecords
