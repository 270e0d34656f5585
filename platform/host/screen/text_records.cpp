// Which texts are on the screen now: one record per DrawString, dropped once painted over.
#include <algorithm>

#include "screen.h"

namespace sim {

void Screen::record_text(const Box& box, std::string text) {
  // Redrawing the same text in the same place replaces its record, so that screens redrawn
  // over an uncovered background do not pile up copies.
  std::erase_if(texts_, [&](const TextRecord& r) { return r.box == box && r.text == text; });
  texts_.push_back(TextRecord{box, std::move(text), box.width() * box.height(), {}});
}

void Screen::covered(int x1, int y1, int x2, int y2) {
  Box area{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  for (TextRecord& r : texts_) {
    Box hit = r.box.intersect(area);
    if (hit.empty()) continue;
    if (hit == r.box) {
      r.uncovered = 0;
      continue;
    }
    if (r.painted.empty()) r.painted.assign(size_t(r.box.width()) * r.box.height(), false);
    for (int y = hit.y1; y <= hit.y2; ++y)
      for (int x = hit.x1; x <= hit.x2; ++x) {
        size_t at = size_t(y - r.box.y1) * r.box.width() + (x - r.box.x1);
        if (!r.painted[at]) {
          r.painted[at] = true;
          --r.uncovered;
        }
      }
  }
  std::erase_if(texts_, [](const TextRecord& r) { return r.uncovered == 0; });
}

std::vector<std::string> Screen::visible_texts() const {
  std::vector<const TextRecord*> order;
  for (const TextRecord& r : texts_) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(), [](const TextRecord* a, const TextRecord* b) {
    return a->box.y1 != b->box.y1 ? a->box.y1 < b->box.y1 : a->box.x1 < b->box.x1;
  });
  std::vector<std::string> out;
  for (const TextRecord* r : order) out.push_back(r->text);
  return out;
}

}  // namespace sim
