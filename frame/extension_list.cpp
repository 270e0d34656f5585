// The association list (see extension_list.h).
#include "extension_list.h"

int ListValueOk(const char* text) {
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) < 0x20) return 0;
  return 1;
}

int ExtensionNameOk(const char* ext) {
  if (!ext[0] || !ListValueOk(ext)) return 0;
  for (; *ext; ++ext)
    if (*ext == ']') return 0;
  return 1;
}

int AppendToList(const char* text, int len) {
  unsigned int err;
  int f = fopen(EXTENSION_CFG, A_WriteOnly | A_Append, P_WRITE, &err);
  if (f == -1) return APPEND_NOT_OPENED;
  int old_size = lseek(f, 0, 2, &err, &err);
  int result = APPEND_OK;
  if (old_size < 0 || fwrite(f, text, len, &err) != len) {
    // A full disk keeps no half section: the list ends where it ended.
    if (old_size >= 0) setfilesize(f, unsigned(old_size), &err);
    result = APPEND_NOT_WRITTEN;
  }
  if (fclose(f, &err) != 0 && result == APPEND_OK) result = APPEND_NOT_CLOSED;
  return result;
}
