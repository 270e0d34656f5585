/*
 * Writes what the phone plays as a 16-bit mono WAV file. create writes a header with zero sizes;
 * each event call first renders output samples up to its tick by mixing the live voices, and
 * finish patches the header with the final sample count. A voice reads its source file in windows
 * of frames, reduces them to mono 16-bit and resamples by linear interpolation. Samples are
 * buffered in pending_ and written in 64 KiB pieces, and a stretch with no voice playing is cut
 * after kLongestSilence samples.
 */
#include "sound/recorder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sim {

namespace {

constexpr uint32_t kWindowFrames = 4096;
constexpr size_t kHeaderBytes = 44;
// The RIFF sizes are 32 bits; the file stops growing before they would wrap.
constexpr uint64_t kMostSamples = (0xFFFFFFFFull - kHeaderBytes) / 2;

void put_le(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = uint8_t(value >> (8 * i));
}

// The size at offset 4 covers everything after its own eight bytes: 36 header bytes plus the data.
// For 100 samples, data is 200 and that size 236.
std::array<uint8_t, kHeaderBytes> header(uint64_t samples) {
  uint32_t data = uint32_t(samples * 2);
  std::array<uint8_t, kHeaderBytes> h{};
  std::memcpy(&h[0], "RIFF", 4);
  put_le(&h[4], data + 36, 4);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  put_le(&h[16], 16, 4);
  put_le(&h[20], 1, 2);  // PCM
  put_le(&h[22], 1, 2);  // mono
  put_le(&h[24], AudioRecorder::kRate, 4);
  put_le(&h[28], AudioRecorder::kRate * 2, 4);
  put_le(&h[32], 2, 2);
  put_le(&h[34], 16, 2);
  std::memcpy(&h[36], "data", 4);
  put_le(&h[40], data, 4);
  return h;
}

// Truncates: tick 216 is sample 22050, tick 1 is sample 102 (22050 / 216 = 102.08).
uint64_t sample_at(uint64_t tick) { return tick * AudioRecorder::kRate / AudioRecorder::kTicksPerSecond; }

}  // namespace

std::unique_ptr<AudioRecorder> AudioRecorder::create(const std::string& host_path, uint64_t tick) {
  std::FILE* file = std::fopen(host_path.c_str(), "wb");
  if (!file) return nullptr;
  auto h = header(0);
  if (std::fwrite(h.data(), 1, h.size(), file) != h.size()) {
    std::fclose(file);
    return nullptr;
  }
  return std::unique_ptr<AudioRecorder>(new AudioRecorder(file, tick));
}

// rendered_ starts at the start tick's sample, so the file's first sample belongs to that tick.
AudioRecorder::AudioRecorder(std::FILE* file, uint64_t tick) : out_(file), rendered_(sample_at(tick)) {}

AudioRecorder::~AudioRecorder() {
  // A recorder dropped without finish still gets its header completed; tick 0 renders nothing
  // more, since render_to only moves forward.
  if (!finished_) finish(0);
}

int16_t AudioRecorder::Voice::frame(uint32_t index) {
  // Refills when index lies outside the window; the new window holds up to 4096 frames starting at
  // index.
  if (index < window_start || index - window_start >= window.size()) {
    window.clear();
    window_start = index;
    uint32_t count = std::min(kWindowFrames, format.frames() - index);
    std::vector<uint8_t> raw(size_t(count) * format.frame_bytes());
    uint64_t at = format.data_offset + uint64_t(index) * format.frame_bytes();
    size_t got = 0;
    if (fseeko(file.get(), off_t(at), SEEK_SET) == 0) got = std::fread(raw.data(), 1, raw.size(), file.get());
    for (size_t f = 0; f + format.frame_bytes() <= got; f += format.frame_bytes()) {
      int32_t sum = 0;
      for (int c = 0; c < format.channels; ++c) {
        const uint8_t* p = raw.data() + f + size_t(c) * (format.bits / 8);
        // 8-bit samples are unsigned: 200 becomes (200 - 128) × 256 = 18432.
        sum += format.bits == 8 ? (int32_t(p[0]) - 128) * 256 : int16_t(p[0] | p[1] << 8);
      }
      // The shift halves the sum of two channels and leaves one channel unchanged.
      window.push_back(int16_t(sum >> (format.channels - 1)));
    }
    // A file cut short behind the phone's back reads as silence.
    if (window.empty()) return 0;
  }
  return window[index - window_start];
}

