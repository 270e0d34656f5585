// Reading the name-day and reminder files: lines "D.M:text" (8-bit, in the chosen code page),
// ";" lines skipped, for today and the next days.
#include "dates.h"
#include "feastly.h"

#define DAY_BUFFERS 5
#define DAY_BUFFER_SIZE 1024
#define TEXT_CAP 512  // what one file may add to the texts, all days together
#define NAMES_CUT 96
#define REMINDERS_CUT 116

char* next_den;
char* next_mesic;
char* dnesni_jmeno;
char* dnesni_poznamka;
char* load_den;
char* load_mesic;
char* rmnd_den;
char* rmnd_mesic;

int ShownNextDays(void) { return maxPredict > MAX_NEXT_DAYS ? MAX_NEXT_DAYS : int(maxPredict); }

void getNextDay(int day, int month, int year, int n) { DayList(day, month, year, n, next_den, next_mesic); }

// The whole file with a zero after it; null when it cannot be opened or the heap cannot hold it.
static char* ReadWhole(const char* path) {
  unsigned int err;
  int f = fopen(path, A_ReadOnly, P_READ, &err);
  if (f == -1) return nullptr;
  int size = lseek(f, 0, 2, &err, &err);
  char* text = size >= 0 ? static_cast<char*>(malloc(size_t(size) + 1)) : nullptr;
  if (text) {
    lseek(f, 0, 0, &err, &err);
    int got = fread(f, text, size, &err);
    text[got > 0 ? got : 0] = 0;
  }
  fclose(f, &err);
  return text;
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits; a long run stays at 100 and so counts as the largest day or month.
static int ReadNumber(const char*& p) {
  int value = 0;
  for (; IsDigit(*p); ++p)
    if (value < 100) value = value * 10 + (*p - '0');
  return value;
}

// "D.M:" at p: the day, the month and where the text starts.
static bool DateAt(const char* p, int& day, int& month, const char*& text) {
  if (!IsDigit(*p)) return false;
  day = ReadNumber(p);
  if (*p++ != '.' || !IsDigit(*p)) return false;
  month = ReadNumber(p);
  if (*p != ':') return false;
  if (day >= 32) day = 31;
  if (month >= 13) month = 12;
  text = p + 1;
  return true;
}

enum FileKind { NAMES, REMINDERS };

struct DayTexts {
  char* day[DAY_BUFFERS];
  int total;  // bytes in all the buffers
};

static void Append(char* to, const char* text, int n) {
  to += strlen(to);
  memcpy(to, text, size_t(n));
  to[n] = 0;
}

// A line for shown day k; false when the texts are full and the file is to be left.
static bool AddLine(DayTexts& texts, FileKind kind, int k, const char* text, int len) {
  if (texts.total >= TEXT_CAP || texts.total + len > TEXT_CAP) return false;
  char* to = texts.day[k];
  int start = int(strlen(to));
  if (kind == NAMES) {
    if (*to) {
      Append(to, "\n  ", 3);
      if (k == 0)
        Append(to, "*", 1);
      else
        for (int i = 0; i < k; ++i) Append(to, "+", 1);
    }
  } else {
    if (*to) Append(to, "\n-", 2);
    if (k >= 1) sprintf(to + strlen(to), "%d.%d.: ", next_den[k], next_mesic[k]);
    rmnd_den[1] = next_den[0];
    rmnd_mesic[1] = next_mesic[0];
  }
  Append(to, text, len);
  texts.total += int(strlen(to)) - start;
  return true;
}

static void Collect(DayTexts& texts, FileKind kind, const char* file) {
  int shown = ShownNextDays();
  bool line_start = true;
  for (const char* p = file; *p;) {
    if (line_start && *p == ';') {
      while (uint8_t(*p) >= 0x20) ++p;
      continue;
    }
    if (uint8_t(*p) < 0x20) {
      line_start = true;
      ++p;
      continue;
    }
    line_start = false;
    int day, month;
    const char* text;
    if (!DateAt(p, day, month, text)) {
      ++p;
      continue;
    }
    const char* end = text;
    while (uint8_t(*end) >= 0x20) ++end;
    int len = int(end - text);
    if (len > TEXT_CAP) len = TEXT_CAP;
    for (int k = 0; k <= shown; ++k)
      if (next_den[k] == day && next_mesic[k] == month && !AddLine(texts, kind, k, text, len)) return;
    p = end;
  }
}

// Text joined into a fixed buffer; `length` counts everything offered, kept or not.
struct Joined {
  char* to;
  int size;
  int length;
};

static void Join(Joined& j, const char* text) {
  for (; *text; ++text, ++j.length)
    if (j.length < j.size - 1) j.to[j.length] = *text;
  j.to[j.length < j.size - 1 ? j.length : j.size - 1] = 0;
}

// The parts of the shown days, between non-empty ones the separator, cut with " ..." when the
// whole would reach size - 1 characters.
static void JoinDays(DayTexts& texts, FileKind kind, char* to, int size, int cut) {
  Joined j = {to, size, 0};
  *to = 0;
  int shown = ShownNextDays();
  for (int k = 0; k <= shown; ++k) {
    if (!*texts.day[k]) continue;
    if (j.length) Join(j, kind == NAMES ? "\n  " : "\n-");
    if (kind == NAMES)
      for (int i = 0; i < k; ++i) Join(j, "+");
    Join(j, texts.day[k]);
  }
  if (j.length >= size - 1) strcpy(to + cut, " ...");
}

static void ReadDays(FileKind kind, const char* path, char* to, int size, int cut) {
  TDate date;
  TTime time;
  GetDateTime(&date, &time);
  getNextDay(date.day, date.month, int(date.year), ShownNextDays());
  *to = 0;
  char* buffers = static_cast<char*>(malloc(DAY_BUFFERS * DAY_BUFFER_SIZE));
  if (!buffers) return;
  DayTexts texts = {{}, 0};
  for (int k = 0; k < DAY_BUFFERS; ++k) {
    texts.day[k] = buffers + k * DAY_BUFFER_SIZE;
    *texts.day[k] = 0;
  }
  if (char* file = ReadWhole(path)) {
    Collect(texts, kind, file);
    mfree(file);
  }
  JoinDays(texts, kind, to, size, cut);
  mfree(buffers);
}

void nacti_jmena(void) {
  TDate date;
  TTime time;
  GetDateTime(&date, &time);
  load_den[1] = char(date.day);
  load_mesic[1] = char(date.month);
  ReadDays(NAMES, cfgLngCodePage == CODE_PAGE_CZ_SK ? "0:\\ZBin\\etc\\jmena.cfg" : "0:\\ZBin\\etc\\namedays.cfg",
           dnesni_jmeno, NAMES_SIZE, NAMES_CUT);
}

void nacti_rmnd(void) {
  rmnd_den[1] = 0;
  rmnd_mesic[1] = 0;
  ReadDays(REMINDERS, "0:\\ZBin\\etc\\remind.cfg", dnesni_poznamka, REMINDERS_SIZE, REMINDERS_CUT);
}
