// Reading the association list into sections.
#include "suffixa.h"

EXT_SECTION sections[MAX_SECTIONS];
int sections_count;

// A key's index plus F_RUN gives its field: RUN is 1, SMALL 2, BIG 3 and ALTRUN 4.
static const char* const keys[] = {"RUN=", "SMALL=", "BIG=", "ALTRUN="};

char* ReadList(int* size, const char** why) {
  unsigned int err;
  int f = fopen(EXTENSION_CFG, A_ReadOnly | A_BIN, P_READ, &err);
  if (f == -1) {
    *why = "can't open extension.cfg!";
    return nullptr;
  }
  // Seeking to the end (mode 2) gives the length, then the file goes back to the start. A negative
  // length allocates nothing and is reported as out of memory.
  int len = lseek(f, 0, 2, &err, &err);
  lseek(f, 0, 0, &err, &err);
  char* text = len < 0 ? nullptr : static_cast<char*>(malloc(len + 1));
  if (!text) {
    fclose(f, &err);
    *why = "out of memory!";
    return nullptr;
  }
  int got = 0;
  // fread may return fewer bytes than asked, so it loops. A zero or failed read leaves got short,
  // and the whole read counts as failed.
  while (got < len) {
    int n = fread(f, text + got, len - got, &err);
    if (n <= 0) break;
    got += n;
  }
  fclose(f, &err);
  if (got != len) {
    mfree(text);
    *why = "can't read extension.cfg!";
    return nullptr;
  }
  // The zero stops line_end at the end of the text when the last line has no line break.
  text[len] = 0;
  *size = len;
  return text;
}

static int line_end(char c) { return c == '\r' || c == '\n' || c == 0; }

// Copies the rest of the line into a field; 1 when it did not fit.
static int copy_value(char* field, const char* from, const char** next) {
  int n = 0;
  int cut = 0;
  for (; !line_end(from[n]); ++n) {
    if (n < FIELD_SIZE - 1)
      field[n] = from[n];
    else
      cut = 1;
  }
  field[n < FIELD_SIZE - 1 ? n : FIELD_SIZE - 1] = 0;
  *next = from + n;
  return cut;
}

// A header "[" name "]" that is the whole line; 0 for anything else.
static int header(const char* p, const char** next) {
  // n runs from the '[' to the line end, so "[png]" gives 5 and "[]" gives 2, an empty name the
  // menu shows as "Error". A lone "[" fails the ']' check.
  int n = 1;
  while (!line_end(p[n])) ++n;
  *next = p + n;
  if (p[n - 1] != ']' || n < 2) return 0;
  for (int i = 1; i < n - 1; ++i)
    if (static_cast<unsigned char>(p[i]) < 0x20) return 0;
  return n;
}

void load_data(void) {
  // Cleared on every load, so a reload after a change leaves nothing of the old list behind.
  sections_count = 0;
  zeromem(sections, sizeof sections);
  int size = 0;
  const char* why;
  char* text = ReadList(&size, &why);
  if (!text) {
    ShowMSG(1, why);
    return;
  }
  int dropped = 0;
  EXT_SECTION* current = nullptr;
  const char* p = text;
  const char* end = text + size;
  while (p < end) {
    if (*p == '\r' || *p == '\n') {
      ++p;
      continue;
    }
    if (*p == ';') {
      while (!line_end(*p)) ++p;
      continue;
    }
    if (*p == '[') {
      const char* after;
      int n = header(p, &after);
      // A parse error stops reading, and the sections read so far stay listed.
      if (!n) {
        ShowMSG(1, "Parse error!");
        break;
      }
      current = nullptr;
      if (sections_count < MAX_SECTIONS) {
        current = &sections[sections_count++];
        // The name without its brackets.
        int name_len = n - 2;
        // A name that is cut is marked too_long, so it can be listed but not edited.
        if (name_len > FIELD_SIZE - 1) {
          name_len = FIELD_SIZE - 1;
          current->too_long = 1;
        }
        memcpy(current->field[F_EXT], p + 1, name_len);
        current->field[F_EXT][name_len] = 0;
      } else {
        dropped = 1;
      }
      p = after;
      continue;
    }
    int key = 0;
    while (key < 4 && strncmp(p, keys[key], strlen(keys[key])) != 0) ++key;
    if (key == 4) {
      ShowMSG(1, "Parse error!");
      break;
    }
    const char* value = p + strlen(keys[key]);
    char scratch[FIELD_SIZE];
    // A value before any section, or of a section past the last listed, goes nowhere.
    char* field = current ? current->field[F_RUN + key] : scratch;
    // copy_value moves p to the end of the line.
    if (copy_value(field, value, &p) && current) current->too_long = 1;
  }
  mfree(text);
  // One message, however many sections were dropped.
  if (dropped) ShowMSG(1, "Only the first 128 extensions are listed!");
}
