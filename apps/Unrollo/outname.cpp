/*
 * Builds extraction paths in the shared filename buffer. SetOutputFolder must run first: it writes
 * the archive path with its extension replaced by a backslash and creates that folder. Each entry
 * name then goes at NameArea, within NameRoom bytes. SafeName refuses names that are empty, start
 * with a separator, contain ':' or have a '..' part. prepname creates the folders along a name,
 * parents first.
 */
#include "outname.h"

#include "unpack.h"

char filename[FILENAME_SIZE];
char* NameArea;
int NameRoom;

bool SetOutputFolder(const char* archive) {
  int length = int(strlen(archive));
  if (length + 2 > FILENAME_SIZE) return false;
  strcpy(filename, archive);
  int cut = length - 1;
  while (cut >= 1 && filename[cut] != '.') --cut;
  if (cut < 1) return false;
  // The folder's own name: empty, "." or ".." would put the entries into the archive's folder
  // or the one above it.
  int part = cut;
  while (part > 0 && filename[part - 1] != '\\' && filename[part - 1] != ':') --part;
  bool dots_only = true;
  for (int i = part; i < cut; ++i) dots_only = dots_only && filename[i] == '.';
  if (dots_only) return false;
  filename[cut] = 0;
  mkdir(filename, &err);
  filename[cut] = '\\';
  NameArea = filename + cut + 1;
  // For "4:\a.rar", cut is 4: the folder is "4:\a", names start at index 5, and one byte is kept
  // for the terminator.
  NameRoom = FILENAME_SIZE - (cut + 1) - 1;
  return true;
}

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SafeName(const char* name) {
  if (name[0] == 0 || IsSeparator(name[0])) return false;
  for (const char* part = name; *part;) {
    const char* end = part;
    while (*end && !IsSeparator(*end)) {
      if (*end == ':') return false;
      ++end;
    }
    if (end - part == 2 && part[0] == '.' && part[1] == '.') return false;
    part = *end ? end + 1 : end;
  }
  return true;
}

void prepname(void) {
  for (char* p = NameArea + 1; *p; ++p) {
    if (*p != '\\') continue;
    *p = 0;
    mkdir(filename, &err);
    *p = '\\';
  }
}