bool AudioRecorder::Voice::next(int32_t& sample) {
  // position counts source frames in units of 1/22050. At 11025 Hz, output sample 3 gives position
  // 33075: index 1 and frac 11025, halfway between frames 1 and 2.
  uint64_t position = heard * format.rate;
  uint64_t index = position / kRate;
  if (index >= format.frames()) return false;
  int32_t a = frame(uint32_t(index));
  // The last frame has no successor, so it is held.
  int32_t b = index + 1 < format.frames() ? frame(uint32_t(index + 1)) : a;
  int32_t frac = int32_t(position % kRate);
  int32_t value = a + int32_t(int64_t(b - a) * frac / int32_t(kRate));
  sample = value * num / den;
  ++heard;
  return true;
}

void AudioRecorder::put(int16_t sample) {
  // Past the RIFF size limit samples are dropped, while rendered_ keeps advancing.
  if (written_ >= kMostSamples) return;
  pending_.push_back(uint8_t(sample));
  pending_.push_back(uint8_t(uint16_t(sample) >> 8));
  ++written_;
  // 65536 bytes are 32768 samples.
  if (pending_.size() >= 65536) flush();
}

void AudioRecorder::flush() {
  if (!pending_.empty()) std::fwrite(pending_.data(), 1, pending_.size(), out_);
  pending_.clear();
}

void AudioRecorder::render_to(uint64_t tick) {
  if (finished_) return;
  uint64_t target = sample_at(tick);
  while (rendered_ < target) {
    bool any = false;
    // A voice is live when it is not paused and its current source frame still lies inside the
    // file.
    for (auto& [handle, voice] : voices_)
      if (!voice.paused && voice.heard * voice.format.rate / kRate < voice.format.frames()) any = true;
    if (!any) {
      // Nothing plays until the next event: the stretch is silence, kept up to its limit.
      uint64_t keep = std::min(target - rendered_, kLongestSilence - std::min(silent_run_, kLongestSilence));
      for (uint64_t i = 0; i < keep; ++i) put(0);
      silent_run_ += keep;
      // The timeline jumps to target even where fewer samples were kept.
      rendered_ = target;
      break;
    }
    int32_t mix = 0;
    bool heard = false;
    for (auto& [handle, voice] : voices_) {
      int32_t sample;
      if (!voice.paused && voice.next(sample)) {
        mix += sample;
        heard = true;
      }
    }
    if (heard) {
      put(int16_t(std::clamp(mix, -32768, 32767)));
      silent_run_ = 0;
    } else if (silent_run_ < kLongestSilence) {
      put(0);
      ++silent_run_;
    }
    ++rendered_;
  }
}

void AudioRecorder::start(int handle, const std::string& host_path, const WavFormat& format, int num, int den,
                          uint64_t tick) {
  render_to(tick);
  Voice voice;
  voice.file.reset(std::fopen(host_path.c_str(), "rb"));
  // A source that cannot be opened, or a den of zero or less, adds no voice, though rendering up
  // to tick is still done. A voice with the same handle is replaced.
  if (!voice.file || den <= 0) return;
  voice.format = format;
  voice.num = num;
  voice.den = den;
  voices_.insert_or_assign(handle, std::move(voice));
}

void AudioRecorder::pause(int handle, uint64_t tick) {
  render_to(tick);
  if (auto it = voices_.find(handle); it != voices_.end()) it->second.paused = true;
}

void AudioRecorder::resume(int handle, uint64_t tick) {
  render_to(tick);
  if (auto it = voices_.find(handle); it != voices_.end()) it->second.paused = false;
}

void AudioRecorder::set_volume(int handle, int num, int den, uint64_t tick) {
  render_to(tick);
  // A den of zero or less leaves the volume as it was.
  if (auto it = voices_.find(handle); it != voices_.end() && den > 0) {
    it->second.num = num;
    it->second.den = den;
  }
}

void AudioRecorder::stop(int handle, uint64_t tick) {
  render_to(tick);
  voices_.erase(handle);
}

void AudioRecorder::finish(uint64_t tick) {
  if (finished_) return;
  render_to(tick);
  // Set only after the last render; from here render_to and finish return at once.
  finished_ = true;
  voices_.clear();
  flush();
  auto h = header(written_);
  // The header is rewritten in place over the zero sizes create wrote.
  if (std::fseek(out_, 0, SEEK_SET) == 0) std::fwrite(h.data(), 1, h.size(), out_);
  std::fclose(out_);
}

}  // namespace sim
