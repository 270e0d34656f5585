// Chimeo: what it says when, the Russian word forms, its silence, vibration, key and icon.
#include "chimeo_fixture.h"
#include "family_fixture.h"

namespace {

using namespace chimeotest;

class Chimeo : public ChimeoTest {};

// The spoken time for the hours of the default span, said at the full hour.
TEST_F(Chimeo, AnnouncesEveryFullHourFromEightToTen) {
  struct Case {
    const char* time;
    Texts said;  // nothing: silent
  } cases[] = {
      {"07:00:00", {}},
      {"08:00:00", {"x.wav", "8.wav", "hour1.wav", "xxx.wav"}},
      {"12:00:00", {"x.wav", "12.wav", "hour1.wav", "xxx.wav"}},
      {"14:00:00", {"x.wav", "14.wav", "hour1.wav", "xxx.wav"}},
      {"20:00:00", {"x.wav", "20.wav", "hour1.wav", "xxx.wav"}},
      {"21:00:00", {"x.wav", "21.wav", "hour2.wav", "xxx.wav"}},
      {"22:00:00", {"x.wav", "22.wav", "hour3.wav", "xxx.wav"}},
      {"23:00:00", {}},
      {"12:30:00", {}},
  };
  for (const Case& c : cases) {
    start(c.time);
    controls().wait(kWholeAnnouncement);
    EXPECT_EQ(said(), c.said) << c.time;
  }
  // Every hour of the span, one day walked through: once an hour, never twice.
  start("07:59:00");
  controls().wait(216 * 3600 * 16);
  Texts hours;
  for (const auto& f : said())
    if (f == "x.wav") hours.push_back(f);
  EXPECT_EQ(hours.size(), 15u);
}

TEST_F(Chimeo, AnnouncesAtTheChosenMinuteOnly) {
  settings({{"Когда минуты=", "30"}});
  start("09:00:00");
  controls().wait(kWholeAnnouncement);
  EXPECT_EQ(said(), Texts{});
  controls().wait(216 * 60 * 30);
  EXPECT_EQ(said(), (Texts{"x.wav", "9.wav", "hour1.wav", "30.wav", "min3.wav"}));
}

// "Только при забл. клав." at "Да": the hour is said only while the keypad is locked.
TEST_F(Chimeo, OnlyWhenLockedIfSoSet) {
  settings({{"Только при забл. клав.", "Да"}});
  start("09:59:59");
  phone().wait(kWholeAnnouncement);
  EXPECT_EQ(said(), Texts{});
  start("10:59:59");
  lock(true);
  phone().wait(kWholeAnnouncement);
  EXPECT_EQ(said(), (Texts{"x.wav", "11.wav", "hour1.wav", "xxx.wav"}));
}

// Times said on the key, locked: the examples, each word in its form (the hourly announcement
// off, so that 14:00 is the key's alone).
TEST_F(Chimeo, SaysTheTimeOnTheKeyWhenLocked) {
  settings({{"Проговаривать ежечасно", "Нет"}});
  struct Case {
    const char* time;
    Texts said;
  } cases[] = {
      {"01:01:00", {"x.wav", "1_1.wav", "hour2.wav", "1_2.wav", "min2.wav"}},
      {"02:22:00", {"x.wav", "2_2.wav", "hour3.wav", "20.wav", "2_1.wav", "min1.wav"}},
      {"14:00:00", {"x.wav", "14.wav", "hour1.wav", "xxx.wav"}},
      {"21:05:00", {"x.wav", "21.wav", "hour2.wav", "5.wav", "min3.wav"}},
      {"23:44:00", {"x.wav", "23.wav", "hour3.wav", "40.wav", "4.wav", "min1.wav"}},
      {"00:13:00", {"x.wav", "0.wav", "hour1.wav", "13.wav", "min3.wav"}},
      {"03:50:00", {"x.wav", "3.wav", "hour3.wav", "50.wav", "min3.wav"}},
  };
  for (const Case& c : cases) {
    start(c.time);
    lock(true);
    hold_key();
    EXPECT_EQ(said(), c.said) << c.time;
  }
}

// The forms of "hour" and "minute" by the Russian plural categories of the CLDR rules for
// whole numbers: one (n % 10 = 1, n % 100 != 11), few (n % 10 in 2..4, n % 100 not in 12..14),
// many (the rest). Every minute of a day, said on the key.
TEST_F(Chimeo, WordFormsFollowTheRussianPluralRules) {
  auto category = [](int n) {
    if (n % 10 == 1 && n % 100 != 11) return "one";
    if (n % 10 >= 2 && n % 10 <= 4 && !(n % 100 >= 12 && n % 100 <= 14)) return "few";
    return "many";
  };
  const std::map<std::string, std::string> hour_word = {{"one", "hour2.wav"}, {"few", "hour3.wav"}, {"many", "hour1.wav"}};
  const std::map<std::string, std::string> minute_word = {{"one", "min2.wav"}, {"few", "min1.wav"}, {"many", "min3.wav"}};
  settings({{"Проговаривать ежечасно", "Нет"}});
  start("00:00:10");
  lock(true);
  for (int h = 0; h < 24; ++h)
    for (int m = 0; m < 60; ++m) {
      forget();
      controls().longpress('5');
      controls().wait(216 * 60 - 108);  // the rest of the minute
      Texts words = said();
      ASSERT_GE(words.size(), 4u) << h << ":" << m;
      EXPECT_EQ(words[2], hour_word.at(category(h))) << h << ":" << m;
      EXPECT_EQ(words.back(), m == 0 ? "xxx.wav" : minute_word.at(category(m))) << h << ":" << m;
    }
}

TEST_F(Chimeo, ChimeModePlaysTheChimeOnly) {
  settings({{"Воспроизводить каждый час", "Куранты"}, {"Воспроизводить по кнопке вызова", "Куранты"}});
  start("10:00:00");
  controls().wait(kWholeAnnouncement);
  EXPECT_EQ(said(), Texts{"x.wav"});
  EXPECT_EQ(phone().log().with("SOUND")[0], "SOUND play 1 " + kClockFolder + "x.wav 1699");
}

// During a call neither sound nor vibration; while the media player plays, pulses without sound.
TEST_F(Chimeo, SilentDuringCallsAndBesideTheMediaPlayer) {
  start("09:59:59");
  set("call", "on");
  controls().wait(kWholeAnnouncement);
  EXPECT_EQ(said(), Texts{});
  EXPECT_EQ(vibra(), Texts{});

  sim::PhoneOptions options;
  options.clock = "2009-06-15 10:00:00";
  boot(options);
  set("mediaplayer", "playing");
  ASSERT_TRUE(PhoneTest::start("Chimeo"));
  controls().wait(kWholeAnnouncement);
  EXPECT_EQ(said(), Texts{});
  EXPECT_EQ(vibra(), (Texts{"VIBRA 50", "VIBRA 0", "VIBRA 50", "VIBRA 0", "VIBRA 50", "VIBRA 0", "VIBRA 50", "VIBRA 0"}));
}

// Four half-second pulses half a second apart, at the power set; a count of 0 gives none.
TEST_F(Chimeo, VibrationPulses) {
  start("10:00:00");
  controls().wait(kWholeAnnouncement);
  std::vector<sim::VibraCall> calls = phone().effects().of<sim::VibraCall>();
  ASSERT_EQ(calls.size(), 8u);
  uint64_t t = calls[0].tick;
  EXPECT_EQ(calls, (std::vector<sim::VibraCall>{{t, 50}, {t + 108, 0}, {t + 216, 50}, {t + 324, 0}, {t + 432, 50},
                                                 {t + 540, 0}, {t + 648, 50}, {t + 756, 0}}));
  settings({{"Кол-во вибраций", "0"}});
  start("10:00:00");
  controls().wait(kWholeAnnouncement);
  EXPECT_EQ(vibra(), Texts{});
  EXPECT_EQ(said().size(), 4u);
  // Switched off in the settings: no pulse either.
  settings({{"Кол-во вибраций", "4"}, {"Использовать вибру", "Нет"}});
  start("10:00:00");
  controls().wait(kWholeAnnouncement);
  EXPECT_EQ(vibra(), Texts{});
}

TEST_F(Chimeo, TheKeyHeldAnnouncesOnceAndOnlyWhenLocked) {
  start("12:34:00");
  hold_key();
  EXPECT_EQ(said(), Texts{});
  lock(true);
  controls().press('5');
  controls().wait(216 * 5);
  controls().release('5');
  controls().wait(kWholeAnnouncement);
  Texts words = said();
  EXPECT_EQ(std::count(words.begin(), words.end(), "x.wav"), 1);
  EXPECT_EQ(words, (Texts{"x.wav", "12.wav", "hour1.wav", "30.wav", "4.wav", "min1.wav"}));
  // Another key does nothing.
  forget();
  controls().longpress('6');
  controls().wait(kWholeAnnouncement);
  EXPECT_EQ(said(), Texts{});
}

// A message about another sound clears the handle: the chain stops there.
TEST_F(Chimeo, AnotherSoundsMessageStopsTheChain) {
  put_file("0:\\other.wav", std::string(""));
  start("12:34:00");
  lock(true);
  controls().longpress('5');  // x.wav plays
  phone().tasks().post(MMI_CEPID, 359, (77 << 16) | SOUND_EVENT_ENDED, nullptr, nullptr);
  controls().wait(kWholeAnnouncement);
  EXPECT_EQ(said(), Texts{"x.wav"});
}

// A missing recording ends the announcement there.
TEST_F(Chimeo, AMissingRecordingStopsTheChain) {
  std::filesystem::remove(host_path(kClockFolder + "hour1.wav"));
  start("12:00:00");
  controls().wait(kWholeAnnouncement);
  EXPECT_EQ(said(), (Texts{"x.wav", "12.wav"}));
  EXPECT_EQ(phone().log().with("SOUND").back(), "SOUND cannot play " + kClockFolder + "hour1.wav");
}

TEST_F(Chimeo, AFullHookChainRefusesTheStart) {
  boot();
  set("hookchain", "full");
  ASSERT_TRUE(PhoneTest::start("Chimeo"));
  EXPECT_EQ(phone().log().with("MSG").back(), "MSG 1 Chimeo. Невозможно зарегистрировать обработчик!");
  EXPECT_EQ(phone().log().lines().back(), "END Chimeo");
}

// Switched off in the middle of a pulse: the vibrator goes off and nothing is left behind.
TEST_F(Chimeo, SwitchOffLeavesTheVibratorOff) {
  start("10:00:00");
  controls().wait(50);
  EXPECT_EQ(vibra(), Texts{"VIBRA 50"});
  controls().switch_off();
  EXPECT_EQ(vibra().back(), "VIBRA 0");
  Texts ends = phone().log().with("END");
  EXPECT_NE(std::find(ends.begin(), ends.end(), "END Chimeo"), ends.end());
}

// A message for every CSM, so that the idle screen and its icon are drawn.
void nudge(sim::Phone& phone) {
  phone.tasks().post(MMI_CEPID, 0x7FF0, 0, nullptr, nullptr);
  phone.run_until_idle();
}

// The icon's middle is light; the wallpaper there is dark blue.
bool icon_shown(sim::Phone& phone) { return phone.screen().pixel(6, 36) == sim::rgb565(250, 250, 240); }

TEST_F(Chimeo, ReloadsItsSettingsWhenTold) {
  start("12:30:00");
  nudge(phone());
  EXPECT_TRUE(icon_shown(phone()));
  settings({{"Показывать иконку", "Нет"}});
  phone().tasks().post(MMI_CEPID, MSG_RECONFIGURE_REQ, 0, const_cast<char*>("0:\\zbin\\ETC\\chimeo.bcfg"), nullptr);
  phone().run_until_idle();
  EXPECT_EQ(phone().log().with("MSG"), Texts{"MSG 1 Chimeo config updated!"});
  EXPECT_FALSE(icon_shown(phone()));
  // Another program's settings file reloads nothing.
  phone().tasks().post(MMI_CEPID, MSG_RECONFIGURE_REQ, 0, const_cast<char*>("0:\\ZBin\\etc\\Sonetta.bcfg"), nullptr);
  phone().run_until_idle();
  EXPECT_EQ(phone().log().with("MSG").size(), 1u);
}

TEST_F(Chimeo, NoIconWithoutItsFile) {
  std::filesystem::remove(host_path(kClockFolder + "Chimeo.png"));
  start("12:30:00");
  nudge(phone());
  EXPECT_FALSE(icon_shown(phone()));
}

class ChimeoFamilies : public ChimeoTest, public ::testing::WithParamInterface<sim::Family> {};

TEST_P(ChimeoFamilies, TheIconOnTheIdleScreen) {
  sim::PhoneOptions options;
  options.family = GetParam();
  options.width = sim::family_screen(GetParam()).width;
  options.height = sim::family_screen(GetParam()).height;
  start("12:30:00", options);
  nudge(phone());
  expect_screen(GetParam() == sim::Family::sgold ? "chimeo_idle" : "chimeo_idle-newsgold");
}

PHONE_FAMILIES(ChimeoFamilies);

}  // namespace
