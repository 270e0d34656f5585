// Replacing a file without ever losing it: the new content goes to a fresh temporary file beside
// the target, every write count and the close are checked, and only then is the old file renamed
// aside, the new one renamed to the target's name and the old one deleted. A failure at any step
// undoes the renames and deletes the temporary file, so that at every moment the user's content
// exists whole, under its own name or under a backup name beside it (fmove never replaces an
// entry, so no rename can overwrite anything).
//
//   SAFE_FILE f;
//   if (SafeCreate(&f, path) == 0) {
//     SafeWrite(&f, head, sizeof head);
//     SafeWrite(&f, body, n);
//     ok = SafeCommit(&f) == 0;    // also after a failed write: it then cleans up and fails
//   }
#pragma once

#include "frame.h"

#define SAFE_PATH_SIZE 264  // a 255-byte path and a suffix

// The step that failed, for what the user is told.
#define SAFE_OK 0
#define SAFE_NOT_CREATED 1   // no temporary file could be made
#define SAFE_NOT_WRITTEN 2   // a write came short or failed
#define SAFE_NOT_CLOSED 3    // the close reported an error
#define SAFE_NOT_REPLACED 4  // a rename was refused

struct SAFE_FILE {
  int fd;
  int failed;                    // SAFE_OK or the step that failed
  char target[SAFE_PATH_SIZE];
  char temp[SAFE_PATH_SIZE];
};

// Opens a temporary file beside `path`; 0, or -1 when none could be made (nothing changed).
int SafeCreate(SAFE_FILE* f, const char* path);
// Writes all of it or marks the file failed; 0 or -1.
int SafeWrite(SAFE_FILE* f, const void* data, int len);
// Puts the new content in place; 0, or -1 with the target as it was before SafeCreate.
int SafeCommit(SAFE_FILE* f);
// Gives up: the temporary file is deleted, the target untouched.
void SafeAbort(SAFE_FILE* f);
