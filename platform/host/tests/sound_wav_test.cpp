// Which WAV files the phone's player takes, and their lengths; checked against Python's wave.
#include <filesystem>
#include <fstream>

#include <firmware/constants.h>

#include "phone_fixture.h"
#include "sound/wav.h"
#include "svc.h"
#include "text/wide.h"
#include "wav_files.h"

namespace {

using wavtest::chunk;
using wavtest::wav_file;

// Format tag and bits of a file's header, read by hand (for a file Python cannot read).
std::pair<int, int> header_tag_and_bits(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[36] = {};
  in.read(head, sizeof head);
  return {uint8_t(head[20]) | uint8_t(head[21]) << 8, uint8_t(head[34])};
}

class SoundWav : public phonetest::PhoneTest {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    put_file("0:\\" + name, bytes);
    return host_path("0:\\" + name);
  }
};

TEST_F(SoundWav, FormatsAndLengthsOfMadeFiles) {
  std::string tone = std::string(8000, '\x80');  // 1 s of 8-bit mono at 8000 Hz
  std::string pcm24 = wav_file(1, 8000, 16, tone);
  pcm24[34] = 24;  // bits
  std::string extensible = wav_file(1, 8000, 16, tone);
  extensible[20] = char(0xFE), extensible[21] = char(0xFF);
  std::string truncated = wav_file(1, 8000, 8, tone);
  truncated.resize(truncated.size() - 1);
  std::string wrong_byte_rate = wav_file(1, 8000, 8, tone);
  wrong_byte_rate[28] = 0x41;  // byte rate 8001
  std::string data_first = "RIFF" + std::string("\0\0\0\0", 4) + "WAVE" + chunk("data", tone);
  struct Case {
    const char* what;
    std::string bytes;
    int ms;  // -1: cannot be played
  } cases[] = {
      {"8-bit mono", wav_file(1, 8000, 8, tone), 1000},
      {"16-bit stereo, 44100 Hz, a part frame", wav_file(2, 44100, 16, std::string(44100 * 4 / 10 + 3, '\0')), 100},
      {"a chunk of odd size before the data", wav_file(1, 8000, 8, tone, chunk("LIST", "abc")), 1000},
      {"length truncated", wav_file(1, 8000, 8, std::string(7999, '\0')), 999},
      {"no data", wav_file(2, 11025, 16, ""), 0},
      {"24 bits", pcm24, -1},
      {"WAVE_FORMAT_EXTENSIBLE", extensible, -1},
      {"three channels", wav_file(3, 8000, 8, tone), -1},
      {"any rate: 3 MHz", wav_file(1, 3000000, 16, std::string(600000, '\0')), 100},
      {"rate 0", wav_file(1, 0, 8, tone), -1},
      {"a byte rate that disagrees", wrong_byte_rate, -1},
      {"data past the end of the file", truncated, -1},
      {"data before fmt", data_first, -1},
      {"not RIFF", "RIFX" + wav_file(1, 8000, 8, tone).substr(4), -1},
      {"empty", "", -1},
  };
  for (const Case& c : cases) {
    auto format = sim::read_wav_format(write("t.wav", c.bytes));
    EXPECT_EQ(format ? int(format->length_ms()) : -1, c.ms) << c.what;
  }
  auto stereo = sim::read_wav_format(write("t.wav", cases[1].bytes));
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->channels, 2);
  EXPECT_EQ(stereo->bits, 16);
  EXPECT_EQ(stereo->frames(), 4410u);
  EXPECT_EQ(stereo->data_offset, 44u);
  EXPECT_FALSE(sim::read_wav_format(host_path("0:\\missing.wav")));
}

// SoundPlayLength against Python's frames / rate for every file of the corpus and of the built-in
// drives; the files it refuses are the 24-bit ones (the EXTENSIBLE one by its header: Python 3.11
// cannot read it).
TEST_F(SoundWav, SoundPlayLengthAgreesWithPythonOnTheCorpusAndTheDrives) {
  boot();
  std::vector<std::string> files;
  for (const char* folder : {CORPUS_WAV, BUILTIN_DRIVES})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.path().extension() == ".wav") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 7u + 37 + 4);  // both folders were found: corpus, clock words, tunes
  auto python = wavtest::python_wave_info(files);
  for (size_t i = 0; i < files.size(); ++i) {
    std::string name = std::filesystem::path(files[i]).filename().string();
    std::filesystem::copy_file(files[i], host_path("0:\\") + "/x.wav", std::filesystem::copy_options::overwrite_existing);
    uint16_t body[64];
    SOUND_LENGTH req{};
    req.kind = SOUND_LENGTH_KIND;
    svc_CreateLocalWS(&req.path, body, 63);
    sim::ws_assign(&req.path, u"0:\\x.wav");
    req.ms = 12345;
    svc_SoundPlayLength(&req);
    if (python[i].refused) {
      EXPECT_EQ(header_tag_and_bits(files[i]), std::make_pair(0xFFFE, 24)) << name;
      EXPECT_EQ(req.ms, 0u) << name;
    } else if (python[i].width == 3) {
      EXPECT_EQ(req.ms, 0u) << name;
    } else {
      EXPECT_EQ(req.ms, uint32_t(python[i].frames * 1000 / python[i].rate)) << name;
    }
  }
}

}  // namespace
