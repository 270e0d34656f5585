// Loads its settings as every program does and writes what it reads, one value a line, into
// 0:\values.txt; then unloads.
#include "frame/frame.h"
#include "settings.h"

DEFINE_CONFIG(probe_config, PROBE_CONFIG);
USE_CONFIG_FILE(probe_config, "ConfigProbe");

const APP_DESC app = {
    .name = "ConfigProbe",
};

int main(const char*, const char*) {
  InitConfig();
  char text[256];
  int n = snprintf(text, sizeof text,
                   "u %u\ni %d\nc %u\nt %s\ns %s\nch %d\npos %u %u\ncol %d %d %d %d\ntm %d:%d\nr %d %d %d %d\n", u, i,
                   c, t, s, ch, px, py, col[0], col[1], col[2], col[3], tm.hour, tm.min, r.x, r.y, r.x2, r.y2);
  unsigned int err;
  int f = fopen("0:\\values.txt", A_WriteOnly | A_Create | A_Truncate | A_BIN, P_READ | P_WRITE, &err);
  if (f != -1) {
    fwrite(f, text, n, &err);
    fclose(f, &err);
  }
  SUBPROC(reinterpret_cast<void*>(ElfKiller));
  return 0;
}
