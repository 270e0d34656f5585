// The appointment lines over the idle screen: position, alignment, growing up or down, the two
// separators, colours by class and the sideways scrolling of texts too wide for their column.
#include "orbix.h"

#define SCROLL_STEP 135
#define SCROLL_PAUSE 1080
#define TEXT_BRUSH 1

GBSTMR tmr_scroll;
static int scroll_offset;

// A lock-state setting with any other value shows the lines whether the phone is locked or not.
static int is_show_app(void) {
  switch (CFG_SHOW_IN) {
    case SHOW_IN_LOCK:
      return !IsUnlocked();
    case SHOW_IN_UNLOCK:
      return IsUnlocked();
    default:
      return 1;  // "Both", as the value 3
  }
}

// Widths carry one extra pixel, the same as Width in organizer.cpp.
static int get_string_width(const WSHDR* ws, int font) { return Get_WS_width(ws, font) + 1; }

static const char* ClassColour(int cls) {
  switch (cls) {
    case CLASS_CURRENT:
      return TXT_COLOR_CURRENT;
    case CLASS_TODAY:
      return TXT_COLOR_TODAY;
    case CLASS_OTHER_DAY:
      return TXT_COLOR_TOMMOROW;
    case CLASS_REMOTE:
      // A null pen makes the drawing loop skip the line, which is how remote lines are hidden.
      return ENA_SHOW_RMT_APP ? TXT_COLOR_FUTURE : nullptr;
    default:
      return nullptr;
  }
}

void RedrawScreen(CSM_RAM* idle) {
  if (!IsGuiOnTop(reinterpret_cast<MAIN_CSM*>(idle)->gui_id)) return;
  GUI* top = GetTopGUI();
  // Nothing is drawn unless the idle GUI is on top and the lock state allows it.
  if (!top || !is_show_app()) return;
  int font = int(TXT_FONT);
  int h = GetFontYSIZE(font);
  // Empty slots at the end are left out, so n may be less than the configured line count.
  int n = ShownLines() - skip_empty_app;
  int X = int(TXT_X), Y = int(TXT_Y), S = int(TXT_DATE_SPC), T = time_length, W = text_length;
  int screen_w = ScreenW();
  int x0 = X;
  if (ALIGN_TEXT == ALIGN_CENTERED) x0 = sdiv(2, screen_w - W - T - S - X);
  // With right alignment, X acts as a right margin. Screen 132, W 80, T 30, S 4 and X 2 give x0 =
  // 16.
  if (ALIGN_TEXT == ALIGN_RIGHT) x0 = screen_w - W - T - S - X;
  // Growing up places the block of n rows above Y; growing down places it below Y.
  int up = DRW_LINES == LINES_TO_UP ? n * h : 0;
  int down = DRW_LINES == LINES_TO_UP ? 0 : n * h;

  // The lower separator is drawn only when lines exist. The upper one is always drawn.
  if (n > 0) DrawRectangle(0, Y + down + 2, screen_w, Y + down + 2, 0, TXT_COLOR_LINE, TXT_COLOR_LINE);
  DrawRectangle(0, Y - 1 - up, screen_w, Y - 1 - up, 0, TXT_COLOR_LINE, TXT_COLOR_LINE);

  int text_x = x0 + T + S;
  if (ENA_SCROLL_TEXT) {
    auto* drawing = static_cast<IDLE_DRAWING*>(GetDataOfItemByID(top, IDLE_DRAWING_ITEM));
    // The text column's area is drawn from the idle canvas before the scrolling strings are drawn
    // over it.
    if (drawing) DrawCanvas(drawing->canvas, text_x, Y + 1 - up, text_x + W, Y + n * h + 1 - up, 1);
  }
  const char* brush = GetPaletteAdrByColorIndex(TEXT_BRUSH);
  for (int k = 0; k < n; ++k) {
    const MS_LINE* line = &ms_app[k];
    const char* pen = ClassColour(line->cls);
    if (!pen) continue;
    int y1 = Y + k * h + 1 - up, y2 = Y + (k + 1) * h + 1 - up;
    DrawString(line->date, x0, y1, x0 + T, y2, font, int(TXT_DATE_ATTR), pen, brush);
    if (!ENA_SCROLL_TEXT) {
      DrawString(line->text, text_x, y1, text_x + W, y2, font, int(TXT_ATTR), pen, brush);
      continue;
    }
    // A line moves left with the shared offset until its end is in view, then shows from its
    // start again.
    unsigned room = unsigned(screen_w + scroll_offset - 5 - X - T - S);
    // Each line's fit is tested against the room plus the shared offset. With screen 132, X 2, T
    // 30, S 4 and offset 0, the room is 91: a 120-pixel text scrolls, while an 80-pixel text stays
    // at offset 1.
    int offset = room >= unsigned(get_string_width(line->text, font)) ? 1 : scroll_offset + 1;
    DrawScrollString(line->text, text_x, y1, text_x + W, y2, offset, font, int(TXT_ATTR), pen, brush);
  }
}

void scroll_timer_proc(GBSTMR*) {
  if (text_length == 0) return;
  // The limit is how far the row's full width overruns the screen. At the limit, the offset
  // returns to 0 after a long pause.
  unsigned limit = unsigned(text_length + time_length + int(TXT_DATE_SPC) + int(TXT_X) - ScreenW());
  if (unsigned(scroll_offset) >= limit) {
    scroll_offset = 0;
    GBS_StartTimerProc(&tmr_scroll, SCROLL_PAUSE, scroll_timer_proc);
    return;
  }
  ++scroll_offset;
  // The offset also pauses for longer when it equals the text column's width.
  GBS_StartTimerProc(&tmr_scroll, scroll_offset == text_length ? SCROLL_PAUSE : SCROLL_STEP, scroll_timer_proc);
}
