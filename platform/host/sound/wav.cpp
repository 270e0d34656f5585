/*
 * Decides whether a host file is a playable WAV and where its samples lie. read_wav_format walks
 * the RIFF chunks from offset 12 by their declared sizes, reading each header with read_at. The
 * "fmt " chunk is checked by pcm_format and must come before "data". The first "data" chunk ends
 * the walk and returns the format with data_offset and data_bytes filled in. The path overload
 * only opens the file, which the unique_ptr closes on every return.
 */
#include "sound/wav.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>

namespace sim {

namespace {

constexpr uint16_t kFormatPcm = 1;

// The last byte is widened to uint32_t before the shift by 24, so a byte of 0x80 or more does not
// land in an int's sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool read_at(std::FILE* file, uint64_t offset, void* buf, size_t len) {
  return fseeko(file, off_t(offset), SEEK_SET) == 0 && std::fread(buf, 1, len, file) == len;
}

// The "fmt " chunk's first 16 bytes, checked.
std::optional<WavFormat> pcm_format(const uint8_t* fmt) {
  WavFormat f;
  uint16_t tag = le16(fmt);
  f.channels = le16(fmt + 2);
  f.rate = le32(fmt + 4);
  uint32_t byte_rate = le32(fmt + 8);
  uint16_t block = le16(fmt + 12);
  f.bits = le16(fmt + 14);
  if (tag != kFormatPcm || (f.channels != 1 && f.channels != 2) || (f.bits != 8 && f.bits != 16))
    return std::nullopt;
  // Block size and byte rate must agree with the other fields: 44100 Hz, 2 channels, 16 bits gives
  // a block of 4 and a byte rate of 176400. The product is taken in 64 bits so a huge rate cannot
  // wrap.
  if (f.rate == 0 || block != f.frame_bytes() || uint64_t(byte_rate) != uint64_t(f.rate) * f.frame_bytes())
    return std::nullopt;
  return f;
}

}  // namespace

std::optional<WavFormat> read_wav_format(std::FILE* file) {
  struct stat st{};
  // Only a regular file is walked, so st_size is the bound that every chunk is checked against.
  if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  uint64_t size = uint64_t(st.st_size);
  uint8_t head[12];
  if (size < 12 || !read_at(file, 0, head, sizeof head)) return std::nullopt;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return std::nullopt;
  std::optional<WavFormat> format;
  for (uint64_t at = 12; at + 8 <= size;) {
    uint8_t chunk[8];
    if (!read_at(file, at, chunk, sizeof chunk)) return std::nullopt;
    uint32_t length = le32(chunk + 4);
    uint64_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      // A second "fmt " chunk, or one shorter than the 16 bytes read, makes the whole file
      // unplayable.
      if (format || length < sizeof fmt || !read_at(file, body, fmt, sizeof fmt)) return std::nullopt;
      format = pcm_format(fmt);
      if (!format) return std::nullopt;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Both ends must fit in 32 bits because data_offset and data_bytes are uint32_t.
      if (!format || body + length > size || body + length > UINT32_MAX) return std::nullopt;
      format->data_offset = uint32_t(body);
      format->data_bytes = length;
      return format;
    }
    // An odd length skips one pad byte: a chunk at 12 with length 17 puts the next header at 12 +
    // 8 + 17 + 1 = 38. The walk always moves forward by at least 8.
    at = body + length + (length & 1);
  }
  return std::nullopt;
}

std::optional<WavFormat> read_wav_format(const std::string& host_path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(host_path.c_str(), "rb"), std::fclose);
  if (!file) return std::nullopt;
  return read_wav_format(file.get());
}

}  // namespace sim
