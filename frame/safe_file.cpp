// Replacing a file through a temporary one (see safe_file.h).
#include "safe_file.h"

// Names tried for the temporary file and the backup: the target's name with "~N" after it.
#define SAFE_NAME_TRIES 10

static int suffixed(char* out, const char* path, char tag, int n) {
  int len = snprintf(out, SAFE_PATH_SIZE, "%s~%c%d", path, tag, n);
  return len > 0 && len < SAFE_PATH_SIZE;
}

int SafeCreate(SAFE_FILE* f, const char* path) {
  f->fd = -1;
  f->failed = SAFE_NOT_CREATED;
  if (strlen(path) >= 256) return -1;
  strcpy(f->target, path);
  unsigned int err;
  // Exclusive creation: a name that exists already is never opened.
  for (int n = 0; n < SAFE_NAME_TRIES && f->fd == -1; ++n) {
    if (!suffixed(f->temp, path, 'n', n)) return -1;
    f->fd = fopen(f->temp, A_WriteOnly | A_Create | A_Exclusive | A_BIN, P_READ | P_WRITE, &err);
  }
  if (f->fd == -1) return -1;
  f->failed = SAFE_OK;
  return 0;
}

int SafeWrite(SAFE_FILE* f, const void* data, int len) {
  if (f->failed) return -1;
  unsigned int err;
  if (len > 0 && fwrite(f->fd, data, len, &err) != len) f->failed = SAFE_NOT_WRITTEN;
  return f->failed ? -1 : 0;
}

void SafeAbort(SAFE_FILE* f) {
  unsigned int err;
  if (f->fd != -1) fclose(f->fd, &err);
  f->fd = -1;
  unlink(f->temp, &err);
}

int SafeCommit(SAFE_FILE* f) {
  unsigned int err;
  int closed = fclose(f->fd, &err);
  f->fd = -1;
  if (!f->failed && closed != 0) f->failed = SAFE_NOT_CLOSED;
  if (f->failed) {
    SafeAbort(f);
    return -1;
  }
  FSTATS st;
  char old[SAFE_PATH_SIZE];
  int had_old = GetFileStats(f->target, &st, &err) != -1;
  if (had_old) {
    int moved = 0;
    for (int n = 0; n < SAFE_NAME_TRIES && !moved; ++n)
      moved = suffixed(old, f->target, 'o', n) && fmove(f->target, old, &err) == 0;
    if (!moved) {
      f->failed = SAFE_NOT_REPLACED;
      SafeAbort(f);
      return -1;
    }
  }
  if (fmove(f->temp, f->target, &err) != 0) {
    if (had_old) fmove(old, f->target, &err);
    f->failed = SAFE_NOT_REPLACED;
    SafeAbort(f);
    return -1;
  }
  // The new content is in place; a backup that cannot be deleted stays beside it.
  if (had_old) unlink(old, &err);
  return 0;
}
