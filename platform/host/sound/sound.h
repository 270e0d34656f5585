// The phone's sound: its player of WAV files, the built-in sounds and the media player's state.
//
// Conventions of this phone:
// - A file (wav.h says which can be played) starts at once and gets a new handle: non-zero,
//   16 bits, counting up from 1 and skipping handles in use. A file that cannot be played gets
//   handle 0 and never a message. Several sounds play at once.
// - Volume: the play options give a level 0..6 (heard as level / 6); SoundSetVolume sets a level
//   0..4 (heard as level / 4). Levels beyond are taken as the nearest end.
// - End: when its length has passed on the virtual clock (ms × 216 / 1000 ticks, rounded up,
//   paused time not counted) the phone posts the player's message to the task the program named,
//   with the parameter (handle << 16) | 7. A stop ends it at once with (handle << 16) | 5. A sound
//   ends once; a handle of no sound (ended, never given) is logged and ignored.
// - Pause holds the remaining time, resume continues it; pausing a paused sound or resuming a
//   playing one changes nothing.
// - Each event is an effect (SoundEvent) with its log line: "SOUND play H PATH MS",
//   "SOUND cannot play PATH", "SOUND end H", "SOUND stop H", "SOUND pause H", "SOUND resume H",
//   "SOUND volume H LEVEL", "SOUND builtin N". PATH is the phone path in UTF-8. A handle of no
//   sound is only logged, with " none" ("SOUND stop 9 none").
// - A built-in sound with a vibration (service 0x98) is "SOUND builtin N vibra F D IFOFF": the
//   vibration's frequency and duration and whether it runs while vibration is switched off, each
//   the byte the firmware gets. Sound 0 plays nothing and records nothing.
// - The media player (the phone's own, not a program) is stopped unless a test says it plays;
//   its state text's first byte is 2 while it plays, 0 otherwise.
// - With a recorder (record_to), what is heard is written to a WAV file (recorder.h).
//
// This module does not know the phone: it reads files by host path, keeps time with the timers
// and hands its messages to a function the phone gives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <firmware/constants.h>

#include "sound/recorder.h"
#include "sound/wav.h"

namespace sim {

class Effects;
class Log;
class Timers;

// The vibration that comes with a built-in sound (service 0x98).
struct SoundVibra {
  int frequency = 0;
  int duration = 0;
  int if_off = 0;  // non-zero: even while the phone's vibration is switched off
  bool operator==(const SoundVibra&) const = default;
};

// What the player did, as an effect: the tick it came at, kind and handle.
struct SoundEvent {
  enum Kind { Play, Refused, End, Stop, Pause, Resume, Volume, Builtin };
  uint64_t tick;
  Kind kind;
  int handle;        // the built-in sound's number for Builtin
  std::string path;  // Play and Refused: the phone path, UTF-8
  int value;         // Play: length in ms; Volume: the level
  std::optional<SoundVibra> vibra = std::nullopt;  // Builtin with a vibration
  bool operator==(const SoundEvent&) const = default;
};

class Sound {
 public:
  static constexpr int kOptionsTop = 6;
  static constexpr int kVolumeTop = 4;

  // post(cepid, msg, parameter) delivers an end message.
  Sound(Timers& timers, Effects& effects, Log& log, std::function<void(int, int, int)> post);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // The file at host_path (phone_path, UTF-8, for the log); 0 when it cannot be played.
  int play(const std::string& phone_path, const std::string& host_path, int volume, int cepid, int msg);
  void stop(int handle);
  void pause(int handle);
  void resume(int handle);
  void set_volume(int handle, int level);
  void builtin(int number);
  // A built-in sound with a vibration; each value is taken as the byte the firmware gets.
  void builtin_vibra(int number, SoundVibra vibra);

  bool playing(int handle) const { return sounds_.count(handle) != 0; }

  // The media player's state text (the address RamMediaPlayerState gives).
  char* media_player_state() { return media_state_; }
  void set_media_player_playing(bool playing) { media_state_[0] = playing ? MEDIA_PLAYER_PLAYING : 0; }
  bool media_player_playing() const { return media_state_[0] == MEDIA_PLAYER_PLAYING; }

  // From now on what is heard goes to this WAV file; false when it cannot be created.
  bool record_to(const std::string& host_path);

 private:
  struct Playing {
    int cepid, msg;
    int timer = 0;          // the end's timer while it plays
    uint64_t due = 0;       // the end's tick while it plays
    uint64_t remaining = 0; // ticks left while paused
    bool paused = false;
  };

  void note(SoundEvent::Kind kind, int handle, std::string path = {}, int value = 0);
  // The sound named by handle; logs and gives nothing for a handle of no sound.
  Playing* find(int handle, const char* what);
  void finish(int handle, int event);
  int new_handle();

  Timers& timers_;
  Effects& effects_;
  Log& log_;
  std::function<void(int, int, int)> post_;
  std::map<int, Playing> sounds_;
  int last_handle_ = 0;
  char media_state_[16] = {};
  std::unique_ptr<AudioRecorder> recorder_;
};

}  // namespace sim
