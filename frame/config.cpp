// Loading a configuration block from its settings file, and the reconfiguration request.
#include "config.h"

#include "frame.h"

const char* successed_config_filename;

#define CONFIG_PATH_SIZE 64

static char primary_path[CONFIG_PATH_SIZE];
static char fallback_path[CONFIG_PATH_SIZE];

// --- taking the values of a file ---------------------------------------------------------------
// A hand-edited or damaged file must not drive a program outside its block: each value is kept
// within what its record allows, as the settings editor checks it. The records' headers stay the
// program's own, so the walk always follows the layout the program reads.

static uint32_t ClampUnsigned(uint32_t v, uint32_t min, uint32_t max) { return v < min ? min : v > max ? max : v; }
static int32_t ClampSigned(int32_t v, int32_t min, int32_t max) { return v < min ? min : v > max ? max : v; }

// `value` is the file's, `kept` what the program had (its default at the first load).
static void TakeValue(const CFG_HDR* hdr, char* kept, const char* value, int size) {
  switch (hdr->type) {
    case CFG_UINT: {
      uint32_t v;
      memcpy(&v, value, 4);
      v = ClampUnsigned(v, hdr->min, hdr->max);
      memcpy(kept, &v, 4);
      return;
    }
    case CFG_INT: {
      int32_t v;
      memcpy(&v, value, 4);
      v = ClampSigned(v, int32_t(hdr->min), int32_t(hdr->max));
      memcpy(kept, &v, 4);
      return;
    }
    case CFG_CHECK: {
      uint32_t v;
      memcpy(&v, value, 4);
      v = v ? 1 : 0;
      memcpy(kept, &v, 4);
      return;
    }
    case CFG_CHOICE: {
      // Only the index: the labels are the program's.
      uint32_t v;
      memcpy(&v, value, 4);
      if (v < hdr->max) memcpy(kept, &v, 4);
      return;
    }
    case CFG_TEXT:
    case CFG_STRING:
      memcpy(kept, value, size_t(size));
      kept[hdr->max] = 0;
      return;
    case CFG_TIME: {
      CFG_TIME_VALUE t;
      memcpy(&t, value, sizeof t);
      if (t.hour > 23) t.hour = 23;
      if (t.min > 59) t.min = 59;
      memcpy(kept, &t, sizeof t);
      return;
    }
    case CFG_COLOUR:
      memcpy(kept, value, 4);
      if (uint8_t(kept[3]) > 100) kept[3] = 100;
      return;
    default:
      memcpy(kept, value, size_t(size));
      return;
  }
}

static void TakeValues(char* block, const char* file, int size) {
  int at = 0;
  while (at + int(sizeof(CFG_HDR)) <= size) {
    const CFG_HDR* hdr = reinterpret_cast<const CFG_HDR*>(block + at);
    int64_t value_size = cfg_value_size(hdr->type, hdr->max);
    at += int(sizeof(CFG_HDR));
    if (value_size < 0 || value_size > size - at) break;
    TakeValue(hdr, block + at, file + at, int(value_size));
    at += int(value_size);
  }
}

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
    if (loaded) TakeValues(static_cast<char*>(block), scratch, size);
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
      // A short file would be taken as written by an older version: none is better.
      if (result) unlink(path, &err);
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

static uint8_t upper_ascii(char c) { return uint8_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

int strcmp_nocase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int difference = upper_ascii(*a) - upper_ascii(*b);
    if (difference || !*a) return difference;
  }
}

int ConfigPathEquals(const char* a, const char* b) { return strcmp_nocase(a, b) == 0; }

int IsMyConfigRequest(const GBS_MSG* msg) {
  const char* path = static_cast<const char*>(MsgData0(msg));
  return MsgId(msg) == MSG_RECONFIGURE_REQ && path && successed_config_filename &&
         ConfigPathEquals(path, successed_config_filename);
}

int ReloadConfigOnRequest(const GBS_MSG* msg) {
  if (!IsMyConfigRequest(msg)) return 0;
  InitConfig();
  return 1;
}

void ShowConfigUpdated(void) {
  char text[96];
  snprintf(text, sizeof text, "%s config updated!", config_file.name);
  ShowMSG(1, text);
}
