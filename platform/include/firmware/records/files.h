// Records of the file services.
#pragma once

#include "layout.h"

// Directory entry filled by FindFirstFile / FindNextFile.
struct DIR_ENTRY {
  uint8_t unk0[40];
  uint32_t file_size;
  uint16_t file_attr;
  uint8_t unk46[123];
  char file_name[256];  // up to 255 bytes and the zero
  uint8_t unk425[15];
};
FW_LAYOUT(DIR_ENTRY, 440);
FW_OFFSET(DIR_ENTRY, file_size, 40);
FW_OFFSET(DIR_ENTRY, file_attr, 44);
FW_OFFSET(DIR_ENTRY, file_name, 169);

// File status record filled by GetFileStats.
struct FSTATS {
  uint32_t unk0;
  uint32_t size;
  uint32_t unk8[8];
};
FW_LAYOUT(FSTATS, 40);
FW_OFFSET(FSTATS, size, 4);
