// What the phone does to the world outside the screen (lights, vibration, and later calls and
// sound): each is a typed event, recorded in order for the tests, with the log line the runner
// prints for it.
//
// Adding an effect: a plain struct with its fields and a `tick` (when it came), recorded with
// record(effect, line); an empty line prints nothing. Tests read them back with of<Struct>().
#pragma once

#include <any>
#include <string>
#include <vector>

namespace sim {

class Log;

class Effects {
 public:
  explicit Effects(Log& log) : log_(log) {}

  template <class E>
  void record(E effect, const std::string& line) {
    if (!line.empty()) log_line(line);
    events_.emplace_back(std::move(effect));
  }

  // Every recorded effect of one kind, in order.
  template <class E>
  std::vector<E> of() const {
    std::vector<E> out;
    for (const auto& e : events_)
      if (const E* typed = std::any_cast<E>(&e)) out.push_back(*typed);
    return out;
  }

 private:
  void log_line(const std::string& line);

  Log& log_;
  std::vector<std::any> events_;
};

}  // namespace sim
