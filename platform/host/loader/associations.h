// Which program opens a file: the association list the phone's association loader reads from
// 0:\Zbin\etc\extension.cfg, 8-bit text in sections:
//   ; a comment            (empty lines are skipped too)
//   [rar]                  a section for one extension, the name without the dot
//   RUN=0:\ZBin\Unrollo.elf   the program that opens such files
//   SMALL=..., BIG=..., ALTRUN=...   icons and a second program, kept but not used here
// Keys are matched case-sensitively at the start of a line; any other line ends the reading
// (the sections read so far stay). Extensions compare without case.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

class Associations {
 public:
  static constexpr const char* kFile = "0:\\Zbin\\etc\\extension.cfg";
  // The association loader's own path: starting it makes the phone read the file again.
  static constexpr const char* kLoader = "0:\\Zbin\\Daemons\\Vara.elf";

  // Reads the list from the file's bytes; false when a line was not understood (the sections
  // before it are kept).
  bool read(std::string_view text);
  // The RUN= program of an extension (without the dot); nothing when none.
  std::optional<std::string> program_for(std::string_view extension) const;

 private:
  std::map<std::string, std::string> run_;  // extension in lower case -> RUN=
};

}  // namespace sim
