// The phone's player: handles, end and stop messages on the virtual clock, pause and resume,
// volumes, several sounds at once, and the services around it.
#include <tuple>

#include "effects/effects.h"
#include "log.h"
#include "phone_fixture.h"
#include "sound/sound.h"
#include "svc.h"
#include "text/wide.h"
#include "timers/timers.h"
#include "wav_files.h"

namespace {

using Post = std::tuple<int, int, int>;  // cepid, message, parameter

// The player alone, on its own clock.
class SoundPlayer : public phonetest::PhoneTest {
 protected:
  // The clock starts at 0, so the tick stored with each post is absolute.
  sim::Timers timers{0};
  sim::Log log;
  sim::Effects effects{log};
  // Each message the player sends, paired with the tick at which it was sent.
  std::vector<std::pair<uint64_t, Post>> posts;
  // The callback stamps each post with timers.now(). Because wait() runs timers at their own due
  // tick, an end message carries the exact tick of the end.
  sim::Sound sound{timers, effects, log, [this](int c, int m, int p) { posts.push_back({timers.now(), {c, m, p}}); }};

  // A file of `ms` milliseconds of 8-bit mono at 1000 Hz.
  std::string file(const std::string& name, int ms) {
    // 8-bit mono at 1000 Hz is one byte per millisecond, so `ms` bytes of 0x80 give a file of
    // exactly `ms` milliseconds.
    put_file("0:\\" + name, wavtest::wav_file(1, 1000, 8, std::string(size_t(ms), '\x80')));
    return host_path("0:\\" + name);
  }
  // Plays at volume 6 to MMI_CEPID, with 359 as the message of its end and stop posts.
  int play(const std::string& name, int ms) { return sound.play("0:\\" + name, file(name, ms), 6, MMI_CEPID, 359); }
  // Advances to each due timer in turn and runs it there, then to the target. This way a timer
  // never fires late, even when a wait spans it.
  void wait(uint64_t ticks) {
    uint64_t target = timers.now() + ticks;
    for (auto due = timers.next_due(); due && *due <= target; due = timers.next_due()) {
      timers.advance_to(*due);
      while (auto fired = timers.take_due()) fired->host();
    }
    timers.advance_to(target);
  }
  std::vector<std::string> lines() const { return log.with("SOUND"); }
};

// The player counts 216 ticks per second and rounds up. 1000 ms gives 216 ticks, and 999 ms gives
// 215.8, so also 216. 300 ms gives 64.8, so 65; 5 ms gives 1.08, so 2. 0 ms gives 0, so that sound
// ends at the next step of the clock.
TEST_F(SoundPlayer, EndsAfterItsLengthRoundedUpToATick) {
  struct Case {
    int ms;
    uint64_t ticks;
  } cases[] = {{1000, 216}, {999, 216}, {300, 65}, {5, 2}, {0, 0}};
  for (const Case& c : cases) {
    posts.clear();
    uint64_t start = timers.now();
    int h = play("a.wav", c.ms);
    ASSERT_NE(h, 0);
    // Waiting one tick short shows that nothing is posted early. This is skipped for 0 ticks,
    // where c.ticks - 1 would wrap around.
    if (c.ticks > 0) {
      wait(c.ticks - 1);
      EXPECT_TRUE(posts.empty()) << c.ms;
    }
    wait(1);
    ASSERT_EQ(posts.size(), 1u) << c.ms;
    // The parameter packs the handle into the upper 16 bits and the event into the lower bits.
    EXPECT_EQ(posts[0], std::make_pair(start + c.ticks, Post{MMI_CEPID, 359, h << 16 | SOUND_EVENT_ENDED})) << c.ms;
    EXPECT_FALSE(sound.playing(h));
    // A long wait after the end shows that the end is posted only once.
    wait(1000);
    EXPECT_EQ(posts.size(), 1u) << "one end only, " << c.ms;
  }
}

// A stop posts STOPPED at once, at tick 50. A second stop after that finds no sound: it logs
// "none" and posts nothing.
TEST_F(SoundPlayer, StopEndsAtOnceAndOnlyOnce) {
  int h = play("a.wav", 1000);
  wait(50);
  sound.stop(h);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0], std::make_pair(uint64_t(50), Post{MMI_CEPID, 359, h << 16 | SOUND_EVENT_STOPPED}));
  wait(1000);
  sound.stop(h);
  EXPECT_EQ(posts.size(), 1u);
  EXPECT_EQ(lines(), (std::vector<std::string>{"SOUND play 1 0:\\a.wav 1000", "SOUND stop 1", "SOUND stop 1 none"}));
}

