/*
 * Builds 7z archive images in memory for the reader tests. write packs each Folder's joined files
 * as raw LZMA1 with liblzma and places the streams one after another behind the 32-byte start
 * header. It then adds a header that describes the pack sizes, the coders of each folder, the
 * unpack sizes, substreams when a folder holds several files, and file names. With encoded_header,
 * that header is packed as one more stream behind the others and replaced by a short record that
 * points to it. layout repeats write's placement, so tests can find and patch one stream's bytes.
 */
#include "sevenzip_writer.h"

#include <lzma.h>

#include <stdexcept>

namespace sevenzip {

namespace {

const size_t kSignatureSize = 32;

// 7z variable-length number: each leading 1-bit of the first byte adds one following byte, the
// first byte's remaining bits hold the top of the value, and the rest follow low byte first; 300
// (0x12C) becomes 0x81 0x2C. Values from 2^28 up take 0xF0 and four bytes, so only 32 bits are
// kept.
void put_number(std::string& out, uint64_t v) {
  if (v < 0x80) {
    out += char(v);
  } else if (v < 0x4000) {
    out += char(0x80 | v >> 8);
    out += char(v);
  } else if (v < 0x200000) {
    out += char(0xC0 | v >> 16);
    out += char(v);
    out += char(v >> 8);
  } else if (v < 0x10000000) {
    out += char(0xE0 | v >> 24);
    for (int i = 0; i < 3; ++i) out += char(v >> (8 * i));
  } else {
    out += char(0xF0);
    for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
  }
}

void put_le(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
}

std::string joined(const Folder& f) {
  std::string all;
  for (const auto& file : f.files) all += file;
  return all;
}

// packed_to pads the stream with zeros to a fixed size, so tests can predict offsets; a stream
// that is already longer throws.
std::string packed(const Folder& f) {
  std::string data = lzma_pack(joined(f));
  if (f.packed_to) {
    if (data.size() > f.packed_to) throw std::runtime_error("stream does not fit its packed size");
    data.resize(f.packed_to, '\0');
  }
  return data;
}

void put_folder(std::string& out, const Folder& f) {
  // A BCJ folder has two coders; 0x04 is the flag byte for a four-byte id with no properties.
  if (f.bcj) {
    put_number(out, 2);
    out += char(0x04);
    out += "\x03\x03\x01\x03";  // x86 filter, no properties
  } else {
    put_number(out, 1);
  }
  // The low bits give the coder id's length, and 0x20 marks that a property size and properties
  // follow.
  out += char(0x20 | f.coder.size());
  out += f.coder;
  put_number(out, f.props.size());
  out += f.props;
  if (f.bcj) {
    // Only a BCJ folder has a bind pair; a single-coder folder needs none.
    put_number(out, 1);  // bind pair: filter input 0 from LZMA output 1
    put_number(out, 0);
  }
}

// Streams information for folders whose packed streams start at packpos.
std::string streams_info(const std::vector<Folder>& folders, const std::vector<std::string>& packs, size_t packpos) {
  std::string out;
  // Pack info: the packed streams' start, their count, then record 0x09 with each size.
  out += char(0x06);
  put_number(out, packpos);
  put_number(out, packs.size());
  out += char(0x09);
  for (const auto& p : packs) put_number(out, p.size());
  out += char(0x00);
  out += char(0x07);
  out += char(0x0B);
  put_number(out, folders.size());
  // The zero after the folder count says the folders follow inline.
  out += char(0x00);
  for (const auto& f : folders) put_folder(out, f);
  out += char(0x0C);
  for (const auto& f : folders) {
    // A BCJ folder has two coder outputs and needs an unpack size for each; both equal the joined
    // size.
    if (f.bcj) put_number(out, joined(f).size());
    put_number(out, joined(f).size());
  }
  out += char(0x00);
  bool solid = false;
  // The substreams record is written only when some folder holds other than one file, with the
  // sizes of all but each folder's last file.
  for (const auto& f : folders) solid = solid || f.files.size() != 1;
  if (solid) {
    out += char(0x08);
    out += char(0x0D);
    for (const auto& f : folders) put_number(out, f.files.size());
    out += char(0x09);
    for (const auto& f : folders)
      for (size_t i = 0; i + 1 < f.files.size(); ++i) put_number(out, f.files[i].size());
    out += char(0x00);
  }
  out += char(0x00);
  return out;
}

std::string files_info(size_t count) {
  std::string names;
  // Names are UTF-16LE ("0", "1", ...), each ended by two zero bytes.
  names += char(0x00);  // not external
  for (size_t i = 0; i < count; ++i) {
    std::string name = std::to_string(i);
    for (char c : name) names += {c, '\0'};
    names += {'\0', '\0'};
  }
  std::string out;
  out += char(0x05);
  put_number(out, count);
  out += char(0x11);
  put_number(out, names.size());
  out += names;
  out += char(0x00);
  return out;
}

}  // namespace

std::string lzma_pack(const std::string& data) {
  lzma_options_lzma options{};
  // With lc 3, lp 0 and pb 2 the first property byte is (pb*5+lp)*9+lc = 93 = 0x5D, the value the
  // reader requires. The raw encoder writes no header, and the output buffer is sized at the input
  // plus half plus 1024 bytes.
  lzma_lzma_preset(&options, 6);
  options.lc = 3;
  options.lp = 0;
  options.pb = 2;
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  std::string out(data.size() + data.size() / 2 + 1024, '\0');
  size_t pos = 0;
  if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t*>(data.data()), data.size(),
                             reinterpret_cast<uint8_t*>(out.data()), &pos, out.size()) != LZMA_OK)
    throw std::runtime_error("lzma encoding failed");
  out.resize(pos);
  return out;
}

Layout layout(const Archive& archive) {
  Layout l;
  size_t pos = kSignatureSize;
  for (const auto& f : archive.folders) {
    size_t size = packed(f).size();
    l.offsets.push_back(pos);
    l.packed_sizes.push_back(size);
    pos += size;
  }
  return l;
}

std::string write(const Archive& archive) {
  std::vector<std::string> packs;
  std::string body;
  size_t files = 0;
  for (const auto& f : archive.folders) {
    packs.push_back(packed(f));
    body += packs.back();
    files += f.files.size();
  }
  std::string header;
  header += char(0x01);
  header += char(0x04);
  // Packed data positions count from the end of the 32-byte start header, so the first stream is
  // at 0.
  header += streams_info(archive.folders, packs, 0);
  header += files_info(files);
  header += char(0x00);

  if (archive.encoded_header) {
    Folder plain_header;
    plain_header.files = {header};
    // Property bytes 5D, then a dictionary size of 0x1000 stored low byte first.
    plain_header.props = std::string("\x5D\x00\x10\x00\x00", 5);
    std::string pack = packed(plain_header);
    // The header stream sits behind all data streams, so its packpos is the body's length.
    size_t packpos = body.size();
    body += pack;
    header = char(0x17) + streams_info({plain_header}, {pack}, packpos);
  }

  std::string start;
  // Start header: next-header offset (the body's length, since the header follows it), its size
  // and its CRC32.
  put_le(start, body.size(), 8);
  put_le(start, header.size(), 8);
  put_le(start, lzma_crc32(reinterpret_cast<const uint8_t*>(header.data()), header.size(), 0), 4);
  // Signature and version, then the CRC32 of the 20-byte start header.
  std::string out = std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8);
  put_le(out, lzma_crc32(reinterpret_cast<const uint8_t*>(start.data()), start.size(), 0), 4);
  out += start + body + header;
  return out;
}

}  // namespace sevenzip
