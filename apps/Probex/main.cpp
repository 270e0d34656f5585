// Probex's shell: the page frame with the index box and the title, page switching, the keys, the
// key-code capture of KbdTest and the auto-repeat mode.
#include "probex.h"

#include "frame/frame.h"

#define KEY_ZERO '0'

int j = 1;
int flag = PAGE_INFO;
int typeflag;
int x, y;
int keyflag;
int ascjumpflag;
int mmode;
int bgpic = 1;

static void KbdTestPage(void) { Keytest(GREEN_BUTTON); }

struct Page {
  const char* title;
  void (*draw)(void);
};

static const Page pages[PAGES] = {
    {"Colour", col},  {"Pictures", pict}, {"Sounds", sou},   {"Langpack", lgp},     {"Fonts", font},
    {"Attributes", attr}, {"Info", info}, {"Ascii", ascii}, {"Mscrpos", mscr}, {"KbdTest", KbdTestPage},
    {"Eeprom", eep},  {"Blib", blib},
};
static_assert(sizeof pages / sizeof pages[0] == PAGES);

void Text(WSHDR* ws, int x1, int y1, int x2, int y2, int font, int attr, int pen, int brush) {
  DrawString(ws, x1, y1, x2, y2, font, attr, GetPaletteAdrByColorIndex(pen), GetPaletteAdrByColorIndex(brush));
}

void Box(int x1, int y1, int x2, int y2, int outline, int fill) {
  DrawRoundedFrame(x1, y1, x2, y2, 0, 0, 0, GetPaletteAdrByColorIndex(outline), GetPaletteAdrByColorIndex(fill));
}

// The key '0', pressed and released: its release comes back as a redraw, which sends it again.
static void Repeat(void) {
  GBS_SendMessage(MMI_CEPID, KEY_DOWN, KEY_ZERO);
  GBS_SendMessage(MMI_CEPID, KEY_UP, KEY_ZERO);
  mmode++;
  Box(0, 174, mmode % 132, 174, PAL_GREEN, PAL_BLACK);
}

// The index (not on Info) and the page's title.
static void Heading(int page) {
  WSHDR* ws = AllocWS(256);
  if (!ws) return;
  if (page != PAGE_INFO) {
    wsprintf(ws, "%d", j);
    Text(ws, 2, 4, 128, 172, 8, 0, PAL_GREEN, PAL_CLEAR);
  }
  if (page >= 0 && page < PAGES) {
    wsprintf(ws, "%t", pages[page].title);
    Text(ws, 43, 4, 128, 172, 8, 0, PAL_GREEN, PAL_CLEAR);
  }
  FreeWS(ws);
}

static void OnRedraw(GUI*) {
  Box(0, 0, 131, 175, PAL_GREEN, PAL_BLACK);
  Box(0, 0, 131, 18, PAL_GREEN, PAL_BLACK);
  Box(0, 0, 40, 18, PAL_GREEN, PAL_BLACK);
  int page = flag;
  if (page >= 0 && page < PAGES) pages[page].draw();
  // Mscrpos is the whole screen: no index, no title, no repeat.
  if (page == PAGE_MSCRPOS) return;
  Heading(page);
  if (mmode) Repeat();
}

static void NextPage(void) { flag = (flag + 1) % PAGES; }
static void PreviousPage(void) { flag = (flag + PAGES - 1) % PAGES; }

// The remainder keeps the sign of the dividend, so a step larger than the screen can leave the
// cursor off it.
static void MoveCursor(int key) {
  int w = ScreenW(), h = ScreenH();
  switch (key) {
    case UP_BUTTON: y = (h + y - j) % h; break;
    case DOWN_BUTTON: y = (h + y + j) % h; break;
    case LEFT_BUTTON: x = (w + x - j) % w; break;
    case RIGHT_BUTTON: x = (w + x + j) % w; break;
  }
}

// What a key does in both tables: the index steps, the pages, the direction keys. 0 for a key
// of neither.
static int CommonKey(int key) {
  switch (key) {
    case '#': j += 1000; return 1;
    case '*': j -= 1000; return 1;
    case '1': j -= 1; return 1;
    case '3': j += 1; return 1;
    case '4': j -= 10; return 1;
    case '6': j += 10; return 1;
    case '7': j -= 100; return 1;
    case '9': j += 100; return 1;
  }
  if (flag == PAGE_MSCRPOS && (key == UP_BUTTON || key == DOWN_BUTTON || key == LEFT_BUTTON || key == RIGHT_BUTTON)) {
    MoveCursor(key);
    return 1;
  }
  switch (key) {
    case UP_BUTTON: NextPage(); return 1;
    case DOWN_BUTTON: PreviousPage(); return 1;
    case LEFT_BUTTON: j -= 1; return 1;
    case RIGHT_BUTTON: j += 1; return 1;
  }
  return 0;
}

static void LeftSoft(void) {
  if (typeflag == KIND_SOUNDS) PlaySound(1, 0, 0, j, 0);
  if (typeflag == KIND_ASCII) {
    ascjumpflag = !ascjumpflag;
    j += ascjumpflag ? 0xE000 : -0xE000;
  }
}

static void RightSoft(void) {
  if (typeflag == KIND_SOUNDS) PlaySound(1, 0, 0, 79, 0);
  if (typeflag == KIND_PICTURES) bgpic = (bgpic + 1) % 23;
}

static int ReleasedKey(int key) {
  switch (key) {
    case LEFT_SOFT: LeftSoft(); return 1;
    case RIGHT_SOFT: RightSoft(); return 1;
    case GREEN_BUTTON: NextPage(); return 1;
    case KEY_ZERO: return 1;
    case '5': mmode = !mmode; return 1;
  }
  return CommonKey(key);
}

// KbdTest takes every key message; the fourth green-key message (two presses) leaves it.
static int KbdTestKey(int key) {
  if (key == GREEN_BUTTON) {
    if (keyflag >= 3) {
      keyflag = 0;
      NextPage();
      REDRAW();
      return 0;
    }
    keyflag++;
  }
  Keytest(key);
  return 0;
}

static int OnKey(GUI*, int key, int msg) {
  if (typeflag == KIND_KBDTEST) return KbdTestKey(key);
  int handled = 0;
  if (msg == LONG_PRESS) {
    if (key == RED_BUTTON) return 1;
    handled = CommonKey(key);
  } else if (msg == KEY_UP) {
    if (key == RED_BUTTON) return 1;
    handled = ReleasedKey(key);
  }
  if (handled) REDRAW();
  return 0;
}

const APP_DESC app = {
    .name = "Probex",
    .canvas = CANVAS_FIXED,
    .redraw = OnRedraw,
    .key = OnKey,
};

int main(const char*, const char*) {
  Canvas = RECT{0, 0, 129, 129};
  StartScreenApp();
  return 0;
}
