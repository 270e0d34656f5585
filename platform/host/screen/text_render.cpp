// Placeholder until the font renderer lands.
#include "screen.h"

namespace sim {
void Screen::draw_text(std::u16string_view, int, int, int, int, int, int, Rgba, Rgba) {}
int Screen::font_height(int) const { return 12; }
int Screen::text_width(std::u16string_view text, int) const { return int(text.size()) * 6; }
std::vector<std::string> Screen::visible_texts() const { return {}; }
}  // namespace sim
