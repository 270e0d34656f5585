// The sound player's records.
#pragma once

#include "layout.h"
#include "text.h"

// Options of PlayFile: the count word 1, the volume level 0..6 at 12 and the word 1 at 16; the
// rest zero.
struct PLAYFILE_OPT {
  uint16_t count;
  uint16_t zero2;
  uint32_t zero4;
  uint32_t zero8;
  uint32_t volume;
  uint32_t one;
  uint32_t zero20;
};
FW_LAYOUT(PLAYFILE_OPT, 24);
FW_OFFSET(PLAYFILE_OPT, zero4, 4);
FW_OFFSET(PLAYFILE_OPT, volume, 12);
FW_OFFSET(PLAYFILE_OPT, one, 16);

// A length query of SoundPlayLength: the kind 0x2000, the file's full path as a wide string
// (a local header over the caller's body); the phone fills the length in milliseconds, 0 for a
// file it cannot play.
struct SOUND_LENGTH {
  uint16_t kind;
  uint16_t zero2;
  WSHDR path;
  uint32_t ms;
  uint32_t zero28[2];
};
FW_LAYOUT(SOUND_LENGTH, 36);
FW_OFFSET(SOUND_LENGTH, path, 4);
FW_OFFSET(SOUND_LENGTH, ms, 24);
