/*
 * Hands each line to the sink, if one is set, then keeps it in order; with() filters on an exact
 * first word.
 */
#include "log.h"

namespace sim {

void Log::line(std::string text) {
  if (sink_) sink_(text);
  lines_.push_back(std::move(text));
}

std::vector<std::string> Log::with(const std::string& word) const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.compare(0, word.size(), word) == 0 && (l.size() == word.size() || l[word.size()] == ' '))
      out.push_back(l);
  return out;
}

}  // namespace sim
