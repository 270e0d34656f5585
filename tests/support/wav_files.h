// WAV files for tests: made from samples, and read by Python's wave module as an outside check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavtest {

// A RIFF/WAVE file: a PCM "fmt " chunk of these values, then `extra` (whole chunks, placed
// between "fmt " and "data"), then the data.
std::string wav_file(int channels, uint32_t rate, int bits, const std::string& data, const std::string& extra = "");
// A chunk: id, size, body and the pad byte of an odd size.
std::string chunk(const std::string& id, const std::string& body);
// `seconds` of a 16-bit sine of `hz` (amplitude a quarter of full scale), one channel.
std::string tone16(uint32_t rate, double seconds, double hz);

struct WaveInfo {
  bool refused = false;
  int channels = 0, width = 0, rate = 0;
  long frames = 0;
};
// What Python's wave module makes of each file, in order.
std::vector<WaveInfo> python_wave_info(const std::vector<std::string>& host_paths);
// The first frame of `out` from which all frames of `in` follow exactly, or -1 (Python's reading).
long python_find_frames(const std::string& out, const std::string& in);

}  // namespace wavtest
