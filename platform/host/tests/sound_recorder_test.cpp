// What the phone played, as one WAV file: placement on the clock, conversion, volume, mixing,
// pauses and the cut of long silences; read back by hand and by Python's wave.
#include <fstream>
#include <iterator>

#include "effects/effects.h"
#include "log.h"
#include "phone_fixture.h"
#include "sound/sound.h"
#include "timers/timers.h"
#include "wav_files.h"

namespace {

constexpr uint64_t kSilence = sim::AudioRecorder::kLongestSilence;

class SoundRecorder : public phonetest::PhoneTest {
 protected:
  sim::Timers timers{0};
  sim::Log log;
  sim::Effects effects{log};
  std::unique_ptr<sim::Sound> sound = std::make_unique<sim::Sound>(timers, effects, log, [](int, int, int) {});
  std::string out = host_path("0:\\out.wav");

  void SetUp() override { ASSERT_TRUE(sound->record_to(out)); }

  std::string file(const std::string& name, const std::string& bytes) {
    put_file("0:\\" + name, bytes);
    return host_path("0:\\" + name);
  }
  int play(const std::string& name, const std::string& bytes, int volume = 6) {
    return sound->play(name, file(name, bytes), volume, MMI_CEPID, 359);
  }
  void wait(uint64_t ticks) {
    uint64_t target = timers.now() + ticks;
    for (auto due = timers.next_due(); due && *due <= target; due = timers.next_due()) {
      timers.advance_to(*due);
      while (auto fired = timers.take_due()) fired->host();
    }
    timers.advance_to(target);
  }
  // Ends the recording and reads its samples.
  std::vector<int16_t> finish() {
    sound.reset();
    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) samples.push_back(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return samples;
  }
  static uint64_t sample_of(uint64_t tick) { return tick * 22050 / 216; }
  static std::string repeat(const std::string& frame, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += frame;
    return s;
  }
};

// A played 16-bit mono 22050 Hz file at full volume comes out sample for sample, at the sample
// of its start tick, and Python reads the result as 16-bit mono at 22050 Hz.
TEST_F(SoundRecorder, AFileOfTheOutputFormatComesOutUnchanged) {
  std::string tone = wavtest::tone16(22050, 0.5, 440);
  wait(100);
  play("tone.wav", wavtest::wav_file(1, 22050, 16, tone));
  wait(300);
  std::vector<int16_t> samples = finish();
  uint64_t start = sample_of(100), end = start + tone.size() / 2;
  uint64_t tail = std::min(sample_of(400) - end, kSilence);
  auto info = wavtest::python_wave_info({out});
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].channels, 1);
  EXPECT_EQ(info[0].width, 2);
  EXPECT_EQ(info[0].rate, 22050);
  EXPECT_EQ(uint64_t(info[0].frames), end + tail);
  EXPECT_EQ(wavtest::python_find_frames(out, host_path("0:\\tone.wav")), long(start));
  EXPECT_EQ(samples.size(), end + tail);
}

TEST_F(SoundRecorder, ConvertsRateChannelsAndBitsAndScalesByVolume) {
  struct Case {
    const char* what;
    std::string wav;
    int volume;         // options level 0..6
    int set_level;      // SoundSetVolume level, or -1
    int16_t expected;   // every sample heard
    uint64_t count;     // samples heard
  } cases[] = {
      {"8-bit mono at 11025 Hz, half volume", wavtest::wav_file(1, 11025, 8, repeat("\xC0", 1102)), 3, -1, 8192, 2204},
      {"8-bit stereo, one side silent", wavtest::wav_file(2, 22050, 8, repeat("\xC0\x80", 500)), 6, -1, 8192, 500},
      {"16-bit at 44100 Hz, level 1 of 4", wavtest::wav_file(1, 44100, 16, repeat(std::string("\x00\x40", 2), 1000)), 6, 1,
       4096, 500},
      {"silent at level 0", wavtest::wav_file(1, 22050, 8, repeat("\xFF", 300)), 0, -1, 0, 300},
  };
  for (const Case& c : cases) {
    sound = std::make_unique<sim::Sound>(timers, effects, log, [](int, int, int) {});
    ASSERT_TRUE(sound->record_to(out));
    int h = play("c.wav", c.wav, c.volume);
    if (c.set_level >= 0) sound->set_volume(h, c.set_level);
    wait(216);
    std::vector<int16_t> samples = finish();
    ASSERT_EQ(samples.size(), 22050u) << c.what;
    for (uint64_t i = 0; i < c.count; ++i) ASSERT_EQ(samples[i], c.expected) << c.what << " at " << i;
    for (uint64_t i = c.count; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << c.what << " after, at " << i;
  }
}

// Long silences shrink to 2 s, also a pause; sounds at once are added and clipped.
TEST_F(SoundRecorder, CutsLongSilencesAndMixes) {
  auto level = [](int16_t v, int n) { return repeat(std::string{char(uint16_t(v) & 0xFF), char(uint16_t(v) >> 8)}, n); };
  wait(216 * 60);                                       // a minute of nothing: 2 s
  int a = play("a.wav", wavtest::wav_file(1, 22050, 16, level(20000, 22050)));  // 1 s
  wait(108);                                            // half of it
  sound->pause(a);
  wait(216 * 10);                                       // 10 s paused: 2 s
  sound->resume(a);
  play("b.wav", wavtest::wav_file(1, 22050, 16, level(20000, 2205)));  // 0.1 s beside it
  wait(216 * 5);
  std::vector<int16_t> samples = finish();
  uint64_t half = sample_of(108);
  std::vector<std::pair<int16_t, uint64_t>> runs;  // value, length
  for (int16_t s : samples)
    if (!runs.empty() && runs.back().first == s)
      ++runs.back().second;
    else
      runs.push_back({s, 1});
  std::vector<std::pair<int16_t, uint64_t>> expected{
      {0, kSilence}, {20000, half}, {0, kSilence}, {32767, 2205}, {20000, 22050 - half - 2205}, {0, kSilence}};
  EXPECT_EQ(runs, expected);
}

TEST_F(SoundRecorder, AStopEndsTheSoundInTheRecording) {
  int h = play("a.wav", wavtest::wav_file(1, 22050, 8, std::string(22050, '\xC0')));
  wait(20);
  sound->stop(h);
  wait(20);
  std::vector<int16_t> samples = finish();
  uint64_t heard = sample_of(20);
  ASSERT_EQ(samples.size(), sample_of(40));
  EXPECT_EQ(samples[heard - 1], 16384);
  EXPECT_EQ(samples[heard], 0);
}

}  // namespace
