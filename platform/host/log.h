// What the phone tells the outside: plain lines with fixed first words
// (START, END, MSG, LEAK, FAULT ...), kept for tests and passed to a sink for the runner.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sim {

class Log {
 public:
  void line(std::string text);
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines whose first word is `word`.
  std::vector<std::string> with(const std::string& word) const;
  void clear() { lines_.clear(); }
  void set_sink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> sink_;
};

}  // namespace sim
