// Runs Unrollo on archives made by the test-side encoder and reads what it wrote.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "archive.h"
#include "crc32.h"
#include "family_fixture.h"

namespace unrollo_test {

using Bytes = std::vector<uint8_t>;

// These convert byte for byte both ways, with no encoding applied, so names and contents carry raw
// 8-bit values.
inline Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Packed data equals the content, and size and CRC are taken from it, so the block is consistent
// unless a test edits a field afterwards.
inline rarpack::FileBlock stored(const std::string& name, const std::string& content) {
  rarpack::FileBlock b;
  b.name = name;
  b.unp_ver = 20;
  b.method = rarpack::kMethodStore;
  b.unp_size = uint32_t(content.size());
  b.packed = bytes(content);
  b.file_crc = rarpack::crc32(b.packed.data(), b.packed.size());
  return b;
}

// A block whose data is the given packed stream of `content`.
inline rarpack::FileBlock packed(const std::string& name, const Bytes& content, Bytes stream, bool solid = false) {
  // The CRC and size describe `content`, not the stream. No method or `unp_ver` is set here, so
  // callers that need a specific decoder assign `unp_ver` themselves.
  rarpack::FileBlock b;
  b.name = name;
  b.flags = uint16_t(rarpack::dictionary_flags(0x400000) | (solid ? rarpack::kFileSolid : 0));
  b.unp_size = uint32_t(content.size());
  b.file_crc = rarpack::crc32(content.data(), content.size());
  b.packed = std::move(stream);
  return b;
}

inline rarpack::FileBlock folder(const std::string& name) {
  rarpack::FileBlock b;
  b.name = name;
  b.flags = rarpack::kFileDirectory;
  b.attr = 0x10;
  b.unp_ver = 20;
  b.method = rarpack::kMethodStore;
  return b;
}

// Passing `end` as false leaves off the end block, for tests of archives that stop short.
inline Bytes archive_of(const std::vector<rarpack::FileBlock>& blocks, bool end = true) {
  Bytes out = rarpack::archive_start();
  for (const auto& b : blocks) {
    Bytes block = rarpack::file_block(b);
    out.insert(out.end(), block.begin(), block.end());
  }
  if (end) {
    Bytes e = rarpack::end_block();
    out.insert(out.end(), e.begin(), e.end());
  }
  return out;
}

class UnrolloTest : public phonetest::FamilyTest {
 protected:
  // Unrollo writes into a folder named after the archive path up to its last dot, so kFolder
  // follows from kArchive.
  static constexpr const char* kArchive = "0:\\Misc\\pack.rar";
  static constexpr const char* kFolder = "0:\\Misc\\pack\\";

  // Places the archive and runs Unrollo on it, booting the phone first if needed.
  void extract(const Bytes& archive, const std::string& path = kArchive) {
    put_file(path, text(archive));
    // The phone is booted with default options only when none is running; tests that need a small
    // heap or other options call `boot` first.
    if (!phone_) boot();
    ASSERT_TRUE(start("Unrollo", path.c_str()));
  }
  std::string out(const std::string& name) const { return read_file(kFolder + name); }
  bool exists(const std::string& phone_path) const { return std::filesystem::exists(host_path(phone_path)); }
  // Everything below a phone folder, as sorted relative paths with '\' ("d\" for folders).
  std::vector<std::string> listing(const std::string& phone_folder) const {
    std::vector<std::string> names;
    std::filesystem::path root = host_path(phone_folder);
    // A folder that was never created lists as empty instead of letting the directory iterator
    // throw.
    if (!std::filesystem::exists(root)) return names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      std::string rel = std::filesystem::relative(e.path(), root).string();
      // Host separators become '\' so that expectations read as phone paths.
      for (char& c : rel)
        if (c == '/') c = '\\';
      names.push_back(e.is_directory() ? rel + "\\" : rel);
    }
    // Directory iteration order is unspecified, so sorting makes the comparison stable.
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace unrollo_test
