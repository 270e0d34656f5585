// A program for the reader's tests: reads the archive it is started on with the dictionary's
// reader and writes what it finds beside it. NAME.txt holds "refused", or a line per index from
// -1 to maxcnt: "index offset packed unpacked" when un7z gives a buffer, "index none" when not;
// each buffer is written to NAME.index.
#include "apps/dictionary/sevenzip.h"
#include "frame/frame.h"

const APP_DESC app = {
    .name = "Un7zProbe",
    .canvas = CANVAS_FIXED,
};

static int create(const char* path) {
  unsigned int err;
  return fopen(path, A_WriteOnly | A_Create | A_Truncate | A_BIN, P_WRITE, &err);
}

static void put(int fd, const void* data, int size) {
  unsigned int err;
  fwrite(fd, data, size, &err);
}

static void report_streams(const char* fname, int report) {
  char line[64], path[256];
  for (int i = -1; i <= maxcnt; ++i) {
    int size = 0;
    unsigned char* out = un7z(i, &size);
    if (out) {
      sprintf(line, "%d %d %d %d\n", i, filepos[i], filesize[i], size);
      snprintf(path, sizeof path, "%s.%d", fname, i);
      int fd = create(path);
      put(fd, out, size);
      unsigned int err;
      fclose(fd, &err);
      mfree(out);
    } else {
      sprintf(line, "%d none\n", i);
    }
    put(report, line, strlen(line));
  }
}

int main(const char*, const char* fname) {
  char path[256];
  snprintf(path, sizeof path, "%s.txt", fname);
  int report = create(path);
  int size = 0;
  unsigned char* buf = loadfile(fname, &size);
  if (buf && un7zinit(buf, size)) {
    report_streams(fname, report);
    un7zexit();
  } else {
    put(report, "refused\n", 8);
  }
  unsigned int err;
  fclose(report, &err);
  mfree(buf);
  SUBPROC(reinterpret_cast<void*>(ElfKiller));
  return 0;
}
