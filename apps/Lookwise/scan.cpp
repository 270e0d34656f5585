// The service scan: which firmware services a program calls, by the numbers of its
// unconditional software interrupts.
#include "lookwise.h"

// Lists the firmware services a program file calls, by number and name. FileOnClick reads the
// whole file and checks its first four bytes for the ELF magic. ScanServices then collects
// distinct numbers from the bytes before each 0xEF, and SortNumbers orders them. The menu is then
// refilled with "number:name" lines whose names come from a table built at compile time. Choosing
// a line does nothing, and the left soft key returns to the drive list.
#define MAX_NUMBERS 128

// The names of the reference list as one block of zero-terminated texts and a table of
// numbers with offsets into it: no pointers, so the table costs the image no relocations.
#define SVC_TEXT_R(name) #name "\0"
#define SVC_TEXT_X(name)
#define SVC(num, ref, ret, name, params) SVC_TEXT_##ref(name)
static constexpr char svc_name_text[] =
#include "platform/services/services.def"
    ;
#undef SVC

#define SVC_NUM_R(num) num,
#define SVC_NUM_X(num)
#define SVC(num, ref, ret, name, params) SVC_NUM_##ref(num)
static constexpr uint16_t svc_numbers[] = {
#include "platform/services/services.def"
};
#undef SVC

#define SVC_COUNT (sizeof(svc_numbers) / sizeof(svc_numbers[0]))

struct SVC_NAME {
  uint16_t num;
  uint16_t offset;
};
FW_LAYOUT(SVC_NAME, 4);

struct SVC_NAMES {
  SVC_NAME rows[SVC_COUNT];
};

// Each row's offset is where its name starts; the walk then steps past that name's terminator. For
// the text "ab\0cd\0", the offsets are 0 and 3. Offsets are 16-bit, so the block must stay under
// 65536 bytes.
static constexpr SVC_NAMES MakeNames() {
  SVC_NAMES names{};
  unsigned offset = 0;
  for (unsigned i = 0; i < SVC_COUNT; i++) {
    names.rows[i] = SVC_NAME{svc_numbers[i], uint16_t(offset)};
    while (svc_name_text[offset]) offset++;
    offset++;
  }
  return names;
}

static constexpr SVC_NAMES svc_names = MakeNames();
static_assert(SVC_COUNT == 350, "the reference list names 350 services");

// Binary search: it finds a name only while the reference list is in ascending number order.
static const char* ServiceName(unsigned num) {
  int lo = 0, hi = int(SVC_COUNT) - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (svc_names.rows[mid].num == num) return svc_name_text + svc_names.rows[mid].offset;
    if (svc_names.rows[mid].num < num)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return "unknown";
}

// Distinct numbers in order of first appearance; a number past the 128th is ignored.
static int ScanServices(const uint8_t* image, unsigned size, uint16_t* numbers) {
  int count = 0;
  // Starting at 3 keeps p - 3 in range. The bytes C5 01 00 EF give the number 0x01C5. A zero low
  // byte (00 01 00 EF) is skipped.
  for (unsigned p = 3; p < size; p++) {
    if (image[p] != 0xEF || image[p - 1] != 0 || image[p - 3] == 0) continue;
    uint16_t num = uint16_t(image[p - 3] | (image[p - 2] << 8));
    int i = 0;
    while (i < count && numbers[i] != num) i++;
    // When i reaches count, the number is new; once 128 are kept, new ones are dropped.
    if (i == count && count < MAX_NUMBERS) numbers[count++] = num;
  }
  return count;
}

static void SortNumbers(uint16_t* numbers, int count) {
  // Bubble sort into ascending order; count is at most 128.
  for (int pass = 0; pass < count; pass++)
    for (int i = 0; i + 1 < count - pass; i++)
      if (numbers[i] > numbers[i + 1]) {
        uint16_t t = numbers[i];
        numbers[i] = numbers[i + 1];
        numbers[i + 1] = t;
      }
}

void FileOnClick(void) {
  char name[256];
  char path[CPATH_SIZE + sizeof(name)];
  unsigned int err;
  ws_2str(menu[icur].ws, name, sizeof(name) - 1);
  snprintf(path, sizeof(path), "%s%s", cpath, name);

  int f = fopen(path, A_ReadOnly + A_BIN, P_READ, &err);
  if (f == -1) {
    ShowMSG(1, "File not opened!");
    return;
  }
  FSTATS stat;
  // A failed stat gives size 0. The 1-byte buffer still lets malloc succeed, and the short read
  // then fails the magic check.
  unsigned size = GetFileStats(path, &stat, &err) == -1 ? 0 : stat.size;
  uint8_t* image = static_cast<uint8_t*>(malloc(size ? size : 1));
  if (!image) {
    fclose(f, &err);
    ShowMSG(1, "Not enough memory!");
    return;
  }
  int got = fread(f, image, int(size), &err);
  // The size becomes the bytes actually read, so a failed read counts as empty.
  size = got > 0 ? unsigned(got) : 0;
  if (size < 4 || image[0] != 0x7F || image[1] != 'E' || image[2] != 'L' || image[3] != 'F') {
    ShowMSG(1, "Not elf!");
    fclose(f, &err);
    mfree(image);
    return;
  }
  fclose(f, &err);

  uint16_t numbers[MAX_NUMBERS];
  int count = ScanServices(image, size, numbers);
  mfree(image);
  SortNumbers(numbers, count);

  // An empty cpath lets the next drive chosen start a fresh path, since EnterFolder appends to it.
  cpath[0] = 0;
  icur = 0;
  inum = 0;
  CallBackFunc = ShowFileMenu;
  char line[128];
  for (int i = 0; i < count; i++) {
    snprintf(line, sizeof(line), "%X:%s", numbers[i], ServiceName(numbers[i]));
    AddItem(line, 0, 0, nullptr);
  }
}
