// Reads an X11 bitmap font in the PCF format (as shipped, gzip-compressed or not).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fontgen {

struct PcfGlyph {
  int left = 0;     // left side bearing: first ink column relative to the pen
  int right = 0;    // right side bearing: one past the last ink column
  int advance = 0;  // pen movement
  int ascent = 0;   // ink rows above the baseline
  int descent = 0;  // ink rows below the baseline
  // One row per ink line (ascent + descent rows), (right - left) pixels each, leftmost first.
  std::vector<std::vector<bool>> ink;
};

struct PcfFont {
  int ascent = 0;   // the font's line: ascent + descent
  int descent = 0;
  std::map<uint32_t, PcfGlyph> glyphs;  // by character code
  uint32_t default_char = 0;            // drawn for codes the font lacks
};

// Throws std::runtime_error naming the file on any read or format error.
PcfFont read_pcf(const std::string& path);

}  // namespace fontgen
