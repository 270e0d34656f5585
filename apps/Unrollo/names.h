// Entry names as the phone's file system takes them: 8-bit, code page 1251.
//
// A file header's name field holds an 8-bit name. With the Unicode flag (0x200) the 8-bit name,
// in which the archiver wrote '?' for what it could not represent, is followed by a zero byte and
// the name in a compact 16-bit encoding; a field with the flag but no zero byte is UTF-8.
// Archives made on Unix hosts store names as UTF-8 bytes. Such names are converted to code page
// 1251, a character it cannot hold becoming '_'; any other name is used as it stands.
#pragma once

#include <stdint.h>

// Writes the name of `field` (size bytes) to `out` as a zero-terminated 8-bit name of at most
// `room` bytes; false when it does not fit. Damaged fields give shorter names, never a read past
// the field.
bool DecodeName(const uint8_t* field, int size, bool unicode, bool utf8_host, char* out, int room);
