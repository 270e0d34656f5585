// The in-memory 7z reader: the archive is read whole, its header walked record by record, and
// one packed stream unpacked on request. It reads the subset the word list uses: every stream
// its own folder of one LZMA coder with the properties lc 3, lp 0, pb 2 (the first property byte
// 0x5D; any dictionary size), one file per folder. Everything else is refused.
#pragma once

#include <firmware.h>

// The archive image handed to un7zinit.
extern unsigned char* gbuf;
// Number of packed streams, and per stream (in one allocation of 12 * maxcnt bytes, in this
// order): packed size, unpacked size, offset of the packed data from the start of the archive.
extern int maxcnt;
extern int* filesize;
extern int* fileunsize;
extern int* filepos;

// The whole file in a new buffer, its length in *size; null when it cannot be read or is empty.
unsigned char* loadfile(const char* path, int* size);
// Reads with fread in pieces of at most 16384 bytes, stopping after a short piece.
int fread32(int fd, void* buf, int count, unsigned int* err);
// Walks the archive's headers and fills the tables; 1 when the archive is in the subset, else 0.
int un7zinit(unsigned char* buf, int size);
// Stream `index` unpacked into a new buffer (the caller's), its length in *size; null when the
// index names no stream or the stream does not unpack.
unsigned char* un7z(int index, int* size);
// Frees the tables.
void un7zexit(void);
// One LZMA decode of the subset's properties; null when a length is 0, memory is short or the
// input does not unpack to exactly out_len bytes.
unsigned char* goun7z(const unsigned char* in, int in_len, int out_len);
