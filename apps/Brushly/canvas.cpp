// The canvas: the picture in a frame, the tool's preview, the blinking cursor, the colour
// swatches and the texts; the keys that move the cursor and apply the tools.
#include "brushly.h"
#include "settings.h"

// The picture's left edge on screen: the frame lies one pixel outside it, and the cursor cell and
// the tool preview are placed from it.
#define PIC_LEFT 11
#define TEXT_FONT 7
// DrawCur rearms itself this often, so the cursor goes through its three colours once every 216
// ticks.
#define CURSOR_TICKS 72
// How far a long press moves the cursor, unless the brush is down.
#define LONG_STEP 5

// Set in canvas_create: the screen sides and softkey height minus one, used as last coordinates,
// and ots_h, one text line (font height plus 2), which is also the picture's top.
uint16_t scr_w, scr_h, sk_h, ots_h;
// Set by ExitProc on yes; canvas_key then returns 1 for every key, and main.cpp's message handler
// closes the CSM.
uint8_t Quit;
const char* const instmitem[4] = {
    "\xEA\xE0\xF0\xE0\xED\xE4\xE0\xF8",                  // pencil
    "\xEA\xE8\xF1\xF2\xFC",                              // brush
    "\xEF\xF0\xFF\xEC\xEE\xF3\xE3\xEE\xEB\xFC\xED\xE8\xEA",  // rectangle
    "\xFD\xEB\xEB\xE8\xEF\xF1",                          // ellipse
};

static const char exit_question[] = "\xC2\xFB\xF5\xEE\xE4?";  // "Exit?"
static const char menu_label[] = "\xCC\xE5\xED\xFE";          // "Menu"

static GUI* canvas;  // while created; its state is the focus the cursor blinks with
static GBSTMR drcur;
// Index of the cursor colour in dop_col0, cycling 0, 1, 2.
static uint8_t crp;

static const char* Palette(int index) { return GetPaletteAdrByColorIndex(index); }
static const char* Colour(const uint8_t* c) { return reinterpret_cast<const char*>(c); }

static void DrawCur(GBSTMR*) {
  // Without a canvas or the focus it returns without rearming, so the blinking stops under a menu
  // until a focused redraw calls it again.
  if (!canvas || canvas->state != GUI_STATE_FOCUSED) return;
  // dop_col0 holds three 4-byte colours, so 4 * crp picks byte 0, 4 or 8.
  crp = uint8_t((crp + 1) % 3);
  int z = Zoom();
  // The cell is z x z at the zoomed cursor: at 2x the cursor (3, 0) covers x 17 and 18.
  int x = PIC_LEFT + cur_x * z, y = ots_h + cur_y * z;
  const char* c = Colour(dop_col0 + 4 * crp);
  DrawRectangle(x, y, x + z - 1, y + z - 1, 1, c, c);
  GBS_StartTimerProc(&drcur, CURSOR_TICKS, DrawCur);
}

static void DrwImg(IMGHDR* img, int x, int y, const char* pen, const char* brush) {
  static DRWOBJ obj;
  RECT rc;
  // pic1.w and pic1.h are already multiplied by the zoom in NewDisplayBitmap, so the rectangle
  // fits the zoomed bitmap.
  StoreXYWHtoRECT(&rc, x, y, img->w, img->h);
  SetPropTo_Obj5(&obj, &rc, 0, img);
  SetColor(&obj, pen, brush);
  DrawObject(&obj);
}

static void DrawSwatch(int x1, int y1, int x2, int y2, const uint8_t* colour) {
  DrawRectangle(x1, y1, x2, y2, 0, Colour(colour), Colour(colour));
}

static void DrawTexts(void) {
  WSHDR* ws = AllocWS(64);
  // Without a string nothing is written, and the rest of the redraw stands.
  if (!ws) return;
  const char* pen = Palette(0);
  const char* brush = Palette(23);
  wsprintf(ws, "%d - %d", cur_x, cur_y);
  DrawString(ws, 3, scr_h - 2 * ots_h, scr_w, scr_h, TEXT_FONT, 1, pen, brush);
  wsprintf(ws, "%d,%t", inst_mod, instmitem[inst_type]);
  DrawString(ws, 3, 0, scr_w, ots_h, TEXT_FONT, 1, pen, brush);
  wsprintf(ws, "%t", menu_label);
  DrawString(ws, 3, scr_h - ots_h, scr_w / 2, scr_h, TEXT_FONT, 1, pen, brush);
  FreeWS(ws);
}

// Background, the display bitmap rebuilt from premap, the frame, the picture, the tool preview,
// the cursor, the swatches and the texts, in that order; nothing while unfocused or before the
// first picture exists.
void canvas_redraw(GUI* gui) {
  if (gui->state != GUI_STATE_FOCUSED || !premap) return;
  int z = Zoom();
  DrawRectangle(0, 0, scr_w, scr_h, 0, Palette(1), Palette(1));
  dopicmod();
  pic1.bitmap = picmap;
  // The frame's right side lies one past the last pixel: 40 wide at 2x fills x 11 to 90, and the
  // frame is at 91.
  DrawRectangle(PIC_LEFT - 1, ots_h - 1, PIC_LEFT + pic_w * z, ots_h + pic_h * z, 3, Palette(2), Palette(3));
  DrwImg(&pic1, PIC_LEFT, ots_h, Palette(0), Palette(1));
  // The preview is drawn on the screen only; premap is left as it was.
  if (inst_mod != TOOL_IDLE) do_inst(PIC_LEFT, ots_h);
  DrawCur(nullptr);
  DrawSwatch(scr_w - 40, scr_h - 20, scr_w - 4, scr_h - 2, COL[COL_BACK]);
  DrawSwatch(scr_w - 20, scr_h - 11, scr_w - 5, scr_h - 3, COL[COL_2]);
  // Colour 1 goes last, so it lies on top of the other two swatches.
  DrawSwatch(scr_w - 39, scr_h - 19, scr_w - 18, scr_h - 8, COL[COL_1]);
  DrawTexts();
}

