// Changing the association list: a section appended, replaced or removed.
#include "frame/safe_file.h"
#include "suffixa.h"

#define SECTION_TEXT_SIZE 1024
#define MESSAGE_SIZE 96
#define SHOWN_EXT 31

static const char* const value_keys[] = {"SMALL=", "BIG=", "ALTRUN="};

static void Tell(const char* format, const char* ext) {
  char shown[SHOWN_EXT + 1];
  strncpy(shown, ext, SHOWN_EXT);
  shown[SHOWN_EXT] = 0;
  char message[MESSAGE_SIZE];
  snprintf(message, MESSAGE_SIZE, format, shown);
  ShowMSG(1, message);
}

// A form's section can be written: extension and RUN given, every value on its line.
static int Writable(const EXT_SECTION* s) {
  if (!s->field[F_EXT][0] || !s->field[F_RUN][0]) {
    ShowMSG(1, "Nothing saved: Ext and RUN must not be empty!");
    return 0;
  }
  int ok = ExtensionNameOk(s->field[F_EXT]);
  for (int i = F_RUN; i < FIELD_COUNT; ++i) ok = ok && ListValueOk(s->field[i]);
  if (!ok) ShowMSG(1, "Nothing saved: a line break or ']' in the extension!");
  return ok;
}

// The section's lines; `separate` puts CR LF first, for a list whose last line has no break.
static int FormatSection(char* out, const EXT_SECTION* s, int separate) {
  int n = snprintf(out, SECTION_TEXT_SIZE, "%s[%s]\r\nRUN=%s\r\n", separate ? "\r\n" : "", s->field[F_EXT],
                   s->field[F_RUN]);
  for (int i = 0; i < 3; ++i)
    if (s->field[F_SMALL + i][0]) n += snprintf(out + n, SECTION_TEXT_SIZE - n, "%s%s\r\n", value_keys[i], s->field[F_SMALL + i]);
  return n;
}

static int NeedsBreak(const char* text, int size) { return size > 0 && text[size - 1] != '\n'; }

static char* ReadForChange(int* size) {
  const char* why;
  char* text = ReadList(size, &why);
  if (!text) ShowDialog_Error(1, "Can't open extension.cfg!", nullptr);
  return text;
}

int Save_new_ext(const EXT_SECTION* s) {
  if (!Writable(s)) return 0;
  int size;
  char* text = ReadForChange(&size);
  if (!text) return 0;
  char section[SECTION_TEXT_SIZE];
  int len = FormatSection(section, s, NeedsBreak(text, size));
  mfree(text);
  int result = AppendToList(section, len);
  if (result == APPEND_NOT_OPENED) {
    ShowDialog_Error(1, "Can't open extension.cfg!", nullptr);
    return 0;
  }
  if (result != APPEND_OK) {
    ShowDialog_Error(1, "Can't fwrite extension.cfg!", nullptr);
    return 0;
  }
  Tell("Extension '%s' was successfully added!", s->field[F_EXT]);
  return 1;
}

// Where a line begins with `c` at or after `from`: its offset, or `size`.
static int next_line_with(const char* text, int size, int from, char c) {
  for (int at = from; at < size; ++at)
    if ((at == 0 || text[at - 1] == '\n') && text[at] == c) return at;
  return size;
}

// The section headed by the whole line "[" ext "]": from its "[" to the next line beginning with
// "[" (or the end). 0 when there is none.
static int FindSection(const char* text, int size, const char* ext, int* start, int* end) {
  int len = int(strlen(ext));
  for (int at = next_line_with(text, size, 0, '['); at < size; at = next_line_with(text, size, at + 1, '[')) {
    int close = at + 1 + len;
    if (close < size && memcmp(text + at + 1, ext, len) == 0 && text[close] == ']' &&
        (close + 1 == size || text[close + 1] == '\r' || text[close + 1] == '\n')) {
      *start = at;
      *end = next_line_with(text, size, close, '[');
      return 1;
    }
  }
  return 0;
}

static int Replace(const char* text, int len) {
  SAFE_FILE f;
  if (SafeCreate(&f, EXTENSION_CFG) == 0) {
    SafeWrite(&f, text, len);
    if (SafeCommit(&f) == 0) return 1;
  }
  ShowDialog_Error(1, "Can't fwrite extension.cfg!", nullptr);
  return 0;
}

// The list without the section of `ext`, and then `s` at its end when given.
static int Rewrite(const char* ext, const EXT_SECTION* s) {
  int size;
  char* text = ReadForChange(&size);
  if (!text) return 0;
  int start, end;
  if (!FindSection(text, size, ext, &start, &end)) {
    mfree(text);
    Tell("Extension %s is not in the list!", ext);
    return 0;
  }
  char* out = static_cast<char*>(malloc(size + SECTION_TEXT_SIZE));
  if (!out) {
    mfree(text);
    ShowMSG(1, "out of memory!");
    return 0;
  }
  memcpy(out, text, start);
  memcpy(out + start, text + end, size - end);
  int len = start + size - end;
  mfree(text);
  if (s) len += FormatSection(out + len, s, NeedsBreak(out, len));
  int done = Replace(out, len);
  mfree(out);
  return done;
}

int Save_ext(const char* old_ext, const EXT_SECTION* s) {
  if (!Writable(s) || !Rewrite(old_ext, s)) return 0;
  Tell("Extension '%s' was successfully added!", s->field[F_EXT]);
  return 1;
}

int del_ext(const char* ext) { return Rewrite(ext, nullptr); }

void update_vara(void) {
  WSHDR* path = AllocWS(64);
  if (!path) return;
  wsprintf(path, "%t", ASSOCIATION_LOADER);
  ExecuteFile(path, nullptr, nullptr);
  FreeWS(path);
}
