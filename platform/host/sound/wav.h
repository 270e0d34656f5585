// WAV files as the phone's player takes them.
//
// A file is a RIFF/WAVE container whose chunks are walked by their sizes (an odd size is followed
// by one pad byte). It can be played when its "fmt " chunk says PCM (tag 1) with 8 bits
// (unsigned) or 16 bits (signed, little endian), one or two channels, any rate above 0, with a
// block size and byte rate that agree with those, and its "data" chunk lies wholly inside the
// file. Anything else (24 bits, WAVE_FORMAT_EXTENSIBLE, compressed, damaged, missing) cannot.
// The length in milliseconds is data bytes × 1000 / byte rate, truncated (and held to 32 bits); a
// trailing part frame of the data is not played.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace sim {

struct WavFormat {
  int channels = 0;       // 1 or 2
  int bits = 0;           // 8 or 16
  uint32_t rate = 0;      // frames a second
  uint32_t data_offset = 0;
  uint32_t data_bytes = 0;

  uint32_t frame_bytes() const { return uint32_t(channels) * uint32_t(bits / 8); }
  uint32_t byte_rate() const { return rate * frame_bytes(); }
  uint32_t frames() const { return data_bytes / frame_bytes(); }
  uint32_t length_ms() const {
    uint64_t ms = uint64_t(data_bytes) * 1000 / byte_rate();
    return ms > UINT32_MAX ? UINT32_MAX : uint32_t(ms);
  }
};

// Nothing when the file cannot be played.
std::optional<WavFormat> read_wav_format(std::FILE* file);
std::optional<WavFormat> read_wav_format(const std::string& host_path);

}  // namespace sim