void canvas_create(GUI* gui) {
  canvas = gui;
  scr_w = uint16_t(ScreenW() - 1);
  scr_h = uint16_t(ScreenH() - 1);
  sk_h = uint16_t(SoftkeyH() - 1);
  ots_h = uint16_t(GetFontYSIZE(TEXT_FONT) + 2);
  cur_x = cur_y = 0;
  // A picture read at start already has its buffers from csm_create; otherwise the picture menu
  // opens, and premap stays null until it is confirmed, so redraws and keys do nothing.
  if (opened)
    startt = 0;
  else
    create_picm();
}

// The cursor's timer goes with the picture, so that it never fires into a released program.
void canvas_close(GUI*) {
  // Cleared first, so a DrawCur that still runs draws nothing and does not rearm.
  canvas = nullptr;
  GBS_DelTimer(&drcur);
  FreePicture();
}

void ExitProc(int answer) {
  // Only an answer of 0 sets Quit; any other answer leaves the program running.
  if (answer == 0) Quit = 1;
}

void AskExit(void) { ShowDialog_Error(1, exit_question, ExitProc); }

// One step on an axis: by 1 wrapping at the edges, or by 5 landing on the far edge or on 0.
static uint16_t StepBack(uint16_t v, uint16_t size, int by) {
  if (by == 1) return v == 0 ? uint16_t(size - 1) : uint16_t(v - 1);
  return v < LONG_STEP + 1 ? uint16_t(size - 1) : uint16_t(v - LONG_STEP);
}

static uint16_t StepOn(uint16_t v, uint16_t size, int by) {
  if (by == 1) return v + 1 >= size ? 0 : uint16_t(v + 1);
  // With size 40, 33 becomes 38 and 34 becomes 0; the int casts keep size - 6 from wrapping, so
  // for sides below 7 every long step lands on 0.
  return int(v) < int(size) - (LONG_STEP + 1) ? uint16_t(v + LONG_STEP) : 0;
}

// The moving keys as directions on each axis: -1, 0 or +1.
struct Move {
  int key;
  int8_t dx, dy;
};
// Each axis is stepped on its own, so a diagonal can wrap on one axis and not on the other.
static const Move moves[] = {
    {'2', 0, -1}, {UP_BUTTON, 0, -1},   {'8', 0, 1},  {DOWN_BUTTON, 0, 1},  {'4', -1, 0}, {LEFT_BUTTON, -1, 0},
    {'6', 1, 0},  {RIGHT_BUTTON, 1, 0}, {'1', -1, -1}, {'3', 1, -1},       {'7', -1, 1}, {'9', 1, 1},
};

static int MoveCursor(int key, int by) {
  for (const Move& m : moves) {
    if (m.key != key) continue;
    if (m.dx < 0) cur_x = StepBack(cur_x, pic_w, by);
    if (m.dx > 0) cur_x = StepOn(cur_x, pic_w, by);
    if (m.dy < 0) cur_y = StepBack(cur_y, pic_h, by);
    if (m.dy > 0) cur_y = StepOn(cur_y, pic_h, by);
    return 1;
  }
  return 0;
}

static void ToggleZoom(void) {
  if (zoom_mod) {
    // Leaving 2x is always tried, and 2x only when the picture fits; a failed allocation keeps the
    // old bitmap and zoom_mod.
    NewDisplayBitmap(0);
  } else if (!TooLargeToZoom(pic_w, pic_h)) {
    NewDisplayBitmap(1);
  }
}

// Keys that open a menu or the exit question set the tool to idle first, which drops an anchor or
// lifts the brush.
static void OnPress(int key) {
  switch (key) {
    case LEFT_SOFT: inst_mod = TOOL_IDLE; create_mm(); return;
    case RIGHT_SOFT: cangecol(); return;
    case RED_BUTTON: inst_mod = TOOL_IDLE; AskExit(); return;
    case ENTER_BUTTON:
    case '5': set_point(); return;
    case '#': inst_mod = TOOL_IDLE; create_instm(); return;
    case '*': inst_mod = TOOL_IDLE; create_colm(); return;
    case '0': ToggleZoom(); return;
    default: MoveCursor(key, 1);
  }
}

// With the brush down a long press moves one pixel, so a held key leaves an unbroken trail;
// otherwise it jumps by LONG_STEP.
int canvas_key(GUI*, int key, int msg) {
  if (Quit) return 1;
  if (!premap) return 0;
  if (msg == KEY_DOWN)
    OnPress(key);
  else if (msg == LONG_PRESS)
    MoveCursor(key, inst_mod == TOOL_BRUSH_DOWN ? 1 : LONG_STEP);
  // The canvas is redrawn after every key, even one that matched nothing.
  DirectRedrawGUI();
  return 0;
}
