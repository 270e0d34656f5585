// The phone while the runner serves it: one thread (the phone's) runs it; the server's threads
// hand it jobs and read what it publishes, the screen and the log.
//
// Virtual time follows a clock, 216 ticks a second, so that timers, key repeats and long presses
// behave as on a phone. A job that lets time pass itself (a `wait` typed in the page) moves the
// phone ahead; the clock then carries on from there, it never takes time back.
//
// Without a thread of its own (run() not called: the tests) every job runs at once in the caller,
// and step() is called by hand with a clock moved by hand.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {
class Controls;
}

namespace serve {

// Milliseconds since some start: the wall clock when serving, a hand-moved one in tests.
using Clock = std::function<uint64_t()>;

struct Frame {
  int width = 0;
  int height = 0;
  uint64_t version = 0;  // 1 for the first screen published, then one more for each change
  std::vector<uint16_t> pixels;  // RGB565, row by row
};

// What changed since a reader last looked.
struct Update {
  bool frame_changed = false;
  Frame frame;
  size_t log_from = 0;  // the number of the first line below (counted from 0)
  std::vector<std::string> log;
  bool stopping = false;
};

class LivePhone {
 public:
  LivePhone(sim::Controls& controls, Clock clock);

  // --- the phone's thread ------------------------------------------------------------------
  // Runs the jobs handed in, lets the phone's time catch up with the clock, and publishes the
  // screen (when it changed) and the new log lines.
  void step();
  // Steps until stop(), waking for each job and at least once a tick.
  void run();

  // --- any thread ---------------------------------------------------------------------------
  // Runs `job` on the phone and returns once it is done (and its effects are published).
  void call(const std::function<void(sim::Controls&)>& job);
  // Waits up to `timeout` for a screen newer than `frame_seen` or log lines from `log_seen` on;
  // returns what there is then (possibly nothing new).
  Update wait_update(uint64_t frame_seen, size_t log_seen, std::chrono::milliseconds timeout);
  // Ends run() and wakes every reader.
  void stop();

 private:
  void catch_up_with_clock();
  void publish();

  sim::Controls& controls_;
  Clock clock_;
  uint64_t start_ms_;
  uint64_t ticks_given_ = 0;  // ticks the clock has let pass so far

  std::mutex mutex_;
  std::condition_variable changed_;  // a frame or log line published, or stopping
  std::condition_variable job_waiting_;
  std::deque<std::function<void()>> jobs_;
  Frame frame_;
  std::vector<std::string> log_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread::id phone_thread_;
};

}  // namespace serve
