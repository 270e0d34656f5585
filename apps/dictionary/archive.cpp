// The reader's file and memory side: loading the archive, unpacking a stream.
#include "sevenzip.h"

// The whole archive as loaded. For each of maxcnt streams, filepos gives its offset in this
// buffer, and filesize and fileunsize give its packed and unpacked sizes.
unsigned char* gbuf;
int maxcnt;
int* filesize;
int* fileunsize;
int* filepos;

// The properties every stream of the subset has; the one-shot decoder needs no dictionary size.
static const unsigned char properties[LZMA_PROPS_SIZE] = {0x5D, 0x00, 0x00, 0x80, 0x00};

// Reads in pieces of at most 16384 bytes until count is reached or a piece comes back short.
// Returns the bytes read, which callers compare with count.
int fread32(int fd, void* buf, int count, unsigned int* err) {
  int done = 0;
  while (done < count) {
    int piece = count - done < 16384 ? count - done : 16384;
    int got = fread(fd, static_cast<char*>(buf) + done, piece, err);
    if (got > 0) done += got;
    if (got < piece) break;
  }
  return done;
}

unsigned char* loadfile(const char* path, int* size) {
  unsigned int err, err2;
  int fd = fopen(path, A_ReadOnly | A_BIN, P_READ, &err);
  if (fd == -1) return nullptr;
  unsigned char* buf = nullptr;
  // Seeking to the end (origin 2) gives the file's length; an empty file loads nothing.
  int length = lseek(fd, 0, 2, &err, &err2);
  if (length > 0 && (buf = static_cast<unsigned char*>(malloc(length))) != nullptr) {
    lseek(fd, 0, 0, &err, &err2);
    if (fread32(fd, buf, length, &err) == length) {
      *size = length;
    } else {
      mfree(buf);
      buf = nullptr;
    }
  }
  fclose(fd, &err);
  return buf;
}

unsigned char* goun7z(const unsigned char* in, int in_len, int out_len) {
  if (in_len <= 0 || out_len <= 0) return nullptr;
  auto* out = static_cast<unsigned char*>(malloc(out_len));
  if (!out) return nullptr;
  LZMA_STATE state;
  // failed starts set, so a failure to read the properties or allocate the probabilities also ends
  // in null.
  int in_done = 0, out_done = 0, failed = 1;
  if (LZMA_ReadProps(&state.props, properties, sizeof properties) == 0 &&
      (state.probs = static_cast<uint16_t*>(malloc(LZMA_PROBS_SIZE(state.props)))) != nullptr) {
    failed = LZMA_Decode(&state, in, in_len, &in_done, out, out_len, &out_done);
    mfree(state.probs);
  }
  // A damaged stream is refused rather than handed on half decoded.
  if (failed || out_done != out_len) {
    mfree(out);
    return nullptr;
  }
  return out;
}

unsigned char* un7z(int index, int* size) {
  if (index < 0 || index >= maxcnt) return nullptr;
  // The packed stream is decoded in place, straight from its offset inside gbuf.
  unsigned char* out = goun7z(gbuf + filepos[index], filesize[index], fileunsize[index]);
  if (out) *size = fileunsize[index];
  return out;
}

void un7zexit(void) {
  // The three tables share one allocation of 12 bytes per stream, with filesize first, so freeing
  // filesize frees all three.
  mfree(filesize);
  filesize = fileunsize = filepos = nullptr;
  maxcnt = 0;
}
