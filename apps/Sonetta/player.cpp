// The player: starting, stopping and changing tracks, the seconds counter, the keys of the player
// screen and its drawing.
#include "sonetta.h"

char* filename;
char* showfilename;
char* files;
uint8_t numfiles;
int16_t currentfile;
static int16_t curfilerand;
int handle;
int playing;
int Paused;
static int act;
int statfn;
int imin, isec;
unsigned int time;
int Volume;
int vol_pos;
static const int sndVolume = 6;
int rep;
uint8_t randomplay;
static unsigned int randseed;
int my_gui_id;
static GBSTMR mytmr;
// playf's own first tick: an end found there waits for the next tick, so that a track of no
// length cannot start the next one from inside playf.
static int first_tick;

char* PlaylistEntry(int i) { return files + PATH_SIZE * i; }

const char* ExtractFileName(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\') name = p + 1;
  return name;
}

void UpdateShowName(void) {
  const char* name = ExtractFileName(filename);
  int n = 0;
  for (; n < SHOWN_NAME_SIZE - 1 && name[n]; ++n) showfilename[n] = name[n];
  showfilename[n] = 0;
  if (csmnames) UpdateCSMnameOfTrack();
}

// "Sonetta: " and the track's name (at most 127 characters), or the version without the setting.
void UpdateCSMnameOfTrack(void) {
  WSHDR* name = FamilyDescriptorName(&MAINCSM);
  if (!csmnames)
    wsprintf(name, "%t", "Sonetta v0.4");
  else if (statfn)
    wsprintf(name, "Sonetta: %.127t", ExtractFileName(filename));
  else
    wsprintf(name, "%t", "Sonetta: " NOT_LOADED);
}

static int randint(int n) {
  randseed = randseed * 134775813u + 1;
  return int((uint64_t(randseed) * uint64_t(n)) >> 32);
}

static void Play(const char* path) {
  if (IsCalling()) return;
  FSTATS stats;
  unsigned int err;
  if (GetFileStats(path, &stats, &err) == -1) return;
  const char* name = ExtractFileName(path);
  WSHDR* folder = AllocWS(128);
  WSHDR* file = AllocWS(128);
  if (folder && file) {
    str_2ws(folder, path, unsigned(name - path));
    str_2ws(file, name, 128);
    PLAYFILE_OPT options;
    zeromem(&options, sizeof options);
    options.count = 1;
    options.volume = sndVolume;
    options.one = 1;
    handle = PlayFile(0x0C, folder, file, GBS_GetCurCepid(), 0x167, &options);
  }
  if (folder) FreeWS(folder);
  if (file) FreeWS(file);
}

// The length of the current track in whole seconds.
static void TimeS(void) {
  uint16_t body[PATH_SIZE];
  SOUND_LENGTH req;
  zeromem(&req, sizeof req);
  req.kind = SOUND_LENGTH_KIND;
  CreateLocalWS(&req.path, body, PATH_SIZE - 1);
  str_2ws(&req.path, filename, PATH_SIZE - 1);
  SoundPlayLength(&req);
  time = req.ms / 1000;
}

static void stop_time(void) {
  act = 0;
  imin = 0;
  isec = 0;
  playing = 0;
}

static void ctsnd(void);
static void ctsnd_timer(GBSTMR*) { ctsnd(); }

// One second of the counter; the timer stops by not being armed again once `act` is cleared.
static void ctsnd(void) {
  if (act != 1) return;
  GBS_StartTimerProc(&mytmr, COUNTER_TICKS, ctsnd_timer);
  ++isec;
  DirectRedrawGUI_ID(my_gui_id);
  if (isec == 60) {
    ++imin;
    isec = 0;
  }
  // The track has ended once the count passes its length.
  if (!first_tick && unsigned(imin) * 60 + unsigned(isec) >= time + 1) {
    if (numfiles) {
      stop_time();
      filenf(1, rep);
    } else {
      stopf();
    }
  }
}

void playf(void) {
  statfn = 1;
  Paused = 0;
  UpdateShowName();
  Play(filename);
  imin = 0;
  isec = 0;
  act = 1;
  TimeS();
  first_tick = 1;
  ctsnd();
  first_tick = 0;
  playing = 1;
  SoundSetVolume(handle, Volume);
}

void StopCounter(void) { GBS_DelTimer(&mytmr); }

void stopf(void) {
  SoundStop(handle);
  stop_time();
}

