/*
 * Runs the phone's file player on the virtual clock. play reads the WAV format, takes a new handle
 * and starts a host timer for the sound's length; that timer's expiry or a stop goes through
 * finish, which notes the end, tells any recorder and posts the end message with (handle << 16) |
 * event. Pause and resume stop and restart the timer, keeping the ticks left in Playing. Every
 * event reaches the effects through note with its log line, and each change to what is heard is
 * handed to the recorder at the current tick.
 */
#include "sound/sound.h"

#include <algorithm>

#include "effects/effects.h"
#include "log.h"
#include "timers/timers.h"

namespace sim {

namespace {
// Rounds up: 1 ms is 1 tick, 5 ms is (1080 + 999) / 1000 = 2 ticks, 1000 ms is 216 ticks.
uint64_t ticks_of(uint32_t ms) { return (uint64_t(ms) * 216 + 999) / 1000; }
}  // namespace

Sound::Sound(Timers& timers, Effects& effects, Log& log, std::function<void(int, int, int)> post)
    : timers_(timers), effects_(effects), log_(log), post_(std::move(post)) {}

Sound::~Sound() {
  // Only unpaused sounds hold a running timer; a pause has already stopped the others.
  for (auto& [handle, s] : sounds_)
    if (!s.paused) timers_.stop_host(s.timer);
  if (recorder_) recorder_->finish(timers_.now());
}

void Sound::note(SoundEvent::Kind kind, int handle, std::string path, int value) {
  // Indexed by SoundEvent::Kind, so the order must match the enum.
  static const char* const names[] = {"play", "cannot play", "end", "stop", "pause", "resume", "volume", "builtin"};
  std::string line = std::string("SOUND ") + names[kind];
  if (kind != SoundEvent::Refused) line += " " + std::to_string(handle);
  if (!path.empty()) line += " " + path;
  if (kind == SoundEvent::Play || kind == SoundEvent::Volume) line += " " + std::to_string(value);
  effects_.record(SoundEvent{timers_.now(), kind, handle, std::move(path), value}, line);
}

int Sound::new_handle() {
  // Wraps from 0xFFFF to 0xFFFF % 0xFFFF + 1 = 1 and never gives 0. The loop ends because play
  // refuses once 0xFFFF sounds are held.
  do last_handle_ = last_handle_ % 0xFFFF + 1;
  while (sounds_.count(last_handle_));
  return last_handle_;
}

int Sound::play(const std::string& phone_path, const std::string& host_path, int volume, int cepid, int msg) {
  auto format = host_path.empty() ? std::nullopt : read_wav_format(host_path);
  if (!format || sounds_.size() >= 0xFFFF) {
    note(SoundEvent::Refused, 0, phone_path);
    return 0;
  }
  int handle = new_handle();
  Playing& s = sounds_[handle];
  s.cepid = cepid;
  s.msg = msg;
  s.due = timers_.now() + ticks_of(format->length_ms());
  s.timer = timers_.start_host(uint32_t(s.due - timers_.now()), [this, handle] { finish(handle, SOUND_EVENT_ENDED); });
  note(SoundEvent::Play, handle, phone_path, int(format->length_ms()));
  if (recorder_)
    recorder_->start(handle, host_path, *format, std::clamp(volume, 0, kOptionsTop), kOptionsTop, timers_.now());
  return handle;
}

Sound::Playing* Sound::find(int handle, const char* what) {
  auto it = sounds_.find(handle);
  if (it != sounds_.end()) return &it->second;
  log_.line(std::string("SOUND ") + what + " " + std::to_string(handle) + " none");
  return nullptr;
}

void Sound::finish(int handle, int event) {
  // Copied before the erase, since cepid and msg are needed once the entry is gone.
  Playing s = sounds_.at(handle);
  if (!s.paused) timers_.stop_host(s.timer);
  sounds_.erase(handle);
  note(event == SOUND_EVENT_ENDED ? SoundEvent::End : SoundEvent::Stop, handle);
  if (recorder_) recorder_->stop(handle, timers_.now());
  post_(s.cepid, s.msg, int(uint32_t(handle) << 16 | uint32_t(event)));
}

void Sound::stop(int handle) {
  if (find(handle, "stop")) finish(handle, SOUND_EVENT_STOPPED);
}

void Sound::pause(int handle) {
  Playing* s = find(handle, "pause");
  if (!s) return;
  if (!s->paused) {
    // A due tick already passed leaves 0 ticks remaining.
    s->remaining = s->due > timers_.now() ? s->due - timers_.now() : 0;
    timers_.stop_host(s->timer);
    s->paused = true;
    if (recorder_) recorder_->pause(handle, timers_.now());
  }
  note(SoundEvent::Pause, handle);
}

void Sound::resume(int handle) {
  Playing* s = find(handle, "resume");
  if (!s) return;
  if (s->paused) {
    s->paused = false;
    s->due = timers_.now() + s->remaining;
    s->timer = timers_.start_host(uint32_t(s->remaining), [this, handle] { finish(handle, SOUND_EVENT_ENDED); });
    if (recorder_) recorder_->resume(handle, timers_.now());
  }
  note(SoundEvent::Resume, handle);
}

void Sound::set_volume(int handle, int level) {
  if (!find(handle, "volume")) return;
  // The level is clamped to 0..4 before it is noted and heard as level / 4.
  level = std::clamp(level, 0, kVolumeTop);
  note(SoundEvent::Volume, handle, {}, level);
  if (recorder_) recorder_->set_volume(handle, level, kVolumeTop, timers_.now());
}

void Sound::builtin(int number) { note(SoundEvent::Builtin, number); }

void Sound::builtin_vibra(int number, SoundVibra vibra) {
  // Only the low byte counts, so 256 is sound 0, which records nothing.
  number &= 0xFF;
  if (number == 0) return;
  vibra = {vibra.frequency & 0xFF, vibra.duration & 0xFF, vibra.if_off & 0xFF};
  std::string line = "SOUND builtin " + std::to_string(number) + " vibra " + std::to_string(vibra.frequency) + " " +
                     std::to_string(vibra.duration) + " " + std::to_string(vibra.if_off);
  effects_.record(SoundEvent{timers_.now(), SoundEvent::Builtin, number, {}, 0, vibra}, line);
}

bool Sound::record_to(const std::string& host_path) {
  // The previous recorder is destroyed first, completing its file without rendering up to the
  // current tick.
  recorder_.reset();
  recorder_ = AudioRecorder::create(host_path, timers_.now());
  return recorder_ != nullptr;
}

}  // namespace sim
