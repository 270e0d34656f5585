// The coder: the typed code, the content kinds, the XOR and the output name; reading and writing.
#include "frame/safe_file.h"
#include "lockara.h"

// Holds the content of the file being coded or decoded, changed in place by xor_code. Only the
// first file_size bytes count; readfile refuses anything larger than this buffer.
char file[FILE_SIZE];
unsigned int file_size;
char filename[FILENAME_SIZE];
// Length of filename, set once by main. ends_with, and kod's pointer to the last three characters,
// both depend on it.
int len2;
int rzs;
int rezh;
// Typed digits from the left, with '-' in each place not yet typed. xor_code stops cycling at the
// first '-', so with nothing typed the key is the single character '-'.
char parol[CODE_DIGITS + 1] = "---------";
char parol2[CODE_DIGITS + 1] = "---------";
// Number of digits typed, from 0 to CODE_DIGITS. It is also the index of the next free place in
// parol and parol2.
int psch;

static const char read_error[] = "\xEE\xF8\xE8\xE1\xEA\xE0 \xF7\xF2\xE5\xED\xE8\xFF \xF4\xE0\xE9\xEB\xE0 \n";
static const char too_big[] = "\xF4\xE0\xE9\xEB \xF1\xEB\xE8\xF8\xEA\xEE\xEC \xE1\xEE\xEB\xFC\xF8\xEE\xE9 \n";

static int ends_with(const char* tail) {
  int n = int(strlen(tail));
  // Names shorter than the tail never match, so an empty filename gives REZH_NAME_ERROR.
  return len2 >= n && memcmp(filename + len2 - n, tail, n) == 0;
}

int rezhim(void) {
  if (ends_with(".plk")) return REZH_CODE;
  if (ends_with(".psk") || ends_with(".pst") || ends_with(".psa")) return REZH_DECODE;
  return REZH_NAME_ERROR;
}

// The content starts with these bytes (only bytes read count).
static int starts(const char* bytes, unsigned int n) {
  return file_size >= n && memcmp(file, bytes, n) == 0;
}

void tip(void) {
  // The tests run in order and a later match replaces an earlier one. Content matching no
  // signature, or shorter than all of them, stays KIND_OTHER.
  int kind = KIND_OTHER;
  if (starts("GIF", 3)) kind = KIND_GIF;
  if (starts("\x89PN", 3)) kind = KIND_PNG;
  if (starts("\xFF\xD8\xFF", 3)) kind = KIND_JPEG;
  if (starts("BM", 2)) kind = KIND_BMP;
  if (starts("Rar", 3)) kind = KIND_RAR;
  if (starts("PK\x03", 3)) kind = KIND_ZIP;
  if (starts("7z", 2)) kind = KIND_7Z;
  if (starts("\x00\x00\x00\x14" "ftyp", 8)) kind = KIND_3GP;
  rzs = kind;
}

void pass(int digit) {
  if (psch >= CODE_DIGITS) return;
  parol[psch] = char('0' + digit);
  parol2[psch] = '*';
  ++psch;
}

void pass2(void) {
  if (psch == 0) return;
  --psch;
  parol[psch] = '-';
  parol2[psch] = '-';
}

void xor_code(void) {
  int k = 0;
  // Because k resets at CODE_DIGITS or at the first '-', the key is exactly the typed prefix: with
  // "123" the bytes take '1','2','3','1',... Running the loop twice restores the bytes.
  for (unsigned int i = 0; i < file_size; ++i) {
    file[i] = char(file[i] ^ parol[k]);
    ++k;
    if (k == CODE_DIGITS || parol[k] == '-') k = 0;
  }
}

// Extensions of decoded files by kind; a 7z archive gets ".7z" in the last three characters.
static const char* const decoded_ext[] = {"png", "gif", "png", "jpg", "bmp", "rar", "zip", ".7z", "3gp"};
static_assert(sizeof(decoded_ext) / sizeof(decoded_ext[0]) == KIND_3GP + 1, "one extension a kind");

void kod(void) {
  xor_code();
  // For "a.plk" this points at "plk"; rezhim allowed only names ending in a four-character
  // extension, so this stays within filename.
  char* tail = filename + len2 - 3;
  tail[1] = 's';
  if (rezh == REZH_CODE) {
    // While coding, rzs comes from the plain content: 't' for unknown, 'a' for archives, 'k' for
    // pictures and 3GP.
    tail[2] = rzs == KIND_OTHER ? 't' : rzs >= KIND_RAR && rzs <= KIND_7Z ? 'a' : 'k';
    return;
  }
  tip();
  // While decoding, ".pst" is checked before the overwrite and always becomes "txt". Otherwise the
  // kind comes from the decoded bytes.
  memcpy(tail, memcmp(tail, "pst", 3) == 0 ? "txt" : decoded_ext[rzs], 3);
}

const char* readfile(const char* path) {
  FSTATS fs;
  unsigned int err;
  // Reset first so that every failure leaves an empty file_size. A short read ends the loop and is
  // reported as read_error.
  file_size = 0;
  if (GetFileStats(path, &fs, &err) == -1) return read_error;
  if (fs.size > FILE_SIZE) return too_big;
  int f = fopen(path, A_ReadOnly | A_BIN, P_READ, &err);
  if (f == -1) return read_error;
  unsigned int got = 0;
  while (got < fs.size) {
    int n = fread(f, file + got, int(fs.size - got), &err);
    if (n <= 0) break;
    got += unsigned(n);
  }
  fclose(f, &err);
  if (got != fs.size) return read_error;
  file_size = got;
  return nullptr;
}

int writefile(const char* path) {
  SAFE_FILE f;
  // f.failed is the number of the step that failed. main.cpp uses it as the index into
  // write_failures.
  if (SafeCreate(&f, path) != 0) return f.failed;
  SafeWrite(&f, file, int(file_size));
  SafeCommit(&f);
  return f.failed;
}
