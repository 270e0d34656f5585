// Sonetta's player: the counter and the end of a track, track changes, pause, volume, random
// order, what it shows before any track, and what the phone heard.
#include <fstream>
#include <iterator>

#include "block.h"
#include "sonetta_fixture.h"
#include "sound/sound.h"

namespace {

using namespace sonettatest;

class SonettaPlayback : public SonettaTest {};

// A 3-second tone shows 0:01 at once and ends when it would show 0:04; the list wraps.
TEST_F(SonettaPlayback, AThreeSecondToneEndsAtItsFourthSecond) {
  put_corpus("4:\\tone.wav", "made__tone_u8_8000_3s.wav");
  put_tune("4:\\b.wav", 2000);
  playlist({"4:\\tone.wav", "4:\\b.wav"});
  start();
  keys("L");
  EXPECT_EQ(counter(), "0:01/0:03");
  EXPECT_EQ(place(), "Play: 1/2");
  seconds(2);
  EXPECT_EQ(counter(), "0:03/0:03");
  seconds(1);
  EXPECT_EQ(counter(), "0:01/0:02");
  EXPECT_EQ(place(), "Play: 2/2");
  seconds(2);
  EXPECT_EQ(counter(), "0:01/0:03");
  EXPECT_EQ(place(), "Play: 1/2");
  EXPECT_EQ(played(), (Texts{"4:\\tone.wav", "4:\\b.wav", "4:\\tone.wav"}));
  // The phone ended the tone at 3 s (648 ticks); the player stops it when its count ends.
  Texts lines = sound_lines();
  EXPECT_EQ(Texts(lines.begin(), lines.begin() + 5),
            (Texts{"SOUND play 1 4:\\tone.wav 3000", "SOUND volume 1 3", "SOUND end 1", "SOUND stop 1 none",
                   "SOUND play 2 4:\\b.wav 2000"}));
}

// 59 seconds: the count reaches 1:00 as the minute turns, and the track ends there.
TEST_F(SonettaPlayback, TheFiftyNineSecondChirpEnds) {
  put_corpus("4:\\chirp.wav", "made__chirp_s16_22050_59s.wav");
  put_tune("4:\\b.wav", 2000);
  playlist({"4:\\chirp.wav", "4:\\b.wav"});
  start();
  keys("L");
  seconds(58);
  EXPECT_EQ(counter(), "0:59/0:59");
  seconds(1);
  EXPECT_EQ(place(), "Play: 2/2");
  EXPECT_EQ(counter(), "0:01/0:02");
}

// Tracks of no whole second (short, missing, unplayable) end at the counter's next tick, one
// after another, without starting each other from inside.
TEST_F(SonettaPlayback, TracksOfNoLengthStepOnATickApart) {
  put_corpus("4:\\pluck16.wav", "cpython__pluck-pcm16.wav");
  put_corpus("4:\\pluck8.wav", "cpython__pluck-pcm8.wav");
  put_corpus("4:\\pluck24.wav", "cpython__pluck-pcm24.wav");
  struct Case {
    const char* what;
    Texts files;
    uint8_t rep;
    Texts places;  // after each tick, starting with the first
    size_t plays;  // SOUND play lines by then
  } cases[] = {
      {"a pluck on repeat", {"4:\\pluck16.wav"}, 1, {"Play: 1/1", "Play: 1/1", "Play: 1/1", "Play: 1/1"}, 4},
      {"a missing track on repeat", {"4:\\gone.wav"}, 1, {"Play: 1/1", "Play: 1/1", "Play: 1/1", "Play: 1/1"}, 0},
      {"plucks in turn", {"4:\\pluck8.wav", "4:\\pluck16.wav"}, 0, {"Play: 1/2", "Play: 2/2", "Play: 1/2", "Play: 2/2"}, 4},
      {"nothing playable", {"4:\\gone.wav", "4:\\pluck24.wav", "4:\\no.wav"}, 0,
       {"Play: 1/3", "Play: 2/3", "Play: 3/3", "Play: 1/3"}, 0},
  };
  for (const Case& c : cases) {
    playlist(c.files, c.rep);
    start();
    keys("L");
    for (size_t i = 0; i < c.places.size(); ++i) {
      if (i) seconds(1);
      EXPECT_EQ(place(), c.places[i]) << c.what << ", tick " << i;
      EXPECT_EQ(counter(), "0:01/0:00") << c.what << ", tick " << i;
    }
    EXPECT_EQ(played().size(), c.plays) << c.what;
    keys("X");
  }
}

// During a call the file is not started, but the counter runs its length and the list goes on.
TEST_F(SonettaPlayback, DuringACallNothingIsHeardButTheCountRuns) {
  put_tune("4:\\a.wav", 2000);
  put_tune("4:\\b.wav", 2000);
  playlist({"4:\\a.wav", "4:\\b.wav"});
  start();
  ASSERT_EQ(controls().set("call", {"on"}), "");
  keys("L");
  EXPECT_EQ(counter(), "0:01/0:02");
  seconds(2);
  EXPECT_EQ(place(), "Play: 2/2");
  EXPECT_EQ(played(), Texts{});
  ASSERT_EQ(controls().set("call", {"off"}), "");
  seconds(3);
  EXPECT_EQ(played(), Texts{"4:\\a.wav"});
}

TEST_F(SonettaPlayback, PauseHoldsTheCountAndResumeGoesOn) {
  put_corpus("4:\\chirp.wav", "made__chirp_s16_22050_59s.wav");
  playlist({"4:\\chirp.wav"});
  start();
  keys("L");
  seconds(9);
  EXPECT_EQ(counter(), "0:10/0:59");
  keys("C");
  controls().wait(30 * 216);
  EXPECT_EQ(counter(), "0:10/0:59");
  keys("C");
  EXPECT_EQ(counter(), "0:11/0:59");
  seconds(1);
  EXPECT_EQ(counter(), "0:12/0:59");
  EXPECT_EQ(sound_lines()[2], "SOUND pause 1");
  EXPECT_EQ(sound_lines()[3], "SOUND resume 1");
  // Stopped while paused, a new start is not paused: the centre key pauses it.
  keys("C");
  keys("L");
  keys("L");
  keys("C");
  EXPECT_EQ(sound_lines().back(), "SOUND pause 2");
}

TEST_F(SonettaPlayback, VolumeStopsAtFourAndZero) {
  put_tune("4:\\a.wav", 5000);
  playlist({"4:\\a.wav"}, 0, 0, 3);
  start();
  keys("L");
  EXPECT_TRUE(shows("Vol 3"));
  keys("UU");
  EXPECT_TRUE(shows("Vol 4"));
  keys("DDDDD");
  EXPECT_TRUE(shows("Vol 0"));
  EXPECT_EQ(sound_lines(),
            (Texts{"SOUND play 1 4:\\a.wav 5000", "SOUND volume 1 3", "SOUND volume 1 4", "SOUND volume 1 4",
                   "SOUND volume 1 3", "SOUND volume 1 2", "SOUND volume 1 1", "SOUND volume 1 0",
                   "SOUND volume 1 0"}));
}

// Random order: next never picks the current track, the order is the same in every run, and a
// list of one track plays it again.
TEST_F(SonettaPlayback, RandomOrderIsRepeatableAndNeverTheSameTrack) {
  Texts files = {"4:\\a.wav", "4:\\b.wav", "4:\\c.wav"};
  for (const auto& f : files) put_tune(f, 9000);
  playlist(files, 0, 1);
  std::vector<Texts> runs;
  for (int run = 0; run < 2; ++run) {
    start();
    keys("L>>>>>>>>>><<<");
    runs.push_back(played());
    keys("X");
  }
  ASSERT_EQ(runs[0].size(), 14u);
  for (size_t i = 1; i < runs[0].size(); ++i) EXPECT_NE(runs[0][i], runs[0][i - 1]) << i;
  EXPECT_EQ(runs[0], runs[1]);
  std::set<std::string> seen(runs[0].begin(), runs[0].end());
  EXPECT_EQ(seen.size(), 3u);

  playlist({"4:\\a.wav"}, 0, 1);
  start();
  keys("L>>");
  EXPECT_EQ(played(), (Texts{"4:\\a.wav", "4:\\a.wav", "4:\\a.wav"}));
}

TEST_F(SonettaPlayback, BeforeAnyTrackTheNameIsNotLoading) {
  put_tune("4:\\a.wav", 5000);
  playlist({"4:\\a.wav"});
  start();
  EXPECT_TRUE(shows(std::string("Not Loading Play File")));
  EXPECT_EQ(csm_name(), "Sonetta: Not Loading Play File");
  EXPECT_EQ(counter(), "0:00/0:00");
  idle_to_front();
  EXPECT_TRUE(shows("Not Loading Play File"));
  keys("X");
  // The centre key with nothing playing says so.
  start();
  keys("C");
  EXPECT_EQ(phone().log().with("MSG").back(), "MSG 1 Is not Play!!!\nPress Play");
  keys("L");
  EXPECT_EQ(csm_name(), "Sonetta: a.wav");
  keys("X");

  // With "To deduce in CSM name of track?" at "No": the version, also once a track plays.
  std::string bcfg = read_file("0:\\ZBin\\etc\\Sonetta.bcfg"), error;
  auto records = bcfg::parse(bcfg, error);
  ASSERT_TRUE(records) << error;
  ASSERT_TRUE(bcfg::set(bcfg, *bcfg::find(*records, "To deduce in CSM name of track?", error), "No", error)) << error;
  put_file("0:\\ZBin\\etc\\Sonetta.bcfg", bcfg);
  start();
  EXPECT_EQ(csm_name(), "Sonetta v0.4");
  keys("L");
  EXPECT_EQ(csm_name(), "Sonetta v0.4");
}

// Without memory for its lists the player says so and unloads, leaving nothing behind.
TEST_F(SonettaPlayback, WithoutMemoryItDoesNotStart) {
  sim::PhoneOptions options;
  options.heap = 48 * 1024;
  boot(options);
  ASSERT_TRUE(PhoneTest::start("Sonetta"));
  EXPECT_EQ(phone().log().with("MSG"), Texts{"MSG 1 Not enough memory!"});
  EXPECT_EQ(phone().log().with("END"), Texts{"END Sonetta"});
}

// The red key stops the sound and ends the program, leaving nothing behind.
TEST_F(SonettaPlayback, TheRedKeyEnds) {
  put_tune("4:\\a.wav", 5000);
  playlist({"4:\\a.wav"});
  start();
  keys("LX");
  EXPECT_EQ(sound_lines().back(), "SOUND stop 1");
  EXPECT_EQ(phone().log().with("END"), std::vector<std::string>{"END Sonetta"});
  EXPECT_EQ(csm_name(), "");
}

// What the phone heard: a 16-bit mono 22050 Hz file played at the top volume comes out sample
// for sample (Python reads the recording back).
TEST_F(SonettaPlayback, TheRecordingHoldsThePlayedFileUnchanged) {
  put_file("4:\\a.wav", wavtest::wav_file(1, 22050, 16, wavtest::tone16(22050, 1.0, 523.25)));
  playlist({"4:\\a.wav"}, 0, 0, 4);
  start();
  std::string out = host_path("0:\\heard.wav");
  ASSERT_TRUE(phone().sound().record_to(out));
  controls().wait(100);
  keys("L");
  controls().wait(218);  // the sound ends after 216 ticks, the player's count after 221
  keys("X");
  phone_.reset();
  auto info = wavtest::python_wave_info({out});
  EXPECT_EQ(info[0].channels, 1);
  EXPECT_EQ(info[0].width, 2);
  EXPECT_EQ(info[0].rate, 22050);
  uint64_t start_sample = 100 * 22050 / 216;
  EXPECT_EQ(wavtest::python_find_frames(out, host_path("4:\\a.wav")), long(start_sample));
  EXPECT_EQ(info[0].frames, long(318 * 22050 / 216));
}

}  // namespace
