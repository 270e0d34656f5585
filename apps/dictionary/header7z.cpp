// The reader's header walk. Every record is stepped over by its own sizes and every number is
// checked against the data it lies in, so that bytes inside a record (coder properties such as
// 5D 00 00 0C 00) are never taken for a record id.
#include "sevenzip.h"

#define SIGNATURE_SIZE 32

// Property ids of the header.
#define ID_END 0x00
#define ID_HEADER 0x01
#define ID_MAIN_STREAMS 0x04
#define ID_FILES 0x05
#define ID_PACK_INFO 0x06
#define ID_UNPACK_INFO 0x07
#define ID_SUBSTREAMS 0x08
#define ID_SIZES 0x09
#define ID_CRC 0x0A
#define ID_FOLDER 0x0B
#define ID_UNPACK_SIZES 0x0C
#define ID_UNPACK_STREAMS 0x0D
#define ID_ENCODED_HEADER 0x17

// The one coder of the subset: LZMA, with its 5 property bytes, the first of them 0x5D.
static const unsigned char lzma_id[3] = {0x03, 0x01, 0x01};
#define LZMA_FIRST_PROPERTY 0x5D

// A header being read: once a read runs past the end or meets a form outside the subset, `ok`
// is cleared and every further read gives 0.
struct HeaderReader {
  const unsigned char* data;
  int size;
  int getpos;
  int ok;
};

static int get8(HeaderReader* r) {
  if (!r->ok || r->getpos >= r->size) {
    r->ok = 0;
    return 0;
  }
  return r->data[r->getpos++];
}

// The 7z number form: the leading 1-bits of the first byte count the low-order bytes that
// follow, least significant first; the first byte's remaining bits are the high-order part.
// Three following bytes at most (28 bits).
static int get8b(HeaderReader* r) {
  int first = get8(r);
  int extra = 0;
  while (extra < 4 && (first & (0x80 >> extra))) ++extra;
  if (extra > 3) {
    r->ok = 0;
    return 0;
  }
  int value = 0;
  for (int i = 0; i < extra; ++i) value |= get8(r) << (8 * i);
  return value | (first & (0x7F >> extra)) << (8 * extra);
}

static void skip(HeaderReader* r, int count) {
  if (count < 0 || count > r->size - r->getpos) r->ok = 0;
  if (r->ok) r->getpos += count;
}

static void expect(HeaderReader* r, int id) {
  if (get8(r) != id) r->ok = 0;
}

// A CRC list of `count` entries: a flag "all present", else one bit per entry, then 4 bytes
// per present entry. Returns how many are present.
static int skip_digests(HeaderReader* r, int count) {
  int present = count;
  if (!get8(r)) {
    int bytes = (count + 7) / 8;
    if (bytes > r->size - r->getpos) r->ok = 0;
    present = 0;
    for (int i = 0; r->ok && i < count; ++i)
      if (r->data[r->getpos + i / 8] & (0x80 >> (i % 8))) ++present;
    skip(r, bytes);
  }
  skip(r, 4 * present);
  return present;
}

// One folder: a single simple LZMA coder with the supported properties.
static void read_folder(HeaderReader* r) {
  if (get8b(r) != 1) r->ok = 0;
  int flags = get8(r);
  // Id size 3, no complex coder (0x10), properties present (0x20), no alternatives (0x80).
  if (flags != (0x20 | sizeof lzma_id)) r->ok = 0;
  for (unsigned i = 0; i < sizeof lzma_id; ++i)
    if (get8(r) != lzma_id[i]) r->ok = 0;
  if (get8b(r) != LZMA_PROPS_SIZE) r->ok = 0;
  if (get8(r) != LZMA_FIRST_PROPERTY) r->ok = 0;
  skip(r, LZMA_PROPS_SIZE - 1);
}

// Pack information: the position of the packed streams, their count and sizes. The tables are
// allocated here, once the count is known.
static void read_pack_info(HeaderReader* r, int* packpos) {
  *packpos = get8b(r);
  int count = get8b(r);
  if (!r->ok || count <= 0 || count > r->size) {
    r->ok = 0;
    return;
  }
  filesize = static_cast<int*>(malloc(12 * count));
  if (!filesize) {
    r->ok = 0;
    return;
  }
  maxcnt = count;
  fileunsize = filesize + count;
  filepos = fileunsize + count;
  expect(r, ID_SIZES);
  for (int i = 0; i < count; ++i) filesize[i] = get8b(r);
  for (int id = get8(r); r->ok && id != ID_END; id = get8(r)) {
    if (id == ID_CRC)
      skip_digests(r, count);
    else
      r->ok = 0;
  }
}

