// Makes 7z archives for tests and benchmarks, with every part of the layout under control:
// property bytes, coders, solid folders, padded packed streams, plain or LZMA-encoded headers.
// The data streams are raw LZMA (lc 3, lp 0, pb 2, no end marker) packed with liblzma.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sevenzip {

struct Folder {
  std::vector<std::string> files;  // unpacked contents; more than one makes a solid folder
  std::string props = std::string("\x5D\x00\x00\x80\x00", 5);  // written as the coder's properties
  std::string coder = std::string("\x03\x01\x01", 3);          // LZMA
  bool bcj = false;       // a second coder (x86 filter) before LZMA
  size_t packed_to = 0;   // zeros appended to the packed stream up to this size
};

struct Archive {
  std::vector<Folder> folders;
  bool encoded_header = false;
};

// Raw LZMA of data, without an end marker.
std::string lzma_pack(const std::string& data);
// The archive's bytes.
std::string write(const Archive& archive);
// The packed stream of folder i as written (for raw decoding beside the reader).
struct Layout {
  std::vector<size_t> offsets, packed_sizes;
};
Layout layout(const Archive& archive);

}  // namespace sevenzip