// 100 of the 216 ticks have played, so 116 remain. A pause holds them for any length of time, and
// a repeated pause or resume changes nothing. The end therefore falls exactly 116 ticks after the
// resume.
TEST_F(SoundPlayer, PauseHoldsTheRemainingTime) {
  int h = play("a.wav", 1000);  // ends at 216 when not paused
  wait(100);
  sound.pause(h);
  sound.pause(h);  // changes nothing
  wait(5000);
  EXPECT_TRUE(posts.empty());
  sound.resume(h);
  sound.resume(h);
  wait(115);
  EXPECT_TRUE(posts.empty());
  wait(1);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].first, 100u + 5000 + 116);
  // A paused sound can be stopped.
  int g = play("b.wav", 1000);
  sound.pause(g);
  sound.stop(g);
  EXPECT_EQ(std::get<2>(posts.back().second), g << 16 | SOUND_EVENT_STOPPED);
  wait(1000);
  EXPECT_EQ(posts.size(), 2u);
}

// Each sound keeps its own message. b's 100 ms round up to 22 ticks, so it ends at 10 + 22 = 32,
// before a ends at 216. An empty host path and a damaged file both return 0 and use up no handle.
TEST_F(SoundPlayer, SeveralAtOnceWithTheirOwnHandles) {
  int a = play("a.wav", 1000);
  wait(10);
  int b = sound.play("0:\\b.wav", file("b.wav", 100), 3, MMI_CEPID, 0x167);
  int refused = sound.play("0:\\c.wav", "", 6, MMI_CEPID, 359);
  put_file("0:\\d.wav", "RIFF but not a wave file");
  int damaged = sound.play("0:\\d.wav", host_path("0:\\d.wav"), 6, MMI_CEPID, 359);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(damaged, 0);
  wait(1000);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0], std::make_pair(uint64_t(10 + 22), Post{MMI_CEPID, 0x167, b << 16 | 7}));
  EXPECT_EQ(posts[1], std::make_pair(uint64_t(216), Post{MMI_CEPID, 359, a << 16 | 7}));
  // A new sound takes the next number, not one that came free.
  EXPECT_EQ(play("a.wav", 10), 3);
  EXPECT_EQ(lines()[2], "SOUND cannot play 0:\\c.wav");
}

// Levels are clamped to 0..4, so 9 is logged as 4 and -1 as 0. Handle 0 and the unknown handle 77
// log "none" instead of acting.
TEST_F(SoundPlayer, VolumeLevelsAreHeldToTheirRange) {
  int h = play("a.wav", 1000);
  for (int level : {2, 4, 9, -1, 0}) sound.set_volume(h, level);
  sound.set_volume(0, 3);
  sound.pause(77);
  sound.resume(77);
  std::vector<std::string> expected{"SOUND play 1 0:\\a.wav 1000", "SOUND volume 1 2", "SOUND volume 1 4",
                                    "SOUND volume 1 4", "SOUND volume 1 0", "SOUND volume 1 0",
                                    "SOUND volume 0 none", "SOUND pause 77 none", "SOUND resume 77 none"};
  EXPECT_EQ(lines(), expected);
  // The handles of no sound are no events.
  std::vector<sim::SoundEvent> events = effects.of<sim::SoundEvent>();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0], (sim::SoundEvent{0, sim::SoundEvent::Play, 1, "0:\\a.wav", 1000}));
  EXPECT_EQ(events[5], (sim::SoundEvent{0, sim::SoundEvent::Volume, 1, "", 0}));
}

