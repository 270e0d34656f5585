// Notelet: two notes on the idle screen, chosen by the clock: one for the weekday and hour, one
// for the date. An idle-screen hook that stays until the phone is switched off.
#include "dates.h"
#include "frame/idle_hook.h"
#include "settings.h"

#define TICKS_PER_SECOND_HERE 262  // Notelet's own count
#define NOTE_SIZE 128
#define PATH_SIZE 192
#define NOTE_ATTR 0x22

static char tnote[NOTE_SIZE];
static char tnoted[NOTE_SIZE];
static int len_t;
static int len_td;
static char filename[PATH_SIZE];
static char filenamed[PATH_SIZE];
static GBSTMR update_tmr;

const APP_DESC app = {
    .name = "Notelet",
    .canvas = CANVAS_FIXED,
};

static int Get_week(void) {
  TDate date;
  TTime time;
  GetDateTime(&date, &time);
  return WeekdayOf(int(date.year), date.month, date.day);
}

static int InWindow(int hour) {
  int from = int(cfgtime1), to = int(cfgtime2);
  if (from <= to) return hour >= from && hour <= to;
  return hour >= from || hour <= to;  // past midnight
}

// Opens the first path that exists, for reading; -1 when none does.
static int OpenFirst(char* path, const char* first, const char* fallback) {
  unsigned int err;
  strcpy(path, first);
  int f = fopen(path, A_ReadOnly | A_BIN, P_READ, &err);
  if (f != -1) return f;
  strcpy(path, fallback);
  return fopen(path, A_ReadOnly | A_BIN, P_READ, &err);
}

// A note file: a 16-bit length n, then n UTF-16LE characters. The length is taken no further than
// the file holds, the text no further than the 127 characters of the buffer.
static int ReadNote(int f, char* to) {
  unsigned int err;
  *to = 0;
  int size = lseek(f, 0, 2, &err, &err);
  lseek(f, 0, 0, &err, &err);
  uint16_t n = 0;
  if (size < 2 || fread(f, &n, 2, &err) != 2) return 0;
  if (n > (size - 2) / 2) n = uint16_t((size - 2) / 2);
  WSHDR* ws = AllocWS(n);
  if (!ws) return 0;
  lseek(f, 0, 0, &err, &err);
  fread(f, ws->wsbody, (n + 1) * 2, &err);
  ws->wsbody[0] = n;
  ws_2str(ws, to, NOTE_SIZE - 1);
  FreeWS(ws);
  return int(strlen(to));
}

static void Todays_note(int date_note) {
  TDate date;
  TTime time;
  GetDateTime(&date, &time);
  char first[PATH_SIZE], fallback[PATH_SIZE];
  snprintf(first, sizeof first, "%s\\%d\\%d.tmo", root_dir, Get_week(), time.hour);
  snprintf(fallback, sizeof fallback, "%s\\%d\\0.tmo", root_dir, Get_week());
  unsigned int err;
  int week_note = OpenFirst(filename, first, fallback);
  // Without a weekday note the old one would stay on the screen: it is cleared.
  len_t = week_note != -1 ? ReadNote(week_note, tnote) : (*tnote = 0);
  if (date_note != -1) len_td = ReadNote(date_note, tnoted);
  if (week_note != -1) fclose(week_note, &err);
  if (date_note != -1) fclose(date_note, &err);
}

static void What_times(GBSTMR*);

static void StartUpdate(void) {
  int seconds = cfgupdate_time ? int(cfgupdate_time) : 1;  // 0 would read the notes every tick
  GBS_StartTimerProc(&update_tmr, seconds * TICKS_PER_SECOND_HERE, What_times);
}

static void What_times(GBSTMR*) {
  TDate date;
  TTime time;
  GetDateTime(&date, &time);
  if (!InWindow(time.hour)) {
    *tnote = *tnoted = 0;
    len_t = len_td = 0;
  } else {
    char first[PATH_SIZE], fallback[PATH_SIZE];
    snprintf(first, sizeof first, "%s\\0\\%d-%d,%d.tmo", root_dir, date.month, date.day, time.hour);
    snprintf(fallback, sizeof fallback, "%s\\0\\%d-%d.tmo", root_dir, date.month, date.day);
    int date_note = OpenFirst(filenamed, first, fallback);
    if (date_note == -1) {
      *tnoted = 0;
      len_td = 0;
    }
    Todays_note(date_note);
  }
  StartUpdate();
}

static void DrawNote(const char* note, int len, int x, int y, int x2, int y2, int font, int pen, int brush) {
  WSHDR* ws = AllocWS(len);
  if (!ws) return;
  wsprintf(ws, "%t", note);
  DrawString(ws, x, y, x2, y2, font, NOTE_ATTR, GetPaletteAdrByColorIndex(pen), GetPaletteAdrByColorIndex(brush));
  FreeWS(ws);
}

static int MyIDLECSM_onMessage(CSM_RAM* data, GBS_MSG* msg) {
  int result = old_icsm_onMessage(data, msg);
  GBS_StopTimer(&update_tmr);
  What_times(&update_tmr);
  if (cfgweek == CHOICE_YES && IdleCanvas(data)) {
    DrawNote(tnote, len_t, int(cfgx), int(cfgy), int(cfgx2), int(cfgy2), int(cfgfont), int(cfgcolor),
             int(cfgoutlcolor));
    DrawNote(tnoted, len_td, int(cfgxd), int(cfgyd), int(cfgxd2), int(cfgyd2), int(cfgdfont), int(cfgdcolor),
             int(cfgdoutlcolor));
  }
  return result;
}

// Makes the notes' folder, one level at a time.
static void MakeRoot(void) {
  unsigned int err;
  if (isdir(root_dir, &err)) return;
  char path[sizeof root_dir];
  for (int i = 0; root_dir[i]; ++i) {
    path[i] = root_dir[i];
    path[i + 1] = 0;
    if ((root_dir[i + 1] == '\\' || !root_dir[i + 1]) && i > 2 && !isdir(path, &err)) mkdir(path, &err);
  }
}

int main(const char*, const char*) {
  InitConfig();
  MakeRoot();
  InstallIdleHook(MyIDLECSM_onMessage, nullptr);
  StartUpdate();
  return 0;
}
