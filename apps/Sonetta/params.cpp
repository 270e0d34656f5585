// The parameters file: the playlist and the player's switches, kept between runs.
//   count (1 byte), then per entry its length L (2 bytes, the zero counted) and L bytes of path,
//   then repeat, random, volume and the volume indicator (1 byte each).
#include "frame/safe_file.h"
#include "sonetta.h"

static const char params_path[] = "0:\\ZBin\\Sonetta\\Sonetta.dat";

static int ReadAll(int f, void* buf, int len) {
  unsigned int err;
  return fread(f, buf, len, &err) == len;
}

// The whole file, or nothing: a file that is not as SaveParams writes it is ignored.
static int ReadParams(int f) {
  uint8_t count;
  if (!ReadAll(f, &count, 1) || count > MAX_FILES) return 0;
  for (int i = 0; i < count; ++i) {
    uint8_t len[2];
    if (!ReadAll(f, len, 2)) return 0;
    int l = len[0] | len[1] << 8;
    char* entry = PlaylistEntry(i);
    if (l == 0 || l > PATH_SIZE || !ReadAll(f, entry, l) || entry[l - 1] != 0) return 0;
  }
  uint8_t switches[4];
  if (!ReadAll(f, switches, 4)) return 0;
  numfiles = count;
  rep = switches[0];
  randomplay = switches[1];
  Volume = switches[2] > 4 ? 4 : switches[2];
  vol_pos = Volume;
  return 1;
}

void LoadParams(void) {
  unsigned int err;
  int f = fopen(params_path, A_ReadOnly | A_BIN, P_READ, &err);
  if (f == -1) return;
  if (!ReadParams(f)) {
    zeromem(files, MAX_FILES * PATH_SIZE);
    numfiles = 0;
    rep = 0;
    randomplay = 0;
    Volume = 0;
    vol_pos = 0;
  }
  fclose(f, &err);
}

// A failed save is not reported; it leaves the old file as it was.
void SaveParams(void) {
  SAFE_FILE f;
  if (SafeCreate(&f, params_path) != 0) return;
  SafeWrite(&f, &numfiles, 1);
  for (int i = 0; i < numfiles; ++i) {
    int l = int(strlen(PlaylistEntry(i))) + 1;
    uint8_t len[2] = {uint8_t(l), uint8_t(l >> 8)};
    SafeWrite(&f, len, 2);
    SafeWrite(&f, PlaylistEntry(i), l);
  }
  uint8_t switches[4] = {uint8_t(rep), randomplay, uint8_t(Volume), uint8_t(vol_pos)};
  SafeWrite(&f, switches, 4);
  SafeCommit(&f);
}
