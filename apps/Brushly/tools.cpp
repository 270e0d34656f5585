// The four tools: pencil, brush, filled rectangle and filled ellipse.
#include "brushly.h"

uint16_t cur_x, cur_y, cur_x1, cur_y1;
uint8_t inst_type = TOOL_PENCIL, inst_mod = TOOL_IDLE;

// Puts anchor and cursor in order (anchor top left) for the shapes; Unorder swaps back what
// Order swapped, so that both stay where the user left them.
struct Swapped {
  int x, y;
};

static void Swap(uint16_t* a, uint16_t* b) {
  uint16_t t = *a;
  *a = *b;
  *b = t;
}

static Swapped Order(void) {
  Swapped s = {cur_x < cur_x1, cur_y < cur_y1};
  if (s.x) Swap(&cur_x, &cur_x1);
  if (s.y) Swap(&cur_y, &cur_y1);
  return s;
}

static void Unorder(Swapped s) {
  if (s.x) Swap(&cur_x, &cur_x1);
  if (s.y) Swap(&cur_y, &cur_y1);
}

void do_rect(void) {
  Swapped s = Order();
  for (int y = cur_y1; y <= cur_y; ++y)
    for (int x = cur_x1; x <= cur_x; ++x) {
      bool edge = y == cur_y1 || y == cur_y || x == cur_x1 || x == cur_x;
      PutPixel(x, y, COL[edge ? COL_1 : COL_2]);
    }
  Unorder(s);
}

// Integer division that gives 0 for a division by zero.
static int Div(int a, int b) { return b ? a / b : 0; }

// How far (j, i) lies from the centre (a, b), 100 on the ellipse, as an unsigned 16-bit value.
static uint16_t Distance(int j, int i, int a, int b) {
  return uint16_t(Div(100 * (j - a) * (j - a), a * a) + Div(100 * (i - b) * (i - b), b * b));
}

void do_arc(void) {
  Swapped s = Order();
  int w = cur_x - cur_x1, h = cur_y - cur_y1;
  int a = w / 2, b = h / 2;
  for (int i = 0; i <= h; ++i)
    for (int j = 0; j <= w; ++j)
      if (Distance(j, i, a, b) <= 100) PutPixel(cur_x1 + j, cur_y1 + i, COL[COL_1]);
  // The inner pass is shifted by one pixel; what it would put beyond the box is left out.
  int ia = (w - 2) / 2, ib = (h - 2) / 2;
  for (int i = 0; i <= h; ++i)
    for (int j = 0; j <= w; ++j)
      if (Distance(j, i, ia, ib) < 100 && j + 1 <= w && i + 1 <= h)
        PutPixel(cur_x1 + j + 1, cur_y1 + i + 1, COL[COL_2]);
  Unorder(s);
}

void set_point(void) {
  switch (inst_type) {
    case TOOL_PENCIL: PutPixel(cur_x, cur_y, COL[COL_1]); break;
    case TOOL_BRUSH: inst_mod = inst_mod ? TOOL_IDLE : TOOL_BRUSH_DOWN; break;
    default:
      if (inst_mod == TOOL_IDLE) {
        inst_mod = TOOL_ANCHORED;
        cur_x1 = cur_x;
        cur_y1 = cur_y;
      } else {
        inst_mod = TOOL_IDLE;
        if (inst_type == TOOL_RECT)
          do_rect();
        else
          do_arc();
      }
  }
}

// The shapes' previews cover the anchor's and the cursor's cells, corners as they are.
void do_inst(int left, int top) {
  int z = Zoom();
  int x1 = left + cur_x1 * z, y1 = top + cur_y1 * z, x2 = left + 1 + cur_x * z, y2 = top + 1 + cur_y * z;
  switch (inst_type) {
    case TOOL_BRUSH: PutPixel(cur_x, cur_y, COL[COL_1]); break;
    case TOOL_RECT: DrawRectangle(x1, y1, x2, y2, 1, reinterpret_cast<char*>(dop_col), reinterpret_cast<char*>(dop_col + 4)); break;
    case TOOL_ELLIPSE: drawArc(x1, y1, x2, y2, 0, 360, 1, reinterpret_cast<char*>(dop_col), reinterpret_cast<char*>(dop_col + 4)); break;
  }
}
