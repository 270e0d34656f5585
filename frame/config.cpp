// Loading a configuration block from its settings file, and the reconfiguration request.
#include "config.h"

#include "frame.h"

const char* successed_config_filename;

#define CONFIG_PATH_SIZE 64

static char primary_path[CONFIG_PATH_SIZE];
static char fallback_path[CONFIG_PATH_SIZE];

int LoadConfigData(void* block, int size, const char* path) {
  char* scratch = static_cast<char*>(malloc(size_t(size)));
  if (!scratch) return -1;
  unsigned int err;
  int result = -1;
  bool loaded = false;
  int f = fopen(path, A_ReadOnly | A_BIN, P_READ, &err);
  if (f != -1) {
    // A longer file is fine: only its first bytes are the block.
    loaded = fread(f, scratch, size, &err) == size;
    if (loaded) memcpy(block, scratch, size_t(size));
    fclose(f, &err);
  }
  if (loaded) {
    result = 0;
  } else {
    // Missing or short: the block in memory becomes the file.
    f = fopen(path, A_ReadWrite | A_Create | A_Truncate, P_READ | P_WRITE, &err);
    if (f != -1) {
      result = fwrite(f, block, size, &err) == size ? 0 : -1;
      fclose(f, &err);
    }
  }
  mfree(scratch);
  if (result == 0) successed_config_filename = path;
  return result;
}

int LoadConfigData(const char* path) { return LoadConfigData(config_file.block, config_file.size, path); }

int InitConfig(void) {
  if (!primary_path[0]) {
    snprintf(primary_path, sizeof primary_path, "4:\\ZBin\\etc\\%s.bcfg", config_file.name);
    snprintf(fallback_path, sizeof fallback_path, "0:\\ZBin\\etc\\%s.bcfg", config_file.name);
  }
  if (LoadConfigData(primary_path) >= 0) return 4;
  if (LoadConfigData(fallback_path) >= 0) return 0;
  return -1;
}

static char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

int ConfigPathEquals(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (upper_ascii(*a) != upper_ascii(*b)) return 0;
    if (!*a) return 1;
  }
}

int ReloadConfigOnRequest(const GBS_MSG* msg) {
  const char* path = static_cast<const char*>(MsgData0(msg));
  if (MsgId(msg) != MSG_RECONFIGURE_REQ || !path || !successed_config_filename) return 0;
  if (!ConfigPathEquals(path, successed_config_filename)) return 0;
  InitConfig();
  return 1;
}

void ShowConfigUpdated(void) {
  char text[96];
  snprintf(text, sizeof text, "%s config updated!", config_file.name);
  ShowMSG(1, text);
}
