// Unrollo: unpacks a RAR archive into a folder beside it, the whole run inside main.
#include "archive.h"
#include "names.h"
#include "outname.h"
#include "output.h"
#include "unpack.h"

int in = -1;
unsigned int err;

static uint32_t NextPos;
static BLOCK_HEADER header;
static int Flags, HeadSize, Version, NameSize, Attrib;
static bool SolidArchive;
// An entry's name field as stored; the longest names that fit the output path take well under
// this even in the Unicode form.
#define NAME_FIELD_SIZE 1024
static uint8_t NameField[NAME_FIELD_SIZE];

// What the user is told at the end: entries written, entries that failed their CRC-32 or were
// damaged, entries left out for lack of memory, and whether the disk filled up.
static int Written, Failed, NoMemory;
static bool DiskFull;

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
  SolidArchive = Get16(start.head_flags) & ARCHIVE_SOLID;
  return MARK_SIZE + Get16(start.head_size);
}

static void CopyStored(int size) {
  while (size > 0 && !OutputFull) {
    int piece = size < INBUF_SIZE ? size : INBUF_SIZE;
    int got = fread32(in, Inp.InBuf, piece, &err);
    if (got > 0) WriteOutput(Inp.InBuf, got);
    if (got != piece) return;
    size -= piece;
  }
}

// Writes the entry's data from archive offset `data` to `handle`, or only decodes it
// (NO_OUTPUT); true when what came out is the entry as its header describes it.
static bool ExtractEntry(uint32_t data, int handle) {
  OutputBegin(handle);
  int unpacked = int(Get32(header.unp_size));
  int packed = int(Get32(header.pack_size));
  bool stored = header.method == METHOD_STORE;
  if (unpacked > 0 && lseek(in, data, 0, &err, &err) == int(data)) {
    DestUnpSize = unpacked;
    if (stored)
      CopyStored(packed < unpacked ? packed : unpacked);  // never the headers after it
    else
      DoUnpack(Version, Flags & FLAG_SOLID);
  }
  if (stored && packed != unpacked) return false;
  return !(Flags & FLAG_ENCRYPTED) && OutCrc == Get32(header.file_crc);
}

// Whether there is the memory to extract the entry: the input buffer, and for packed entries a
// window that holds what their matches reach.
static bool MemoryServes(void) {
  if (!Inp.InBuf) return false;
  bool packed = header.method != METHOD_STORE && HasDecoder(Version);
  return !packed || WindowHolds(Flags, Get32(header.unp_size));
}

// An entry whose file cannot be written: in a solid archive its data is still decoded, since the
// entries after it continue from what it leaves in the window.
static void SkipEntry(uint32_t data) {
  if (SolidArchive && header.method != METHOD_STORE && MemoryServes()) ExtractEntry(data, NO_OUTPUT);
}

static bool NoRoomOnDrive(void) { return GetFreeFlexSpace(filename[0] - '0', &err) == 0; }

static void WriteEntry(uint32_t data) {
  int handle = fopen(filename, A_BIN | A_ReadWrite | A_Create | A_Truncate, P_READ | P_WRITE, &err);
  if (handle == -1) {
    if (NoRoomOnDrive()) {
      DiskFull = true;
      return;
    }
    SkipEntry(data);
    return;
  }
  bool intact = ExtractEntry(data, handle);
  fclose(handle, &err);
  if (OutputFull) {
    unlink(filename, &err);  // a cut file is worth nothing
    DiskFull = true;
    return;
  }
  ++Written;
  if (!intact) ++Failed;
}

static void Walk(void) {
  while (!DiskFull) {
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

    if (IsFolderEntry()) continue;
    if (NameSize > NAME_FIELD_SIZE) {
      SkipEntry(uint32_t(data));
      continue;
    }
    if (fread(in, NameField, NameSize, &err) != NameSize) return;
    bool unicode = Flags & FLAG_UNICODE_NAME;
    if (!DecodeName(NameField, NameSize, unicode, header.host_os == HOST_UNIX, NameArea, NameRoom) ||
        !SafeName(NameArea)) {
      SkipEntry(uint32_t(data));
      continue;
    }
    if (!MemoryServes()) {
      ++NoMemory;  // no file is better than a wrong one
      continue;
    }
    prepname();
    WriteEntry(uint32_t(data));
  }
}

// One message for everything that did not come out as it should; none when all did.
static void Report(void) {
  char text[128];
  char* end = text;
  if (DiskFull) end += sprintf(end, "Disk full! Files written: %d\n", Written);
  if (Failed) end += sprintf(end, "CRC errors: %d\n", Failed);
  if (NoMemory) end += sprintf(end, "No memory, skipped: %d\n", NoMemory);
  if (end == text) return;
  end[-1] = 0;
  ShowMSG(1, text);
}

int main(const char*, const char* fname) {
  if (fname) {
    in = fopen(fname, A_BIN | A_ReadOnly, P_READ, &err);
    if (in != -1) {
      if (SetOutputFolder(fname)) {
        NextPos = FirstBlock();
        if (NextPos) {
          UnpackInit();  // without its buffer every entry is left out, and the user told
          Walk();
          Report();
        }
      }
      fclose(in, &err);
    }
  }
  SUBPROC(reinterpret_cast<void*>(ElfKiller));
  return 0;
}