void filenf(int direction, int repeat) {
  if (!repeat) {
    if (direction != 0 && direction != 1) return;
    if (randomplay) {
      // With one track there is no other to draw: it plays again.
      if (numfiles > 1) {
        curfilerand = currentfile;
        while (curfilerand == currentfile) curfilerand = int16_t(randint(numfiles));
        currentfile = curfilerand;
      }
    } else {
      currentfile = int16_t(currentfile + (direction == 1 ? 1 : -1));
    }
    if (currentfile >= numfiles) currentfile = 0;
    if (currentfile < 0) currentfile = int16_t(numfiles - 1);
  }
  strcpy(filename, PlaylistEntry(currentfile));
  stopf();
  playf();
}

int keycontrol(int key) {
  switch (key) {
    case LEFT_SOFT:
      if (!numfiles) break;
      if (playing) {
        stopf();
      } else {
        // Before any track has started, Play starts the current entry.
        if (!filename[0]) strcpy(filename, PlaylistEntry(currentfile));
        playf();
      }
      break;
    case RED_BUTTON:
      SoundStop(handle);
      return 1;
    case ENTER_BUTTON:
      if (!playing) {
        ShowMSG(1, "Is not Play!!!\nPress Play");
        break;
      }
      if (++Paused == 1) {
        act = 0;
        SoundPause(handle);
      } else {
        SoundResume(handle);
        act = 1;
        ctsnd();
        Paused = 0;
      }
      break;
    case UP_BUTTON:
      if (Volume < 4) {
        ++Volume;
        ++vol_pos;
      }
      SoundSetVolume(handle, Volume);
      break;
    case DOWN_BUTTON:
      if (Volume >= 1) {
        --Volume;
        --vol_pos;
      }
      SoundSetVolume(handle, Volume);
      break;
    case LEFT_BUTTON:
      if (numfiles) filenf(0, 0);
      break;
    case RIGHT_BUTTON:
      if (numfiles) filenf(1, 0);
      break;
  }
  return 0;
}

// A text from (x, y) to the bottom right, where the skin's fonts and colours say.
static void DrawText(WSHDR* text, int x, int y, int font, int attr, int pen) {
  DrawString(text, x, y, ScreenW() - 4, ScreenH() - 4 - GetFontYSIZE(font), font, attr,
             GetPaletteAdrByColorIndex(pen), GetPaletteAdrByColorIndex(23));
}

void DrawPlayer(WSHDR* text) {
  DrawPic(0, 0, PIC_BG);
  if (playing) DrawPic(int(POS_X[0]), int(POS_Y[0]), PIC_STOP);
  if (Paused == 1) DrawPic(int(POS_X[1]), int(POS_Y[1]), PIC_PLAY);
  str_2ws(text, statfn == 1 ? showfilename : NOT_LOADED, SHOWN_NAME_SIZE);
  DrawString(text, int(STR[0]), int(STR[1]), int(STR[2]), int(STR[3]), int(STR[4]), TEXT_ALIGNMIDDLE,
             GetPaletteAdrByColorIndex(int(STR[5])), GetPaletteAdrByColorIndex(23));
  DrawPic(int(POS_X[2]), int(POS_Y[2]), PIC_VOL_FON);
  if (vol_pos >= 1 && vol_pos <= 4) DrawPic(int(POS_X[4 + vol_pos]), int(POS_Y[4]), PIC_VOL_ITEM);
  wsprintf(text, "Vol %d", Volume);
  DrawText(text, int(STR[6]), int(STR[7]), int(STR[8]), TEXT_ALIGNLEFT, int(STR[9]));
  DrawPic(int(POS_X[3]), int(POS_Y[3]), rep ? PIC_REPEAT_ON : PIC_REPEAT_OFF);
  DrawPic(int(POS_X[4]), int(POS_Y[5]), randomplay ? PIC_SHUFFLE_ON : PIC_SHUFFLE_OFF);
  wsprintf(text, "Play: %d/%d", currentfile + 1, numfiles);
  DrawText(text, int(STR[10]), int(STR[11]), int(STR[12]), TEXT_ALIGNRIGHT, int(STR[13]));
  wsprintf(text, "%d:%02d/%d:%02d", imin, isec, time / 60, time % 60);
  DrawText(text, int(STR[14]), int(STR[15]), int(STR[16]), TEXT_ALIGNLEFT, int(STR[17]));
  TTime now;
  TDate date;
  GetDateTime(&date, &now);
  wsprintf(text, "%02d:%02d", now.hour, now.min);
  DrawText(text, int(STR[18]), int(STR[19]), int(STR[20]), 0, int(STR[21]));
}
