// The list widget, drawn by hand on the canvas.
#include "lookwise.h"

// Keeps one list of up to 128 items with a count (inum), a highlighted index (icur) and a page
// height in rows (lmax). The drive list, folder listings and scan result all share it: each resets
// inum and icur and refills it through AddItem. MenuOnRedraw draws only the page holding the
// highlight, and MenuOnKey moves or acts on the highlight. Each slot's label is allocated once and
// reused.
MENU_ITEM menu[MENU_ITEMS];
uint8_t inum;
uint8_t icur;
uint8_t lmax;
void (*CallBackFunc)(void);

static const char clWhite[4] = {char(0xFF), char(0xFF), char(0xFF), 0x64};
static const char clBlue[4] = {0x33, 0x66, char(0xCC), 0x64};
static const char clOrange[4] = {char(0xCC), char(0x95), 0x3A, 0x64};

void MenuCreate(void) {
  // Rows per page at 13 pixels each; MenuOnRedraw draws nothing while this is 0.
  lmax = uint8_t((ScreenH() - 32) / 13);
  for (int i = 0; i < MENU_ITEMS; i++) {
    menu[i].ws = nullptr;
    menu[i].fn = nullptr;
  }
}

void MenuDestroy(void) {
  // Slots get labels in order from 0, so the first slot without one ends the allocated run.
  for (int i = 0; i < MENU_ITEMS && menu[i].ws; i++) {
    FreeWS(menu[i].ws);
    menu[i].ws = nullptr;
    menu[i].fn = nullptr;
  }
}

// A full list keeps its 128 items: every further item replaces the last one.
int AddItem(const char* text, int plain, int arg, void (*fn)(void)) {
  int slot = inum < MENU_ITEMS ? inum : MENU_ITEMS - 1;
  MENU_ITEM* item = &menu[slot];
  if (!item->ws) item->ws = AllocWS(256);
  // When no label can be allocated, the item is dropped and the count stays as it was.
  if (!item->ws) return inum;
  if (plain)
    str_2ws(item->ws, text, strlen(text));
  else
    wsprintf(item->ws, "%t", text);
  item->arg = arg;
  item->fn = fn;
  if (inum < MENU_ITEMS) inum++;
  if (inum == MENU_ITEMS) ShowMSG(1, "Menu items overflow!");
  return inum;
}

void MenuOnRedraw(void) {
  if (!inum || !lmax) return;
  // First row of the page holding the highlight: with lmax 11 and icur 12, start is 11 and end is
  // the lesser of 22 and inum - 1.
  int start = lmax * (icur / lmax);
  int end = start + lmax < inum - 1 ? start + lmax : inum - 1;
  for (int i = start, k = 0; i <= end; i++, k++) {
    int y = 2 + 13 * k;
    if (i == icur) DrawRoundedFrame(1, y - 2, ScreenW() - 2, y + 11, 2, 2, 1, clOrange, clBlue);
    DrawString(menu[i].ws, 2, y, 154, y + 11, 7, 0, clWhite, GetPaletteAdrByColorIndex(23));
  }
}

int MenuOnKey(int key) {
  switch (key) {
    case LEFT_SOFT:
      if (CallBackFunc) CallBackFunc();
      break;
    case RIGHT_SOFT:
    case ENTER_BUTTON:
      // An empty list has no highlighted item to act on.
      if (icur < inum && menu[icur].fn) menu[icur].fn();
      break;
    case RED_BUTTON:
      return 1;
    case VOL_UP_BUTTON:
    case UP_BUTTON:
      // Up from the first item wraps to the last, and down from the last wraps to the first.
      if (inum) icur = icur ? uint8_t(icur - 1) : uint8_t(inum - 1);
      break;
    case VOL_DOWN_BUTTON:
    case DOWN_BUTTON:
      if (inum) icur = icur + 1 < inum ? uint8_t(icur + 1) : 0;
      break;
    default:
      break;
  }
  PendedRedrawGUI();
  return 0;
}
