// Drawing the menu: a column of rows rising from the baseline "Y0" over the picture of the screen
// taken when the menu opened. One tick after a full draw the screen, without the highlight, is
// kept in `cshot`; moving the highlight then repaints `cshot` and the highlight only.
#include "frame/image.h"
#include "quickfan.h"
#include "settings.h"

#define LABEL_FONT 7

int menu_shown;
IMGHDR* screenshotbg;
static IMGHDR* cshot;
int cshot_taken;
static int item_xofs_;
static int ybase;
GBSTMR HackIt_tmr;

static int Handle(IMGHDR* img) { return int(reinterpret_cast<intptr_t>(img)); }

static void FreeShot(IMGHDR** shot) {
  ImageFree(Handle(*shot));
  *shot = nullptr;
}

void Menu_Show(void) {
  cmenu = root;
  menu_shown = 1;
  cshot_taken = 0;
}

void Menu_Hide(void) {
  menu_shown = 0;
  cshot_taken = 0;
  FreeShot(&cshot);
}

void FreeScreenshot(void) { FreeShot(&screenshotbg); }

void TakeScreenshot(void) {
  FreeShot(&screenshotbg);
  screenshotbg = MakeFullScreenShot();
}

static void DrawLabel(const MENU_ITEM* item, int y, const char* pen, const char* brush) {
  DrawString(item->label, int(x0 + text_xofs) + item_xofs_, y, ScreenW() - 1, ScreenH() - 1, LABEL_FONT,
             TEXT_OUTLINE, pen, brush);
}

// The highlight over the selected row, the row's image and its label in the selected colours.
static void _DrawCursorX(int xofs, int bottom_row) {
  const MENU_ITEM* item = &cmenu->items[cmenu->cursor];
  int k = cmenu->count - 1 - cmenu->cursor;
  int y = bottom_row - k * int(item_h);
  int cursor = cmenu == root ? mcursor_img : scursor_img;
  ImageDraw(cursor, int(x0), y + int(item_h) - ImageHeight(cursor));
  ImageDraw(item->image, int(x0) + xofs, y);
  DrawLabel(item, y, sel_font_pen, sel_font_brush);
}

static void DrawBackgrounds(void) {
  if (cmenu == root) {
    ImageDraw(mainimg, int(x0), int(y0) - ImageHeight(mainimg));
    return;
  }
  int count = cmenu->count;
  ImageDraw(btm_img, int(x0), ybase);
  for (int k = 1; k <= count - 2; ++k) ImageDraw(item_img, int(x0), ybase - k * int(item_h));
  ImageDraw(top_img, int(x0), ybase - (count - 2) * int(item_h) - ImageHeight(top_img));
}

// One tick after a full draw the firmware has painted it: keep it, then add the highlight.
static void HackIt(GBSTMR*) {
  if (!menu_shown || !cmenu) return;
  FreeShot(&cshot);
  cshot = MakeFullScreenShot();
  cshot_taken = cshot != nullptr;
  _DrawCursorX(item_xofs_, ybase);
}

static void Menu_Draw(void) {
  if (!menu_shown) return;
  if (!cmenu) {
    WSHDR* ws = AllocWS(32);
    if (!ws) return;
    wsprintf(ws, "[%t]", "NO START MENU LOADED");
    DrawString(ws, 5, 75, ScreenW() - 1, ScreenH() - 1, LABEL_FONT, TEXT_OUTLINE, GetPaletteAdrByColorIndex(1),
               GetPaletteAdrByColorIndex(0));
    FreeWS(ws);
    return;
  }
  if (cmenu == root) {
    ybase = int(y0 - item_yofs - item_h);
    item_xofs_ = int(item_xofs_main);
  } else {
    ybase = int(y0) - (btm_img ? ImageHeight(btm_img) : int(item_h));
    item_xofs_ = int(item_xofs_sub);
  }
  ImageDraw(button_img, 0, ScreenH() - ImageHeight(button_img));
  DrawBackgrounds();
  for (int k = cmenu->count - 1; k >= 0; --k) {
    const MENU_ITEM* item = &cmenu->items[k];
    int y = ybase - (cmenu->count - 1 - k) * int(item_h);
    ImageDraw(item->image, int(x0) + item_xofs_, y);
    DrawLabel(item, y, font_pen, font_brush);
  }
  if (enable_cursor) {
    FreeShot(&cshot);
    GBS_StartTimerProc(&HackIt_tmr, 1, HackIt);
  }
}

void RedrawAll(void) {
  if (menu_shown && cmenu && enable_cursor && cshot_taken) {
    ImageDraw(Handle(cshot), 0, 0);
    _DrawCursorX(item_xofs_, ybase);
    return;
  }
  ImageDraw(Handle(screenshotbg), 0, 0);
  Menu_Draw();
}