// Coder information: one folder per packed stream, each with its unpacked size. Returns how
// many folders have a CRC of their own.
static int read_unpack_info(HeaderReader* r) {
  expect(r, ID_FOLDER);
  if (get8b(r) != maxcnt || get8(r) != 0) r->ok = 0;
  for (int i = 0; r->ok && i < maxcnt; ++i) read_folder(r);
  expect(r, ID_UNPACK_SIZES);
  for (int i = 0; i < maxcnt; ++i) fileunsize[i] = get8b(r);
  int with_crc = 0;
  for (int id = get8(r); r->ok && id != ID_END; id = get8(r)) {
    if (id == ID_CRC)
      with_crc = skip_digests(r, maxcnt);
    else
      r->ok = 0;
  }
  return with_crc;
}

// Sub-stream information: each folder must hold exactly one file (a solid folder holds several).
static void read_substreams(HeaderReader* r, int folders_with_crc) {
  for (int id = get8(r); r->ok && id != ID_END; id = get8(r)) {
    if (id == ID_UNPACK_STREAMS) {
      for (int i = 0; i < maxcnt; ++i)
        if (get8b(r) != 1) r->ok = 0;
    } else if (id == ID_CRC) {
      // One file per folder: only files whose folder has no CRC of its own are listed.
      skip_digests(r, maxcnt - folders_with_crc);
    } else if (id != ID_SIZES) {  // sizes of the files after the first of a folder: none here
      r->ok = 0;
    }
  }
}

// Places the packed streams one after another from the pack position; all must lie between the
// signature and `limit`.
static void place_streams(HeaderReader* r, int packpos, int limit) {
  unsigned pos = SIGNATURE_SIZE + unsigned(packpos);
  for (int i = 0; r->ok && i < maxcnt; ++i) {
    filepos[i] = int(pos);
    pos += unsigned(filesize[i]);
    if (pos > unsigned(limit)) r->ok = 0;
  }
}

// Streams information (after the main-streams or encoded-header id): fills the tables.
static void read_streams_info(HeaderReader* r, int limit) {
  int packpos = 0;
  expect(r, ID_PACK_INFO);
  read_pack_info(r, &packpos);
  if (!r->ok) return;
  expect(r, ID_UNPACK_INFO);
  int with_crc = read_unpack_info(r);
  int id = get8(r);
  if (id == ID_SUBSTREAMS) {
    read_substreams(r, with_crc);
    id = get8(r);
  }
  if (id != ID_END) r->ok = 0;
  place_streams(r, packpos, limit);
}

// The header proper: main streams, then the file information, which is not needed (entries are
// known by their stream index).
static int read_header(HeaderReader* r, int limit) {
  expect(r, ID_HEADER);
  expect(r, ID_MAIN_STREAMS);
  read_streams_info(r, limit);
  expect(r, ID_FILES);
  return r->ok;
}

static int read_le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24; }

// An encoded header: the streams information of one LZMA stream that unpacks to the header.
// Returns the unpacked header (the caller frees it) and its size, or null.
static unsigned char* unpack_header(HeaderReader* r, int limit, int* size) {
  expect(r, ID_ENCODED_HEADER);
  read_streams_info(r, limit);
  unsigned char* header = nullptr;
  if (r->ok && maxcnt == 1) {
    *size = fileunsize[0];
    header = goun7z(gbuf + filepos[0], filesize[0], fileunsize[0]);
  }
  un7zexit();
  return header;
}

int un7zinit(unsigned char* buf, int size) {
  gbuf = buf;
  maxcnt = 0;
  if (size < SIGNATURE_SIZE || buf[0] != '7' || buf[1] != 'z') return 0;
  // The header follows the packed streams; offsets and sizes beyond 2 GB are outside any file.
  int next_offset = read_le32(buf + 12), next_size = read_le32(buf + 20);
  if (read_le32(buf + 16) || read_le32(buf + 24) || next_offset < 0 || next_size <= 0 ||
      next_offset > size - SIGNATURE_SIZE || next_size > size - SIGNATURE_SIZE - next_offset)
    return 0;
  int limit = SIGNATURE_SIZE + next_offset;
  HeaderReader next = {buf + limit, next_size, 0, 1};
  int ok;
  if (next.data[0] == ID_HEADER) {
    ok = read_header(&next, limit);
  } else {
    int header_size = 0;
    unsigned char* header = unpack_header(&next, limit, &header_size);
    if (!header) return 0;
    HeaderReader plain = {header, header_size, 0, 1};
    ok = read_header(&plain, limit);
    mfree(header);
  }
  if (!ok) un7zexit();
  return ok;
}
