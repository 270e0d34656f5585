/*
 * Lays out RAR archives byte by byte: the signature and archive header, one file block per entry,
 * then the end block, each header starting with the low 16 bits of its own CRC-32. make_archive
 * picks each entry's method: stored, RAR 1.5, RAR 2.0 or the RAR 2.9 Encoder. Only the Encoder is
 * kept from entry to entry, so a solid archive continues one history. On hosts other than Unix, a
 * non-ASCII name is stored as an 8-bit name plus its 16-bit form.
 */
#include "archive.h"

#include <algorithm>
#include <stdexcept>

#include "crc32.h"
#include "names.h"

namespace rarpack {

namespace {

constexpr uint8_t kMark[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr uint8_t kArchiveHeader = 0x73, kEndBlock = 0x7B;
// A fixed DOS-style time, with years since 1980 from bit 25, month from bit 21, day from bit 16
// and hour from bit 11; minutes and seconds are zero.
constexpr uint32_t kFileTime = (uint32_t(2009 - 1980) << 25 | 6u << 21 | 15u << 16) | (12u << 11);
constexpr uint16_t kEndFlags = 0x4000;

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A header whose first two bytes are the low half of the CRC-32 of the rest.
std::vector<uint8_t> with_crc(std::vector<uint8_t> header) {
  // The sum skips only the two CRC bytes. It covers the type byte and, for file blocks, the name,
  // but not the packed data appended after it.
  uint32_t crc = crc32(header.data() + 2, header.size() - 2);
  header[0] = uint8_t(crc);
  header[1] = uint8_t(crc >> 8);
  return header;
}

}  // namespace

// The smallest n with 64 KB << n >= window, shifted to bit 5: 64 KB gives 0, 1 MB gives 4 << 5 =
// 0x80 and 4 MB gives 0xC0. A size between powers of two rounds up.
uint16_t dictionary_flags(uint32_t window) {
  uint16_t bits = 0;
  while ((0x10000u << bits) < window) ++bits;
  return uint16_t(bits << 5);
}

std::vector<uint8_t> archive_start(uint16_t flags, const std::vector<uint8_t>& comment) {
  std::vector<uint8_t> out(kMark, kMark + 7);
  std::vector<uint8_t> h = {0, 0, kArchiveHeader};
  put16(h, flags);
  // 13 bytes come before the comment: CRC, type, flags, size, then 6 zero bytes.
  put16(h, uint32_t(13 + comment.size()));
  put16(h, 0);
  put32(h, 0);
  h.insert(h.end(), comment.begin(), comment.end());
  h = with_crc(h);
  out.insert(out.end(), h.begin(), h.end());
  return out;
}

std::vector<uint8_t> file_block(const FileBlock& b) {
  std::vector<uint8_t> h = {0, 0, b.type};
  put16(h, b.flags | kLongBlock);
  // 32 fixed bytes, from the CRC to the attributes, come before the name.
  uint32_t size = uint32_t(32 + b.name.size());
  put16(h, b.head_size_override >= 0 ? uint32_t(b.head_size_override) : size);
  put32(h, uint32_t(b.packed.size()));
  put32(h, b.unp_size);
  h.push_back(b.host_os);
  put32(h, b.file_crc);
  put32(h, kFileTime);
  h.push_back(b.unp_ver);
  h.push_back(b.method);
  put16(h, uint32_t(b.name.size()));
  put32(h, b.attr);
  h.insert(h.end(), b.name.begin(), b.name.end());
  h = with_crc(h);
  h.insert(h.end(), b.packed.begin(), b.packed.end());
  return h;
}

std::vector<uint8_t> end_block() {
  std::vector<uint8_t> h = {0, 0, kEndBlock};
  put16(h, kEndFlags);
  put16(h, 7);
  return with_crc(h);
}

std::vector<uint8_t> make_archive(const std::vector<Entry>& entries, const ArchiveOptions& options,
                                  EncoderStats* stats) {
  if ((options.rar20 || options.rar15) && options.solid)
    throw std::invalid_argument("RAR 2.0 and 1.5 entries are packed one by one");
  // One encoder serves the whole archive; its history and tables carry over to an entry only when
  // pack is called with solid set.
  Encoder encoder(options.encoder);
  std::vector<uint8_t> out = archive_start(options.solid ? kArchiveSolid : 0);
  // The first entry given to the RAR 2.9 encoder starts fresh even in a solid archive. Folders are
  // never packed, so they do not count.
  bool packed_before = false;
  for (const Entry& e : entries) {
    FileBlock b;
    b.name = e.name;
    b.host_os = options.host_os;
    // Unix hosts keep UTF-8; the others add the 16-bit form to an 8-bit name of ASCII and '?'.
    uint16_t name_flags = 0;
    bool ascii = std::all_of(e.name.begin(), e.name.end(), [](char c) { return uint8_t(c) < 0x80; });
    if (!ascii && options.host_os != kHostUnix) {
      std::u16string wide = utf16_from_utf8(e.name);
      std::string name8;
      // For example, 'é' becomes '?' in the 8-bit name while the wide form keeps it.
      for (char16_t c : wide) name8 += c < 0x80 ? char(c) : '?';
      b.name = unicode_name_field(name8, wide);
      name_flags = kFileUnicodeName;
    }
    if (e.folder) {
      b.flags = kFileDirectory;
      b.attr = options.host_os == kHostUnix ? 0x41ED : 0x10;
      b.unp_ver = 20;
      b.method = kMethodStore;
    } else {
      b.attr = options.host_os == kHostUnix ? 0x81A4 : 0x20;
      b.unp_size = uint32_t(e.data.size());
      b.file_crc = crc32(e.data.data(), e.data.size());
      if (e.store && !options.solid) {
        b.unp_ver = 20;
        b.method = kMethodStore;
        b.packed = e.data;
      } else if (options.rar15) {
        b.unp_ver = 15;  // a 64 KB dictionary: no dictionary bits
        b.packed = pack15(e.data.data(), e.data.size());
      } else if (options.rar20) {
        b.unp_ver = 20;
        b.flags = dictionary_flags(options.encoder20.window);
        b.packed = pack20(e.data.data(), e.data.size(), options.encoder20);
      } else {
        bool solid = options.solid && packed_before;
        b.flags = uint16_t(dictionary_flags(options.encoder.window) | (solid ? kFileSolid : 0));
        b.packed = encoder.pack(e.data.data(), e.data.size(), solid);
        packed_before = true;
      }
    }
    b.flags |= name_flags;
    std::vector<uint8_t> block = file_block(b);
    out.insert(out.end(), block.begin(), block.end());
  }
  std::vector<uint8_t> end = end_block();
  out.insert(out.end(), end.begin(), end.end());
  if (stats) *stats = encoder.stats();
  return out;
}

}  // namespace rarpack
