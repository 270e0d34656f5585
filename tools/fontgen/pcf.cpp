/*
 * Reads a PCF font file into a PcfFont. read_pcf loads the whole file, decompressing it if needed,
 * and reads the table of contents into a map from table type to offset. It then reads each table
 * it needs through a Cursor placed at that table's offset, in this order: accelerators for the
 * line's ascent and descent, metrics, bitmaps cut by those metrics, and encodings that give each
 * glyph its character code. Each Cursor keeps references to the file's bytes and path, so both
 * must outlive it.
 */
#include "pcf.h"

#include <zlib.h>

#include <stdexcept>

namespace fontgen {

namespace {

enum TableType : uint32_t {
  kAccelerators = 1 << 1,
  kMetrics = 1 << 2,
  kBitmaps = 1 << 3,
  kBdfEncodings = 1 << 5,
  kBdfAccelerators = 1 << 8,
};

// Bit of a metrics table's format word: set, each glyph's metrics are five bytes; clear, six
// 16-bit fields.
const uint32_t kCompressedMetrics = 0x100;

// gzread hands back plain bytes unchanged for an uncompressed file, so one path reads both kinds;
// a negative count means decompression failed.
std::vector<uint8_t> read_whole(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");  // also reads files that are not compressed
  if (!f) throw std::runtime_error(path + ": cannot open");
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  int n;
  while ((n = gzread(f, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  bool failed = n < 0;
  gzclose(f);
  if (failed) throw std::runtime_error(path + ": cannot decompress");
  return data;
}

// A table's bytes, read in the byte order its format word names.
class Cursor {
 public:
  Cursor(const std::vector<uint8_t>& data, size_t at, const std::string& path) : data_(data), at_(at), path_(path) {
    format_ = fixed_u32();  // the format word itself is always least significant byte first
  }
  uint32_t format() const { return format_; }
  // Bit 2 of the format word selects most significant byte first for every later multi-byte field
  // of the table.
  bool msb_bytes() const { return format_ & 4; }

  uint32_t u32() { return msb_bytes() ? be(4) : le(4); }
  int32_t i32() { return int32_t(u32()); }
  int16_t i16() { return int16_t(msb_bytes() ? be(2) : le(2)); }
  // A single byte has no byte order, so le(1) serves both orders.
  uint8_t u8() { return uint8_t(le(1)); }
  const uint8_t* bytes(size_t n) {
    need(n);
    const uint8_t* p = data_.data() + at_;
    at_ += n;
    return p;
  }

 private:
  uint32_t fixed_u32() { return le(4); }
  // Written as a subtraction so that a position past the end or a huge n cannot overflow the sum
  // and pass.
  void need(size_t n) const {
    if (at_ > data_.size() || data_.size() - at_ < n) throw std::runtime_error(path_ + ": truncated table");
  }
  uint32_t le(int n) {
    need(size_t(n));
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | data_[at_ + size_t(i)];
    at_ += size_t(n);
    return v;
  }
  uint32_t be(int n) {
    need(size_t(n));
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | data_[at_ + size_t(i)];
    at_ += size_t(n);
    return v;
  }

  const std::vector<uint8_t>& data_;
  size_t at_;
  const std::string& path_;
  uint32_t format_ = 0;
};

struct Metrics {
  int left, right, advance, ascent, descent;
};

// The Cursor is taken by value and starts just past the format word, so the count is the first
// field read.
std::vector<Metrics> read_metrics(Cursor c) {
  std::vector<Metrics> out;
  if (c.format() & kCompressedMetrics) {
    int count = c.i16();
    for (int i = 0; i < count; ++i) {
      Metrics m;
      // Each compressed field is a byte biased by 0x80: 0x85 reads as 5, 0x7B as -5.
      m.left = c.u8() - 0x80;
      m.right = c.u8() - 0x80;
      m.advance = c.u8() - 0x80;
      m.ascent = c.u8() - 0x80;
      m.descent = c.u8() - 0x80;
      out.push_back(m);
    }
  } else {
    int count = c.i32();
    for (int i = 0; i < count; ++i) {
      Metrics m;
      m.left = c.i16();
      m.right = c.i16();
      m.advance = c.i16();
      m.ascent = c.i16();
      m.descent = c.i16();
      c.i16();  // attributes
      out.push_back(m);
    }
  }
  return out;
}

// Ink rows of every glyph, leftmost pixel first.
std::vector<std::vector<std::vector<bool>>> read_bitmaps(Cursor c, const std::vector<Metrics>& metrics,
                                                         const std::string& path) {
  uint32_t format = c.format();
  int count = c.i32();
  if (count != int(metrics.size())) throw std::runtime_error(path + ": bitmap and metrics counts differ");
  std::vector<uint32_t> offsets(static_cast<size_t>(count));
  for (auto& o : offsets) o = c.u32();
  uint32_t sizes[4];
  for (auto& s : sizes) s = c.u32();
  // The low two bits of the format word give the row padding as a power of two: 2 means each row
  // is padded to 4 bytes.
  int pad_index = format & 3;
  size_t pad = size_t(1) << pad_index;
  // Bits 4 and 5 give the scan unit in bytes, also a power of two.
  size_t unit = size_t(1) << ((format >> 4) & 3);
  bool msb_bits = format & 8;
  // Within a scan unit the bytes run in bit order; swap them where the byte order differs.
  bool swap_units = msb_bits != c.msb_bytes() && unit > 1;
  // The table stores the bitmap size for each of the four paddings; only the one matching this
  // file's padding is used.
  size_t total = sizes[pad_index];
  const uint8_t* data = c.bytes(total);

  std::vector<std::vector<std::vector<bool>>> out(static_cast<size_t>(count));
  for (int g = 0; g < count; ++g) {
    const Metrics& m = metrics[size_t(g)];
    int width = m.right - m.left, rows = m.ascent + m.descent;
    // A glyph with no ink keeps an empty row list.
    if (width <= 0 || rows <= 0) continue;
    size_t row_bytes = (size_t(width) + 7) / 8;
    // Rounds up to the padding: width 10 needs 2 bytes, padded to 4 with pad 4.
    row_bytes = (row_bytes + pad - 1) / pad * pad;
    if (offsets[size_t(g)] + row_bytes * size_t(rows) > total) throw std::runtime_error(path + ": glyph past the bitmaps");
    for (int r = 0; r < rows; ++r) {
      const uint8_t* row = data + offsets[size_t(g)] + row_bytes * size_t(r);
      std::vector<bool> ink(static_cast<size_t>(width));
      for (int x = 0; x < width; ++x) {
        size_t byte = size_t(x) / 8;
        // Reverses a byte's place within its scan unit: with unit 4, byte 1 becomes byte 2 and
        // byte 5 becomes byte 6.
        if (swap_units) byte = byte / unit * unit + (unit - 1 - byte % unit);
        int bit = msb_bits ? 7 - x % 8 : x % 8;
        ink[size_t(x)] = (row[byte] >> bit) & 1;
      }
      out[size_t(g)].push_back(std::move(ink));
    }
  }
  return out;
}

}  // namespace

PcfFont read_pcf(const std::string& path) {
  std::vector<uint8_t> data = read_whole(path);
  if (data.size() < 8 || data[0] != 1 || data[1] != 'f' || data[2] != 'c' || data[3] != 'p')
    throw std::runtime_error(path + ": not a PCF font");
  // The header and table of contents are always least significant byte first, whatever the tables'
  // own format words say.
  auto le32 = [&](size_t at) {
    if (at + 4 > data.size()) throw std::runtime_error(path + ": truncated table of contents");
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 | uint32_t(data[at + 3]) << 24;
  };
  std::map<uint32_t, size_t> tables;  // type -> offset
  // The count is at byte 4 and each 16-byte entry follows from byte 8, its type at +0 and its
  // offset at +12; a repeated type keeps the last offset.
  uint32_t count = le32(4);
  for (uint32_t i = 0; i < count; ++i) tables[le32(8 + 16 * size_t(i))] = le32(8 + 16 * size_t(i) + 12);
  for (uint32_t need : {kMetrics, kBitmaps, kBdfEncodings})
    if (!tables.count(need)) throw std::runtime_error(path + ": a table is missing");
  // The BDF accelerators table is preferred when both are present.
  size_t accel_at;
  if (tables.count(kBdfAccelerators))
    accel_at = tables[kBdfAccelerators];
  else if (tables.count(kAccelerators))
    accel_at = tables[kAccelerators];
  else
    throw std::runtime_error(path + ": no accelerators table");

  PcfFont font;
  Cursor accel(data, accel_at, path);
  // Skips the eight flag bytes and the four bytes of the first accelerator field, so the next two
  // fields are the font's ascent and descent.
  accel.bytes(8);  // flags
  font.ascent = accel.i32();
  font.descent = accel.i32();

  std::vector<Metrics> metrics = read_metrics(Cursor(data, tables[kMetrics], path));
  auto bitmaps = read_bitmaps(Cursor(data, tables[kBitmaps], path), metrics, path);

  Cursor enc(data, tables[kBdfEncodings], path);
  // The encodings table holds the byte ranges, second byte first, then the default character, then
  // one glyph index per code in row order.
  int min2 = enc.i16(), max2 = enc.i16(), min1 = enc.i16(), max1 = enc.i16();
  font.default_char = uint16_t(enc.i16());
  for (int b1 = min1; b1 <= max1; ++b1)
    for (int b2 = min2; b2 <= max2; ++b2) {
      auto index = uint16_t(enc.i16());
      // An index of 0xFFFF marks a code with no glyph.
      if (index == 0xFFFF) continue;
      if (index >= metrics.size()) throw std::runtime_error(path + ": encoding past the glyphs");
      const Metrics& m = metrics[index];
      PcfGlyph g{m.left, m.right, m.advance, m.ascent, m.descent, bitmaps[index]};
      // The code joins the two bytes: b1 0 and b2 0x41 give 0x41, b1 1 and b2 0x02 give 0x102.
      font.glyphs[uint32_t(b1 << 8 | b2)] = std::move(g);
    }
  return font;
}

}  // namespace fontgen
