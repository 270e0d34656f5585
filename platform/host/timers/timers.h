// Virtual time: a tick clock (216 ticks a second) that moves only when the phone is told to wait,
// the firmware's timers on it, and the date and time it drives.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <firmware/records.h>

#include "cleanup.h"

namespace sim {

class Timers : public ImageResources {
 public:
  explicit Timers(std::time_t start) : start_(start) {}

  uint64_t now() const { return now_; }
  void advance_to(uint64_t tick) {
    if (tick > now_) now_ = tick;
  }

  // A program's timer; starting a pending timer again restarts it. (GBS_StartTimerProc makes a
  // period of 0 or less one tick: the timer fires at the next tick, never at the same instant.)
  void start(GBSTMR* tmr, uint32_t ticks, void (*proc)(GBSTMR*), int owner);
  void stop(GBSTMR* tmr);
  bool pending(const GBSTMR* tmr) const;
  // The phone's own timers (key repeat, message boxes).
  int start_host(uint32_t ticks, std::function<void()> fn);
  void stop_host(int id);

  std::optional<uint64_t> next_due() const;
  // The earliest of the programs' timers, leaving out the phone's own (the clock, boxes, keys).
  std::optional<uint64_t> next_program_due() const;

  struct Fired {
    GBSTMR* tmr = nullptr;
    void (*proc)(GBSTMR*) = nullptr;
    std::function<void()> host;
  };
  // Takes the earliest timer due now, if any.
  std::optional<Fired> take_due();

  // Program timers still pending that belong to the image or whose record or procedure lies in
  // it are dropped: one "timer" each.
  std::vector<std::string> release_owned(const Image& image) override;

  std::time_t wall_seconds() const { return start_ + std::time_t(now_ / 216); }
  // The date and time from now on, as when a person sets the phone's clock; the ticks and the
  // timers due on them go on as they were.
  void set_wall_seconds(std::time_t t) { start_ = t - std::time_t(now_ / 216); }
  void date_time(TDate* date, TTime* time) const;

 private:
  struct Entry {
    uint64_t due;
    uint64_t seq;
    GBSTMR* tmr;
    void (*proc)(GBSTMR*);
    int owner;
    int host_id;
    std::function<void()> host;
  };
  std::time_t start_;
  uint64_t now_ = 0;
  uint64_t seq_ = 0;
  int next_host_id_ = 1;
  std::vector<Entry> entries_;
};

}  // namespace sim
