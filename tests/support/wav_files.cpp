/*
 * Builds RIFF/WAVE files byte by byte for tests, and asks an outside Python script (WAVE_ORACLE,
 * run through a pipe) how Python's wave module reads them. wav_file wraps a PCM format chunk, the
 * caller's extra chunks and the data, each made by chunk, which adds the pad byte; tone16 supplies
 * 16-bit samples for the data. The script answers one line per file for info, or a single frame
 * number for find.
 */
#include "wav_files.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace wavtest {

namespace {

// Little-endian: byte i is value >> 8*i cut to a char, so le(0x1234, 2) gives 0x34 then 0x12.
std::string le(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i));
  return out;
}

std::string run(const std::string& command) {
  // pclose runs when the pointer goes; output is read to its end and the command's exit status is
  // not looked at.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string text;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe.get())) > 0;) text.append(buf, n);
  return text;
}

std::string oracle() { return std::string("/usr/bin/python3 ") + WAVE_ORACLE; }

}  // namespace

std::string chunk(const std::string& id, const std::string& body) {
  // The size field leaves out the pad byte: a 3-byte body gives the id, 03 00 00 00, the body,
  // then one zero.
  return id + le(uint32_t(body.size()), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string wav_file(int channels, uint32_t rate, int bits, const std::string& data, const std::string& extra) {
  // Bytes per frame: 2 channels of 16 bits give 4, so 44100 Hz gives a byte rate of 176400; the
  // leading 1 is the PCM format tag.
  uint32_t block = uint32_t(channels * bits / 8);
  std::string fmt = le(1, 2) + le(uint32_t(channels), 2) + le(rate, 4) + le(rate * block, 4) + le(block, 2) +
                    le(uint32_t(bits), 2);
  std::string body = "WAVE" + chunk("fmt ", fmt) + extra + chunk("data", data);
  // The RIFF size counts everything after the size field, "WAVE" included.
  return "RIFF" + le(uint32_t(body.size()), 4) + body;
}

std::string tone16(uint32_t rate, double seconds, double hz) {
  std::string out;
  // The sample count is rounded: 8000 Hz for 0.5 s gives 4000 samples.
  long n = std::lround(rate * seconds);
  for (long i = 0; i < n; ++i) {
    // 8192 is a quarter of 32768, the scale of a signed 16-bit sample.
    auto v = int16_t(std::lround(8192 * std::sin(2 * M_PI * hz * double(i) / rate)));
    out += le(uint16_t(v), 2);
  }
  return out;
}

std::vector<WaveInfo> python_wave_info(const std::vector<std::string>& host_paths) {
  std::string command = oracle() + " info";
  for (const auto& p : host_paths) command += " '" + p + "'";
  std::istringstream lines(run(command));
  std::vector<WaveInfo> out;
  // Lines pair with paths in order; each must begin with its path and a space, otherwise reading
  // stops and the count check below throws.
  for (std::string line; out.size() < host_paths.size() && std::getline(lines, line);) {
    const std::string& path = host_paths[out.size()];
    if (line.compare(0, path.size() + 1, path + " ") != 0) break;
    std::istringstream fields(line.substr(path.size() + 1));
    std::string first;
    fields >> first;
    WaveInfo info;
    // A refused file keeps the other fields at zero; otherwise the first word is the channel
    // count, followed by width, rate and frames.
    if (first == "refused") {
      info.refused = true;
    } else {
      info.channels = std::stoi(first);
      fields >> info.width >> info.rate >> info.frames;
    }
    out.push_back(info);
  }
  if (out.size() != host_paths.size()) throw std::runtime_error("no answer for every file: " + command);
  return out;
}

long python_find_frames(const std::string& out, const std::string& in) {
  // The script's whole output goes through stol, so -1 comes through as is and output that is not
  // a number throws.
  return std::stol(run(oracle() + " find '" + out + "' '" + in + "'"));
}

}  // namespace wavtest
