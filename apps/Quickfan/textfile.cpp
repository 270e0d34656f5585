// The text formats of the menu folder: lines, fields and hexadecimal numbers.
#include "quickfan.h"

static unsigned int HexDigit(char c) {
  if (c >= '0' && c <= '9') return unsigned(c - '0');
  if (c >= 'A' && c <= 'F') return unsigned(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
  return 0;
}

unsigned int HexToInt(const char* s) {
  unsigned int value = 0;
  for (; *s; ++s) value = value * 16 + HexDigit(*s);
  return value;
}

static bool IsBreak(char c) { return c == '\r' || c == '\n'; }

char** ParseTextFile(char* text, int* count) {
  *count = 0;
  if (!text || !*text) return nullptr;
  // A run of breaks ends a line; only a run with more text after it starts another.
  int n = 1;
  for (char* p = text; *p;) {
    if (!IsBreak(*p)) {
      ++p;
      continue;
    }
    while (IsBreak(*p)) ++p;
    if (*p) ++n;
  }
  char** lines = static_cast<char**>(malloc(sizeof(char*) * size_t(n)));
  if (!lines) return nullptr;
  int i = 0;
  lines[i++] = text;
  for (char* p = text; *p;) {
    if (!IsBreak(*p)) {
      ++p;
      continue;
    }
    *p++ = 0;
    while (IsBreak(*p)) ++p;
    if (*p) lines[i++] = p;
  }
  *count = n;
  return lines;
}

int ParseLine(char* line, char** fields, char sep) {
  if (!*line) return 0;
  int n = 0;
  fields[n++] = line;
  for (char* p = line; *p; ++p) {
    if (*p != sep) continue;
    if (n == MAX_FIELDS) return 0;
    *p = 0;
    fields[n++] = p + 1;
  }
  return n;
}