// Through the services, on a phone: the path is folder + name, the options give the volume, and
// the media player's state is a text at a fixed address.
class SoundServices : public phonetest::PhoneTest {};

// The folder and name differ in case from the file on the drive (Music, Тон.wav), yet the file
// plays. The log keeps the path as it was given. Its 500 bytes at 1000 Hz give 500 ms.
TEST_F(SoundServices, PlayFileTakesFolderNameAndOptions) {
  sim::Phone& phone = boot();
  put_file("0:\\Music\\Тон.wav", wavtest::wav_file(1, 1000, 8, std::string(500, '\x80')));
  uint16_t folder_body[40], name_body[40];
  WSHDR folder, name;
  svc_CreateLocalWS(&folder, folder_body, 39);
  svc_CreateLocalWS(&name, name_body, 39);
  sim::ws_assign(&folder, u"0:\\music\\");
  sim::ws_assign(&name, u"тон.WAV");
  PLAYFILE_OPT opt{};
  opt.count = 1;
  opt.volume = 4;
  opt.one = 1;
  int h = svc_PlayFile(0x0C, &folder, &name, MMI_CEPID, 359, &opt);
  EXPECT_EQ(h, 1);
  sim::ws_assign(&name, u"none.wav");
  EXPECT_EQ(svc_PlayFile(0x0C, &folder, &name, MMI_CEPID, 359, &opt), 0);
  // A built-in sound logs its number. With vibra the parameters are logged too, and sound 0 logs
  // nothing at all.
  svc_PlaySound(1, 0, 0, 79, 0);
  svc_PlaySoundVibra(48, 100, 255, 1);
  svc_PlaySoundVibra(0, 100, 255, 1);  // sound 0: nothing
  svc_SoundSetVolume(h, 3);
  svc_SoundPause(h);
  svc_SoundResume(h);
  svc_SoundStop(h);
  std::vector<std::string> expected{"SOUND play 1 0:\\music\\тон.WAV 500", "SOUND cannot play 0:\\music\\none.wav",
                                    "SOUND builtin 79", "SOUND builtin 48 vibra 100 255 1", "SOUND volume 1 3",
                                    "SOUND pause 1", "SOUND resume 1", "SOUND stop 1"};
  EXPECT_EQ(phone.log().with("SOUND"), expected);
  // The vibra field of each built-in event: none for 79, and {100, 255, 1} for 48.
  std::vector<std::optional<sim::SoundVibra>> vibras;
  for (const sim::SoundEvent& e : phone.effects().of<sim::SoundEvent>())
    if (e.kind == sim::SoundEvent::Builtin) vibras.push_back(e.vibra);
  EXPECT_EQ(vibras, (std::vector<std::optional<sim::SoundVibra>>{std::nullopt, sim::SoundVibra{100, 255, 1}}));
  // Another task than the interface task is no task of this phone.
  EXPECT_FALSE(phone.guarded([&] { svc_PlayFile(0x0C, &folder, &name, 0x1234, 359, &opt); }));
  expect_clean_ = false;
}

TEST_F(SoundServices, MediaPlayerStateText) {
  sim::Phone& phone = boot();
  // The state text stays at one address: later calls return the same pointer, and its first byte
  // follows set_media_player_playing.
  char* state = svc_RamMediaPlayerState();
  EXPECT_EQ(state[0], 0);
  phone.sound().set_media_player_playing(true);
  EXPECT_EQ(svc_RamMediaPlayerState(), state);
  EXPECT_EQ(state[0], MEDIA_PLAYER_PLAYING);
  phone.sound().set_media_player_playing(false);
  EXPECT_EQ(state[0], 0);
}

}  // namespace
