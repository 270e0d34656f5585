// The RAR 1.5-4 archive container: signature, archive header, file blocks, end block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encoder.h"
#include "encoder15.h"
#include "encoder20.h"

namespace rarpack {

constexpr uint8_t kHostMsDos = 0, kHostWin32 = 2, kHostUnix = 3;
constexpr uint8_t kMethodStore = 0x30, kMethodNormal = 0x33;
constexpr uint16_t kFileSolid = 0x10, kFileDirectory = 0xE0, kLongBlock = 0x8000;
constexpr uint16_t kArchiveSolid = 0x0008;

// One block laid out as a file header (type 0x74) followed by its packed data. Every field is
// written as given, so that tests can make odd or damaged headers.
struct FileBlock {
  std::string name;  // as stored: backslashes between folders
  uint8_t type = 0x74;
  uint16_t flags = 0;  // the long-block flag is added
  uint8_t host_os = kHostWin32;
  uint32_t attr = 0x20;
  uint8_t unp_ver = 29;
  uint8_t method = kMethodNormal;
  uint32_t unp_size = 0;
  uint32_t file_crc = 0;
  std::vector<uint8_t> packed;
  // When set, the header size field holds this instead of the true size.
  int head_size_override = -1;
};

// Dictionary bits of a file header's flags for a window size.
uint16_t dictionary_flags(uint32_t window);

// Signature and archive header; a comment makes the header longer than 13 bytes.
std::vector<uint8_t> archive_start(uint16_t flags = 0, const std::vector<uint8_t>& comment = {});
std::vector<uint8_t> file_block(const FileBlock& block);
std::vector<uint8_t> end_block();

// An entry to pack: a file's content or a folder.
struct Entry {
  std::string name;  // UTF-8
  std::vector<uint8_t> data;
  bool folder = false;
  bool store = false;  // copied, not packed (ignored in solid archives)
};

struct ArchiveOptions {
  bool solid = false;
  uint8_t host_os = kHostWin32;
  EncoderOptions encoder;
  bool rar20 = false;  // the RAR 2.0 method instead (never solid)
  Encoder20Options encoder20;
  bool rar15 = false;  // the RAR 1.5 method instead (never solid)
};

// A whole archive; the RAR 2.9 encoder's statistics go to `stats` when given. Throws
// std::invalid_argument for a solid RAR 2.0 or 1.5 archive.
std::vector<uint8_t> make_archive(const std::vector<Entry>& entries, const ArchiveOptions& options,
                                  EncoderStats* stats = nullptr);

}  // namespace rarpack
