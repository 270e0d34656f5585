// The announcement: vibration pulses, then the opening sound or the chime, then the spoken time
// word by word, each step started by the player's message that the previous sound ended.
#include "chimeo.h"

TTime CurTime;
TDate date;
static int PLAY_ID;
// The step that follows when the current sound ends.
enum { STEP_NONE, STEP_HOUR_DIGIT, STEP_HOUR_WORD, STEP_MINUTES, STEP_MINUTE_UNITS, STEP_MINUTE_WORD };
static int NEXT_PLAY_FUNK;
static GBSTMR tmr_vibra;
static int vibra_count1;

#define PULSE_TICKS 108
#define NAME_SIZE 16

static void Play(const char* folder, const char* file) {
  WSHDR* wfolder = AllocWS(128);
  WSHDR* wfile = AllocWS(128);
  if (wfolder && wfile) {
    wsprintf(wfolder, "%t", folder);
    wsprintf(wfile, "%t", file);
    PLAYFILE_OPT options;
    zeromem(&options, sizeof options);
    options.count = 1;
    options.volume = volume;
    options.one = 1;
    PLAY_ID = PlayFile(12, wfolder, wfile, MMI_CEPID, MSG_SOUND, &options);
  }
  if (wfolder) FreeWS(wfolder);
  if (wfile) FreeWS(wfile);
}

static void PlayNamed(const char* name, int next) {
  char file[NAME_SIZE];
  snprintf(file, sizeof file, "%s.wav", name);
  NEXT_PLAY_FUNK = next;
  Play(folder_path, file);
}

static void PlayNumber(int n, int next) {
  char file[NAME_SIZE];
  snprintf(file, sizeof file, "%d.wav", n);
  NEXT_PLAY_FUNK = next;
  Play(folder_path, file);
}

// The Russian word forms: one form for 1 and 21, another for 2-4 and 22-23, a third for the rest.
static void SayHourDig(void) {
  int h = CurTime.hour;
  if (h == 1)
    PlayNamed("1_1", STEP_HOUR_WORD);
  else if (h == 2)
    PlayNamed("2_2", STEP_HOUR_WORD);
  else
    PlayNumber(h, STEP_HOUR_WORD);
}

static void SayHourVoice(void) {
  int h = CurTime.hour;
  if (h == 1 || h == 21)
    PlayNamed("hour2", STEP_MINUTES);
  else if ((h >= 2 && h <= 4) || h == 22 || h == 23)
    PlayNamed("hour3", STEP_MINUTES);
  else
    PlayNamed("hour1", STEP_MINUTES);
}

static void SayMinDig(void) {
  int units = CurTime.min % 10;
  if (units == 1)
    PlayNamed("1_2", STEP_MINUTE_WORD);
  else if (units == 2)
    PlayNamed("2_1", STEP_MINUTE_WORD);
  else
    PlayNumber(units, STEP_MINUTE_WORD);
}

static void SayMinAllDig(void) {
  int m = CurTime.min;
  if (m == 0)
    PlayNamed("xxx", STEP_NONE);
  else if (m < 10)
    SayMinDig();
  else if (m <= 20 || m % 10 == 0)
    PlayNumber(m, STEP_MINUTE_WORD);
  else
    PlayNumber(m / 10 * 10, STEP_MINUTE_UNITS);
}

static void SayMinVoice(void) {
  int m = CurTime.min, units = m % 10;
  if (m >= 10 && m <= 19)
    PlayNamed("min3", STEP_NONE);
  else if (units == 1)
    PlayNamed("min2", STEP_NONE);
  else if (units >= 2 && units <= 4)
    PlayNamed("min1", STEP_NONE);
  else
    PlayNamed("min3", STEP_NONE);
}

void OnSoundMessage(int param) {
  int handle = int(unsigned(param) >> 16), event = param & 0xFFFF;
  if (handle != PLAY_ID) {
    PLAY_ID = 0;
    return;
  }
  if (event != SOUND_EVENT_STOPPED && event != SOUND_EVENT_ENDED) return;
  switch (NEXT_PLAY_FUNK) {
    case STEP_HOUR_DIGIT: SayHourDig(); break;
    case STEP_HOUR_WORD: SayHourVoice(); break;
    case STEP_MINUTES: SayMinAllDig(); break;
    case STEP_MINUTE_UNITS: SayMinDig(); break;
    case STEP_MINUTE_WORD: SayMinVoice(); break;
    default: NEXT_PLAY_FUNK = STEP_NONE; break;
  }
}

// Half-second pulses half a second apart, as many as the setting says (none for 0).
static void start_vibra(void);
static void next_pulse(GBSTMR*) { start_vibra(); }

static void stop_vibra(GBSTMR*) {
  SetVibration(0);
  if (vibra_count1 > 0 && --vibra_count1 > 0) GBS_StartTimerProc(&tmr_vibra, PULSE_TICKS, next_pulse);
}

static void start_vibra(void) {
  if (Is_Vibra_Enabled != CHOICE_YES || IsCalling() || vibra_count1 <= 0) {
    vibra_count1 = 0;
    return;
  }
  SetVibration(int(vibra_power));
  GBS_StartTimerProc(&tmr_vibra, PULSE_TICKS, stop_vibra);
}

void StopVibra(void) {
  GBS_DelTimer(&tmr_vibra);
  vibra_count1 = 0;
  SetVibration(0);
}

// Also run by SUBPROC with the mode as its argument.
void SayTime(int mode) {
  vibra_count1 = int(vibra_count);
  start_vibra();
  // While the media player plays the pulses still come, but nothing is heard.
  const char* media = RamMediaPlayerState();
  if (media && media[0] == MEDIA_PLAYER_PLAYING) return;
  if (mode != MODE_CHIME) {
    PlayNamed("x", STEP_HOUR_DIGIT);
    return;
  }
  // The chime file, split at its last backslash.
  char folder[sizeof kurant_path];
  int cut = 0;
  for (int i = 0; kurant_path[i]; ++i)
    if (kurant_path[i] == '\\') cut = i + 1;
  memcpy(folder, kurant_path, size_t(cut));
  folder[cut] = 0;
  NEXT_PLAY_FUNK = STEP_NONE;
  Play(folder, kurant_path + cut);
}
