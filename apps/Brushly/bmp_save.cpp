// Saving the picture as a 32-bit BMP file named after the date and time. The file appears whole
// or not at all: it is written beside its name and put in place only once every byte is out.
#include "brushly.h"
#include "frame/safe_file.h"
#include "settings.h"

#define BMP_RESOLUTION 2880

static const char saved_text[] = "\xD1\xEE\xF5\xF0\xE0\xED\xE5\xED\xEE";  // "Saved"
static const char write_error[] =
    "\xCE\xF8\xE8\xE1\xEA\xE0 \xE7\xE0\xEF\xE8\xF1\xE8 \xF4\xE0\xE9\xEB\xE0!!!";  // "File write error!!!"

static BMP_HEADER wrBMP;

static void FillHeader(void) {
  wrBMP = BMP_HEADER{};
  wrBMP.file_size = BMP_FILE_HEADER_SIZE + premsz;
  wrBMP.data_offset = BMP_FILE_HEADER_SIZE;
  wrBMP.header_size = 40;
  wrBMP.width = pic_w;
  wrBMP.height = pic_h;
  wrBMP.planes = 1;
  wrBMP.bits = 32;
  wrBMP.x_ppm = wrBMP.y_ppm = BMP_RESOLUTION;
}

static void MakePath(char* path) {
  TDate date;
  TTime time;
  char stamp[32];
  GetDateTime(&date, &time);
  sprintf(stamp, "%02i%02i-%i%02i%02i", date.month, date.day, time.hour, time.min, time.sec);
  strcpy(path, SAVE_PATH);
  sprintf(path + strlen(path), "\\pic_%s.bmp", stamp);
}

// The rows bottom up, as the file has them.
static uint8_t* FileRows(void) {
  auto* rows = static_cast<uint8_t*>(malloc(premsz));
  if (!rows) return nullptr;
  uint32_t row = 4u * pic_w;
  for (int i = 0; i < pic_h; ++i) memcpy(rows + i * row, premap + premsz - (i + 1) * row, row);
  return rows;
}

void saveBMP(void) {
  uint8_t* rows = premap ? FileRows() : nullptr;
  if (!rows) {
    ErrorBox(0, write_error);
    return;
  }
  FillHeader();
  char path[256];
  MakePath(path);
  SAFE_FILE f;
  int ok = SafeCreate(&f, path) == 0;
  if (ok) {
    SafeWrite(&f, "BM", 2);
    SafeWrite(&f, &wrBMP, sizeof wrBMP);
    SafeWrite(&f, rows, int(premsz));
    ok = SafeCommit(&f) == 0;
  }
  mfree(rows);
  if (ok)
    ShowMSG(1, saved_text);
  else
    ErrorBox(0, write_error);
}
