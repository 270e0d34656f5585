// The service scan: which firmware services a program calls, by the numbers of its
// unconditional software interrupts.
#include "lookwise.h"

#define MAX_NUMBERS 128

struct SVC_NAME {
  uint16_t num;
  const char* name;
};
FW_LAYOUT(SVC_NAME, 8);

#define SVC_ROW_R(num, name) {num, #name},
#define SVC_ROW_X(num, name)
#define SVC(num, ref, ret, name, params) SVC_ROW_##ref(num, name)
static const SVC_NAME svc_names[] = {
#include "platform/services/services.def"
};
#undef SVC

static const char* ServiceName(unsigned num) {
  int lo = 0, hi = int(sizeof(svc_names) / sizeof(svc_names[0])) - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (svc_names[mid].num == num) return svc_names[mid].name;
    if (svc_names[mid].num < num)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return "unknown";
}

// Distinct numbers in order of first appearance; a number past the 128th is ignored.
static int ScanServices(const uint8_t* image, unsigned size, uint16_t* numbers) {
  int count = 0;
  for (unsigned p = 3; p < size; p++) {
    if (image[p] != 0xEF || image[p - 1] != 0 || image[p - 3] == 0) continue;
    uint16_t num = uint16_t(image[p - 3] | (image[p - 2] << 8));
    int i = 0;
    while (i < count && numbers[i] != num) i++;
    if (i == count && count < MAX_NUMBERS) numbers[count++] = num;
  }
  return count;
}

static void SortNumbers(uint16_t* numbers, int count) {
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
  sprintf(path, "%s%s", cpath, name);

  int f = fopen(path, A_ReadOnly + A_BIN, P_READ, &err);
  if (f == -1) {
    ShowMSG(1, "File not opened!");
    return;
  }
  FSTATS stat;
  unsigned size = GetFileStats(path, &stat, &err) == -1 ? 0 : stat.size;
  uint8_t* image = static_cast<uint8_t*>(malloc(size ? size : 1));
  if (!image) {
    fclose(f, &err);
    ShowMSG(1, "Not enough memory!");
    return;
  }
  int got = fread(f, image, int(size), &err);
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
