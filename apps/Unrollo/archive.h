// The RAR 1.5-4 block format as the walk reads it. Multi-byte fields are little-endian.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define MARK_SIZE 7
#define METHOD_STORE 0x30
#define FLAG_SOLID 0x10
#define FLAG_ENCRYPTED 0x04
#define FLAG_UNICODE_NAME 0x200
// Bits 5-7 of a file header's flags: the dictionary, DICTIONARY_MIN << n; all three set marks a
// folder instead.
#define FLAG_DIRECTORY 0xE0
#define DICTIONARY_SHIFT 5
#define DICTIONARY_MIN 0x10000
#define ARCHIVE_SOLID 0x0008  // archive header: the entries form one solid stream

// The signature block and the fixed part of the archive header after it.
struct ARCHIVE_START {
  uint8_t mark[MARK_SIZE];  // 52 61 72 21 1A 07 00
  uint8_t head_crc[2];
  uint8_t head_type;
  uint8_t head_flags[2];
  uint8_t head_size[2];
};
static_assert(sizeof(ARCHIVE_START) == 14, "ARCHIVE_START size");
static_assert(offsetof(ARCHIVE_START, head_size) == 12, "ARCHIVE_START.head_size");

// The fixed 32 bytes of a block header; a file entry's name follows them.
struct BLOCK_HEADER {
  uint8_t head_crc[2];
  uint8_t head_type;
  uint8_t head_flags[2];
  uint8_t head_size[2];
  uint8_t pack_size[4];
  uint8_t unp_size[4];
  uint8_t host_os;
  uint8_t file_crc[4];
  uint8_t ftime[4];
  uint8_t unp_ver;
  uint8_t method;
  uint8_t name_size[2];
  uint8_t attr[4];
};
static_assert(sizeof(BLOCK_HEADER) == 32, "BLOCK_HEADER size");
static_assert(offsetof(BLOCK_HEADER, head_flags) == 3, "BLOCK_HEADER.head_flags");
static_assert(offsetof(BLOCK_HEADER, head_size) == 5, "BLOCK_HEADER.head_size");
static_assert(offsetof(BLOCK_HEADER, pack_size) == 7, "BLOCK_HEADER.pack_size");
static_assert(offsetof(BLOCK_HEADER, unp_size) == 11, "BLOCK_HEADER.unp_size");
static_assert(offsetof(BLOCK_HEADER, host_os) == 15, "BLOCK_HEADER.host_os");
static_assert(offsetof(BLOCK_HEADER, file_crc) == 16, "BLOCK_HEADER.file_crc");
static_assert(offsetof(BLOCK_HEADER, unp_ver) == 24, "BLOCK_HEADER.unp_ver");
static_assert(offsetof(BLOCK_HEADER, method) == 25, "BLOCK_HEADER.method");
static_assert(offsetof(BLOCK_HEADER, name_size) == 26, "BLOCK_HEADER.name_size");
static_assert(offsetof(BLOCK_HEADER, attr) == 28, "BLOCK_HEADER.attr");

// Host systems whose attribute bit 0x10 marks a folder.
#define HOST_MSDOS 0
#define HOST_OS2 1
#define HOST_WIN32 2
#define HOST_UNIX 3  // names in UTF-8
#define ATTR_FOLDER 0x10

inline uint32_t Get16(const uint8_t* p) { return p[0] | uint32_t(p[1]) << 8; }
inline uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }
