// The drawing services: texts, frames, lines, pixels, the palette, fonts and screen metrics.
// A null colour draws nothing; everything is clipped to the screen.
#include <algorithm>
#include <cstring>

#include "phone.h"
#include "screen/fonts.h"
#include "screen/palette.h"
#include "screen/screen.h"
#include "screen/shapes.h"
#include "svc.h"
#include "text/wide.h"

using sim::Phone;
using sim::Rgba;

namespace {

sim::Screen& screen() { return Phone::current().screen(); }

Rgba colour_or_clear(const char* colour) { return colour ? Rgba::from(colour) : Rgba{0, 0, 0, 0}; }

}  // namespace

extern "C" {

void svc_DrawString(const WSHDR* ws, int x1, int y1, int x2, int y2, int font, int text_attr, const char* pen,
                    const char* brush) {
  screen().draw_text(sim::ws_text(ws), x1, y1, x2, y2, font, text_attr, colour_or_clear(pen),
                     colour_or_clear(brush));
}

// offset 1 shows the text from its start; each step more moves it one pixel left.
void svc_DrawScrollString(const WSHDR* ws, int x1, int y1, int x2, int y2, int offset, int font, int text_attr,
                          const char* pen, const char* brush) {
  screen().draw_scroll_text(sim::ws_text(ws), x1, y1, x2, y2, std::max(offset, 1) - 1, font, text_attr,
                            colour_or_clear(pen), colour_or_clear(brush));
}

// The flags change nothing here.
void svc_DrawRoundedFrame(int x1, int y1, int x2, int y2, int x_round, int y_round, int, const char* pen,
                          const char* brush) {
  Rgba p = colour_or_clear(pen), b = colour_or_clear(brush);
  sim::draw_frame(screen(), x1, y1, x2, y2, x_round, y_round, pen ? &p : nullptr, brush ? &b : nullptr);
}

void svc_DrawRectangle(int x1, int y1, int x2, int y2, int flags, const char* pen, const char* brush) {
  svc_DrawRoundedFrame(x1, y1, x2, y2, 0, 0, flags, pen, brush);
}

// The flags change nothing here.
void svc_drawArc(int x1, int y1, int x2, int y2, int start, int end, int, const char* pen, const char* brush) {
  Rgba p = colour_or_clear(pen), b = colour_or_clear(brush);
  sim::draw_arc(screen(), x1, y1, x2, y2, start, end, pen ? &p : nullptr, brush ? &b : nullptr);
}

// type 0 solid, 1 dotted, 2 dashed; other types draw solid.
void svc_DrawLine(int x1, int y1, int x2, int y2, int type, const char* pen) {
  if (!pen) return;
  auto style = type == 1 ? sim::LineStyle::kDotted : type == 2 ? sim::LineStyle::kDashed : sim::LineStyle::kSolid;
  sim::draw_line(screen(), x1, y1, x2, y2, style, Rgba::from(pen));
}

void svc_SetPixel(int x, int y, const char* color) {
  if (color) screen().plot(x, y, Rgba::from(color));
}

// The theme's colours are read-only, as they are in the phone's flash.
char* svc_GetPaletteAdrByColorIndex(int index) {
  return reinterpret_cast<char*>(const_cast<uint8_t*>(sim::palette_colour(index)));
}

void svc_getRGBcolor(int index, void* dest) { std::memcpy(dest, sim::palette_colour(index), 4); }
void svc_getRGBbyPaletteAdr(const char* paladr, void* dest) { std::memcpy(dest, paladr, 4); }

void svc_setColor(int a, int r, int g, int b, void* dest) {
  const uint8_t colour[4] = {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
  std::memcpy(dest, colour, 4);
}

int svc_GetFontYSIZE(int font) { return screen().font_height(font); }
int svc_Get_WS_width(const WSHDR* ws, int font) { return screen().text_width(sim::ws_text(ws), font); }
int svc_GetSymbolWidth(int wchar, int font) { return screen().symbol_width(char16_t(wchar), font); }

int svc_ScreenW(void) { return screen().width(); }
int svc_ScreenH(void) { return screen().height(); }
int svc_HeaderH(void) { return screen().header_height(); }
int svc_SoftkeyH(void) { return screen().softkey_height(); }
void* svc_RamScreenBuffer(void) { return screen().buffer(); }

}  // extern "C"
