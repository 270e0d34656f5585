// What the phone played, written as one WAV file (16-bit mono PCM at 22050 Hz) for a person to
// listen to (the runner's --audio).
//
// Every sound is placed at the sample of its start tick (tick × 22050 / 216), converted to the
// output's rate by linear interpolation, to one channel (the mean of two) and to 16 bits (8-bit
// samples are unsigned, centred on 128), scaled by its volume (num / den) and mixed, the sum
// clipped to 16 bits. A paused sound is silent and continues where it stopped. Stretches in which
// no sound plays are kept up to 2 s each and cut there, so that a long wait costs no disk.
// The file is written as it goes, never held whole; its sizes are filled in by finish().
// A 16-bit mono 22050 Hz file at full volume comes out sample for sample.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sound/wav.h"

namespace sim {

class AudioRecorder {
 public:
  static constexpr uint32_t kRate = 22050;
  static constexpr uint32_t kTicksPerSecond = 216;
  static constexpr uint64_t kLongestSilence = 2 * kRate;

  // Records from `tick` on; nothing when the file cannot be created.
  static std::unique_ptr<AudioRecorder> create(const std::string& host_path, uint64_t tick);
  ~AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  // Each call first writes what was heard up to `tick`.
  void start(int handle, const std::string& host_path, const WavFormat& format, int num, int den, uint64_t tick);
  void pause(int handle, uint64_t tick);
  void resume(int handle, uint64_t tick);
  void set_volume(int handle, int num, int den, uint64_t tick);
  void stop(int handle, uint64_t tick);  // also the natural end
  // Writes up to `tick` and completes the file's header; nothing is written after it.
  void finish(uint64_t tick);

  uint64_t samples_written() const { return written_; }

 private:
  // A playing file, read in pieces as it is heard.
  struct Voice {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, std::fclose};
    WavFormat format;
    int num = 0, den = 1;
    bool paused = false;
    uint64_t heard = 0;       // output samples it has played
    uint32_t window_start = 0;  // first frame held in `window`
    std::vector<int16_t> window;  // mono 16-bit frames

    // The sample heard now, or nothing once the file is played out.
    bool next(int32_t& sample);
    int16_t frame(uint32_t index);
  };

  AudioRecorder(std::FILE* file, uint64_t tick);
  void render_to(uint64_t tick);
  void put(int16_t sample);
  void flush();

  std::FILE* out_;
  std::map<int, Voice> voices_;
  uint64_t rendered_ = 0;      // output samples of the uncut timeline done
  uint64_t silent_run_ = 0;    // silent samples written since the last sound
  uint64_t written_ = 0;       // samples in the file
  std::vector<uint8_t> pending_;
  bool finished_ = false;
};

}  // namespace sim
