// Unrollo: unpacks a RAR archive into a folder beside it, the whole run inside main.
#include "archive.h"
#include "outname.h"
#include "unpack.h"

int in = -1;
int outhandle = -1;
unsigned int err;

static uint32_t NextPos;
static BLOCK_HEADER header;
static int Flags, HeadSize, Version, NameSize, Attrib;

static const uint8_t Mark[MARK_SIZE] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};

static bool IsFolderEntry(void) {
  if ((Flags & FLAG_DIRECTORY) == FLAG_DIRECTORY) return true;
  bool dos_attributes = header.host_os == HOST_MSDOS || header.host_os == HOST_OS2 || header.host_os == HOST_WIN32;
  return dos_attributes && (Attrib & ATTR_FOLDER);
}

// The first block's offset, or 0 when the file is no RAR 1.5-4 archive.
static uint32_t FirstBlock(void) {
  ARCHIVE_START start;
  if (fread(in, &start, sizeof(start), &err) != int(sizeof(start))) return 0;
  for (int i = 0; i < MARK_SIZE; ++i)
    if (start.mark[i] != Mark[i]) return 0;
  return MARK_SIZE + Get16(start.head_size);
}

static void CopyStored(int size) {
  while (size > 0) {
    int piece = size < INBUF_SIZE ? size : INBUF_SIZE;
    int got = fread32(in, Inp.InBuf, piece, &err);
    if (got > 0) fwrite32(outhandle, Inp.InBuf, got, &err);
    if (got != piece) return;
    size -= piece;
  }
}

static void ExtractEntry(uint32_t data) {
  outhandle = fopen(filename, A_BIN | A_ReadWrite | A_Create | A_Truncate, P_READ | P_WRITE, &err);
  if (outhandle == -1) return;
  int unpacked = int(Get32(header.unp_size));
  if (unpacked > 0 && lseek(in, data, 0, &err, &err) == int(data)) {
    DestUnpSize = unpacked;
    if (header.method == METHOD_STORE)
      CopyStored(unpacked);
    else
      DoUnpack(Version, Flags & FLAG_SOLID);
  }
  fclose(outhandle, &err);
}

static void Walk(void) {
  for (;;) {
    if (lseek(in, NextPos, 0, &err, &err) != int(NextPos)) return;
    if (fread(in, &header, sizeof(header), &err) != int(sizeof(header))) return;
    Flags = int(Get16(header.head_flags));
    HeadSize = int(Get16(header.head_size));
    Version = header.unp_ver;
    NameSize = int(Get16(header.name_size));
    Attrib = header.attr[0];
    // Each block must move the walk forward, within what a 32-bit offset reaches.
    uint64_t data = uint64_t(NextPos) + uint32_t(HeadSize);
    uint64_t after = data + Get32(header.pack_size);
    if (HeadSize == 0 || after > 0x7FFFFFFF) return;
    NextPos = uint32_t(after);

    if (IsFolderEntry() || NameSize > NameRoom) continue;
    if (fread(in, NameArea, NameSize, &err) != NameSize) return;
    NameArea[NameSize] = 0;
    if (!SafeName(NameArea)) continue;
    prepname();
    ExtractEntry(uint32_t(data));
  }
}

int main(const char*, const char* fname) {
  if (fname) {
    in = fopen(fname, A_BIN | A_ReadOnly, P_READ, &err);
    if (in != -1) {
      if (SetOutputFolder(fname)) {
        NextPos = FirstBlock();
        if (NextPos && UnpackInit()) Walk();
      }
      fclose(in, &err);
    }
  }
  SUBPROC(reinterpret_cast<void*>(ElfKiller));
  return 0;
}
