// The list engine: up to MAX_ITEMS texts with a heading and a soft-key line, drawn on the
// player's own screen over the menu background.
#include "menu.h"

static char* MenuItems;
static int ItemTypes[MAX_ITEMS];
uint8_t NumOfItems;
int8_t Selected;
uint8_t MenuActive;
uint8_t ShowCursor;
static char* MenuHeading;
const char* ButtonsText;
int (*MenuOnKeySub)(int key);
static const char COL_MSELIT[4] = {char(0xB9), char(0xA0), 0x00, 0x64};

#define FIRST_ROW_Y 19
#define ROW_HEIGHT 16
#define ROWS_END_Y 144

int MenuInit(void) {
  ClearMenu();
  MenuItems = static_cast<char*>(malloc(MAX_ITEMS * ITEM_SIZE));
  MenuHeading = static_cast<char*>(malloc(HEADING_SIZE));
  if (MenuHeading) MenuHeading[0] = 0;
  return MenuItems && MenuHeading ? 0 : -1;
}

void MenuFree(void) {
  mfree(MenuItems);
  mfree(MenuHeading);
  MenuItems = nullptr;
  MenuHeading = nullptr;
}

void ClearMenu(void) {
  NumOfItems = 0;
  Selected = 0;
  MenuActive = 0;
  ShowCursor = 1;
}

const char* MenuItem(int i) { return MenuItems + ITEM_SIZE * i; }
int MenuItemType(int i) { return ItemTypes[i]; }

int AddMenuItem(const char* text, int type, int heading) {
  if (heading) {
    snprintf(MenuHeading, HEADING_SIZE, "%s", text);
    return 0;
  }
  if (NumOfItems >= MAX_ITEMS) return -1;
  snprintf(MenuItems + ITEM_SIZE * NumOfItems, ITEM_SIZE, "%s", text);
  ItemTypes[NumOfItems++] = type;
  return 0;
}

void ShowMenu(const char* buttons, int (*onkey)(int key)) {
  ButtonsText = buttons;
  MenuOnKeySub = onkey;
  MenuActive = 1;
}

static void DrawText(WSHDR* text, const char* s, int x1, int y1, int x2, int y2, int font, int attr = TEXT_ALIGNLEFT) {
  str_2ws(text, s, 128);
  DrawString(text, x1, y1, x2, y2, font, attr, GetPaletteAdrByColorIndex(0), GetPaletteAdrByColorIndex(23));
}

// The soft-key line places its two words at the ends with a run of spaces, as wide as the
// firmware's narrow space makes it; with the fixed-width fonts that run would wrap the line, so
// the words are drawn at the two ends of the box instead.
static void DrawButtons(WSHDR* text, const char* line) {
  char left[32];
  int n = 0;
  while (*line == ' ') ++line;
  while (line[n] && !(line[n] == ' ' && line[n + 1] == ' ') && n < int(sizeof left) - 1) {
    left[n] = line[n];
    ++n;
  }
  left[n] = 0;
  const char* right = line + n;
  while (*right == ' ') ++right;
  if (!n) {
    DrawText(text, right, 4, 153, 125, 176, 1, TEXT_ALIGNRIGHT);
    return;
  }
  DrawText(text, left, 4, 153, 125, 176, 1);
  if (*right) DrawText(text, right, 4, 153, 125, 176, 1, TEXT_ALIGNRIGHT);
}

void DrawMenu(WSHDR* text) {
  if (!NumOfItems) return;
  int first = NumOfItems < 9 || Selected < 3 ? 0 : Selected - 3;
  DrawText(text, MenuHeading, 23, 6, 132, 21, 3);
  for (int i = first, y = FIRST_ROW_Y; i < NumOfItems && y < ROWS_END_Y; ++i, y += ROW_HEIGHT) {
    int font = 2;
    if (i == Selected && ShowCursor) {
      DrawRoundedFrame(4, y + 6, 127, y + 22, 0, 0, 0, COL_MSELIT, GetPaletteAdrByColorIndex(23));
      font = 3;
    }
    DrawText(text, MenuItem(i), 5, y + 8, 132, y + 21, font);
  }
  DrawButtons(text, ButtonsText);
}

void MenuOnKey(int key) {
  if (!NumOfItems) return;
  if (key == UP_BUTTON) Selected = int8_t(Selected > 0 ? Selected - 1 : NumOfItems - 1);
  if (key == DOWN_BUTTON) Selected = int8_t(Selected + 1 < NumOfItems ? Selected + 1 : 0);
  if (MenuOnKeySub) MenuOnKeySub(key);
}
