// The test pages: each reads the index `j` in its own way, stores its kind in `typeflag` (Blib
// does not) and draws over the page frame.
#include "probex.h"

#define SCREENSHOT "0:\\ZBin\\img\\shot.png"
#define SERVICE_FILE "0:\\Zbin\\swi.blib"
#define SERVICE_TABLE 0xA0FD4000
#define SERVICE_TABLE_WORDS 4096
#define ENTRY_VALUES 8
// From here on the firmware takes a number in place of a text or a picture for an address.
#define FIRST_ADDRESS 0x10000

// The palette's swatches beside the large one of colour j; four more rows below on a screen
// taller than 130.
void col(void) {
  typeflag = KIND_COLOUR;
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  int last = ScreenH() != 130 ? 9 : 5;
  for (int k = -3; k <= last; k++) {
    int top = 50 + 10 * k;
    Box(2, top, 32, top + 8, k == 0 ? PAL_RED : PAL_GREEN, j + k);
  }
  wsprintf(ws, "-%c", 0xE1BD);
  Text(ws, 70, 50, 128, 172, 7, TEXT_OUTLINE, PAL_CLEAR, PAL_CLEAR);
  Box(50, 30, 120, 100, j, j);
  if (j >= 1 && j <= 23)
    wsprintf(ws, " %t", T_MAIN_TABLE);
  else if (j >= 100 && j <= 159)
    wsprintf(ws, " %t [%t%i]", T_FROM_SCHEME, T_PAGE, j - 99);
  else
    wsprintf(ws, "   ");
  Text(ws, 40, 105, 128, 172, 7, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  FreeWS(ws);
}

// The pixel format of a picture entry as a number that reads as a label in hexadecimal.
static int FormatLabel(int format) {
  switch (format) {
    case 1: return 0x1;
    case 3: return 0x2;
    case 5: return 0x8;
    case 7: return 0x12;
    case 8: return 0x16;
    case 0x81: return 0x1C;
    case 0x83: return 0x2C;
    case 0x85: return 0x8C;
    case 0x87: return 0x12C;
    case 0x88: return 0x16C;
    default: return 0xDEAD;
  }
}

// Two words at the ends of a line, as soft-key labels.
static void SoftKeys(WSHDR* ws, const char* left, const char* right, int x1, int y1, int x2, int y2) {
  wsprintf(ws, "%t", left);
  Text(ws, x1, y1, x2, y2, 7, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  wsprintf(ws, "%t", right);
  Text(ws, x1, y1, x2, y2, 7, TEXT_OUTLINE | TEXT_ALIGNRIGHT, PAL_BLACK, PAL_GREEN);
}

// Picture j with its size and, when the firmware's table has an entry for it, the entry's
// format and where its pixels lie. Only 0..0xFFFF are picture numbers: the picture services take
// any other value for the address of a file name.
void pict(void) {
  typeflag = KIND_PICTURES;
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  int number = j >= 0 && j < FIRST_ADDRESS;
  const char* entry = number ? static_cast<const char*>(GetPITaddr(j)) : nullptr;
  int w = number ? GetImgWidth(j) : 0, h = number ? GetImgHeight(j) : 0;
  wsprintf(ws, "%d (%X) [%d,%d] ", j, j, w, h);
  Text(ws, 2, 25, 128, 172, 8, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  Box(10, 40, 10 + w, 40 + h, PAL_GREEN, bgpic);
  if (number) DrawImg(10, 40, j);
  if (entry) {
    uint16_t value[ENTRY_VALUES];
    memcpy(value, entry + 2, sizeof value);
    wsprintf(ws, "%t:%x bit \nPIT:%p \nOffset: %X%04X,\n", T_TYPE, FormatLabel(value[4]), entry, value[6], value[5]);
    Text(ws, 2, 125, 128, 172, 7, 0, PAL_GREEN, PAL_CLEAR);
    SoftKeys(ws, T_INVERT, T_SEE_BACKGROUND, 2, 160, 128, 176);
  }
  FreeWS(ws);
}

void sou(void) {
  typeflag = KIND_SOUNDS;
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  SoftKeys(ws, "Play", "Stop", 5, 158, 128, 172);
  FreeWS(ws);
}

// A number below 0x10000 in place of a text is a language-pack string to the formatter; any other
// value would be read as an address, so it shows nothing.
void lgp(void) {
  typeflag = KIND_LANGPACK;
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  if (j >= 0 && j < FIRST_ADDRESS) {
    wsprintf(ws, "%t", j);
    Text(ws, 5, 35, 132, 176, 8, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  }
  wsprintf(ws, "LGP: %s T9:%s\n", Get_Phone_Info(10), Get_Phone_Info(11));
  Text(ws, 5, 125, 132, 176, 7, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  FreeWS(ws);
}

void font(void) {
  typeflag = KIND_FONTS;
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  wsprintf(ws, T_FONT_SAMPLE, T_SMALL_ABC, T_LARGE_ABC);
  Text(ws, 2, 22, 128, 172, j, 0, PAL_GREEN, PAL_CLEAR);
  wsprintf(ws, "%t:%i", T_FONT_HEIGHT, GetFontYSIZE(j));
  Text(ws, 0, 160, 178, 178, 7, 0, PAL_GREEN, PAL_CLEAR);
  FreeWS(ws);
}

struct AttrLine {
  int top;
  const char* format;
  int bit;
};

static const AttrLine attr_lines[] = {
    {131, "%d TEXT_INVERT2", 256},  {118, "%d TEXT_PASSWORD", 64},    {105, "%d TEXT_OUTLINE", 32},
    {92, "%d TEXT_INVERT", 16},     {79, "%d TEXT_UNDERLINE", 8},     {66, "%d TEXT_ALIGNRIGHT", 4},
    {53, "%d TEXT_ALIGNMIDDLE", 2}, {40, "%d TEXT_ALIGNLEFT", 1},
};

// "Test" drawn with attribute word j, and for 1..510 a legend of its bits.
void attr(void) {
  typeflag = KIND_ATTRIBUTES;
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  wsprintf(ws, "Test");
  Text(ws, 1, 20, 131, 175, 8, j, PAL_BLACK, PAL_GREEN);
  if (j >= 1 && j <= 510) {
    int high = j >= 256, low = high ? j - 256 : j;
    for (const AttrLine& line : attr_lines) {
      int set = line.bit == 256 ? high : (low & line.bit) != 0;
      wsprintf(ws, line.format, set);
      Text(ws, 1, line.top, 131, line.top + 12, 8, TEXT_OUTLINE, PAL_BLACK, set ? PAL_GREEN : PAL_LIGHT_GREY);
    }
  }
  FreeWS(ws);
}

// Character j, its codes and its size in every font.
void ascii(void) {
  typeflag = KIND_ASCII;
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  wsprintf(ws, "%s", ascjumpflag == 1 ? "-0xe0000" : "+0xe0000");
  Text(ws, 5, 155, 122, 172, 7, TEXT_OUTLINE, PAL_GREEN, PAL_CLEAR);
  wsprintf(ws, "%c", j);
  Text(ws, 40, 40, 128, 172, 3, 0, PAL_GREEN, PAL_CLEAR);
  int picture = GetPicNByUnicodeSymbol(j);
  if (picture == 0x10000) {
    wsprintf(ws, "PIT: %i", picture);
    Text(ws, 60, 105, 122, 172, 7, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  }
  wsprintf(ws, "&#%i;\n&#x%x;", j, j);
  Text(ws, 60, 118, 122, 172, 7, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  wsprintf(ws, "0: %i*%i\n1: %i*%i\n2: %i*%i\n3: %i*%i\n4: %i*%i\n5: %i*%i\n6: %i*%i\n7: %i*%i\n8: %i*%i\n9: %i*%i\n10: %i*%i\n",
           GetSymbolWidth(j, 0), GetFontYSIZE(0), GetSymbolWidth(j, 1), GetFontYSIZE(1), GetSymbolWidth(j, 2),
           GetFontYSIZE(2), GetSymbolWidth(j, 3), GetFontYSIZE(3), GetSymbolWidth(j, 4), GetFontYSIZE(4),
           GetSymbolWidth(j, 5), GetFontYSIZE(5), GetSymbolWidth(j, 6), GetFontYSIZE(6), GetSymbolWidth(j, 7),
           GetFontYSIZE(7), GetSymbolWidth(j, 8), GetFontYSIZE(8), GetSymbolWidth(j, 9), GetFontYSIZE(9),
           GetSymbolWidth(j, 10), GetFontYSIZE(10));
  Text(ws, 2, 40, 122, 176, 10, 0, PAL_GREEN, PAL_CLEAR);
  FreeWS(ws);
}

// A pixel ruler over the screenshot; the label goes to the top when the cursor nears the bottom.
void mscr(void) {
  typeflag = KIND_MSCRPOS;
  int w = ScreenW(), h = ScreenH();
  Box(0, 0, w - 1, h - 1, PAL_GREEN, PAL_BLACK);
  unsigned int err;
  int f = fopen(SCREENSHOT, A_ReadWrite, P_READ | P_WRITE, &err);
  if (f != -1) {
    fclose(f, &err);
    DrawImg(0, 0, reinterpret_cast<int>(SCREENSHOT));
  } else {
    DrawImg(0, 0, 0);
  }
  Box(x - 1, y - 1, x + 1, y + 1, PAL_WHITE, PAL_BLACK);
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  wsprintf(ws, "%d,%d (%X,%X) st:%d", x, y, x, y, j);
  int top = y < h - 14 ? h - 12 : 2;
  Text(ws, 1, top, 132, top + 10, 8, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  FreeWS(ws);
}

// The two lines of a key code: two digits at least, the hexadecimal of 10-15 too.
static void KeyCodeLines(WSHDR* dec, WSHDR* hex, int code) {
  wsprintf(dec, code < 10 ? "%t 0%d" : "%t %d", "DEC", code);
  wsprintf(hex, code < 16 ? "%t 0%X" : "%t %X", "HEX", code);
  Text(dec, 20, 25, 119, 45, 1, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  Text(hex, 20, 45, 119, 65, 1, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
}

// A key code in decimal and hexadecimal; drawn straight over the screen when a key comes.
void Keytest(int code) {
  typeflag = KIND_KBDTEST;
  WSHDR* dec = AllocWS(256);
  WSHDR* hex = AllocWS(256);
  if (dec && hex) KeyCodeLines(dec, hex, code);
  if (hex) FreeWS(hex);
  if (dec) FreeWS(dec);
}

void eep(void) {
  typeflag = KIND_EEPROM;
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  void* block = GetEELiteBlockAddress(static_cast<short>(j));
  if (block)
    wsprintf(ws, "%t block:%p", j >= 5000 ? "EELITE" : "EEFULL", block);
  else
    wsprintf(ws, "Not exist.");
  Text(ws, 2, 25, 128, 172, 8, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  FreeWS(ws);
}

// Word j of the service file, little-endian; 0 when the file cannot be read that far.
static int ReadServiceWord(uint32_t* word) {
  unsigned int err;
  int f = fopen(SERVICE_FILE, A_ReadOnly | A_BIN, 0, &err);
  if (f == -1) return 0;
  uint8_t b[4];
  int got = lseek(f, 4 * (j - 1), 0, &err, &err) == 4 * (j - 1) ? fread(f, b, 4, &err) : 0;
  fclose(f, &err);
  if (got != 4) return 0;
  *word = b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
  return 1;
}

// Entry j of the service file beside the firmware's own service table.
void blib(void) {
  if (j < 1 || j > SERVICE_TABLE_WORDS) return;
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  uint32_t fw = reinterpret_cast<const uint32_t*>(SERVICE_TABLE)[j - 1];
  uint32_t file;
  if (ReadServiceWord(&file))
    wsprintf(ws, "file: %02X%02X%02X%02X \n  ff: %02X%02X%02X%02X", file >> 24, file >> 16 & 0xFF, file >> 8 & 0xFF,
             file & 0xFF, fw >> 24, fw >> 16 & 0xFF, fw >> 8 & 0xFF, fw & 0xFF);
  else
    wsprintf(ws, "file: -------- \n  ff: %02X%02X%02X%02X", fw >> 24, fw >> 16 & 0xFF, fw >> 8 & 0xFF, fw & 0xFF);
  Text(ws, 20, 25, 119, 76, 7, 0, PAL_GREEN, PAL_BLACK);
  FreeWS(ws);
}
