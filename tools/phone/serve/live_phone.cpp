/*
 * Keeps the phone on one thread while others reach it. call queues a job under mutex_ and waits on
 * a promise; run's loop drains the queue in step, advances virtual time to the clock, and
 * publishes a copy of the screen and any new log lines for wait_update. Without run, call runs the
 * job at once in the caller. stop sets stopping_ and wakes both condition variables. Jobs still
 * queued when run ends are dropped, which breaks their promises and releases their callers.
 */
#include "live_phone.h"

#include <future>

#include "controls/controls.h"
#include "phone.h"

namespace serve {

namespace {

constexpr uint64_t kTicksPerSecond = 216;
// The phone's thread wakes at least this often, so that no timer waits longer than a tick.
constexpr std::chrono::microseconds kTick(1000000 / kTicksPerSecond);

}  // namespace

LivePhone::LivePhone(sim::Controls& controls, Clock clock)
    : controls_(controls), clock_(std::move(clock)), start_ms_(clock_()) {
  // Publishing here gives frame version 1 before any reader asks.
  publish();
}

void LivePhone::step() {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (jobs_.empty()) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The job runs outside the lock, because it calls publish, which takes mutex_.
    job();
  }
  catch_up_with_clock();
  publish();
}

void LivePhone::catch_up_with_clock() {
  uint64_t now = clock_();
  // Due ticks are counted from the start, e.g. 500 ms gives 108. Rounding down never accumulates
  // drift, and a clock behind the start gives 0.
  uint64_t due = now > start_ms_ ? (now - start_ms_) * kTicksPerSecond / 1000 : 0;
  if (due <= ticks_given_) return;
  // Only the difference is given: with 108 due and 100 already given, the phone waits 8 ticks.
  // Time never goes back.
  controls_.wait(due - ticks_given_);
  ticks_given_ = due;
}

void LivePhone::publish() {
  // These are read before locking. Only the phone's thread, or a caller when run is not running,
  // reaches controls_.
  std::vector<uint16_t> pixels = controls_.screen_pixels();
  const std::vector<std::string>& lines = controls_.phone().log().lines();
  std::lock_guard<std::mutex> lock(mutex_);
  bool changed = false;
  // Version 0 forces the first publish even when the screen is blank.
  if (frame_.version == 0 || pixels != frame_.pixels) {
    frame_.width = controls_.screen_width();
    frame_.height = controls_.screen_height();
    frame_.pixels = pixels;
    ++frame_.version;
    changed = true;
  }
  if (lines.size() > log_.size()) {
    // Only lines beyond those already copied are appended, since the phone's log is treated as
    // growing only.
    log_.insert(log_.end(), lines.begin() + std::ptrdiff_t(log_.size()), lines.end());
    changed = true;
  }
  if (changed) changed_.notify_all();
}

void LivePhone::run() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    phone_thread_ = std::this_thread::get_id();
    running_ = true;
  }
  for (;;) {
    step();
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait lasts at most a tick, so time keeps catching up with the clock even when no job
    // comes.
    job_waiting_.wait_for(lock, kTick, [this] { return !jobs_.empty() || stopping_; });
    if (stopping_) break;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = false;
  // Clearing destroys the last references to the jobs' promises. Their futures become ready with
  // broken_promise, so done.wait() returns.
  jobs_.clear();  // their callers see the promise broken and go on
}

void LivePhone::call(const std::function<void(sim::Controls&)>& job) {
  std::future<void> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // After stop, the job is not run. Callers then find their results still at their initial
    // values.
    if (stopping_) return;
    // A call from the phone's own thread runs inline, since queuing would wait on itself forever.
    if (running_ && std::this_thread::get_id() != phone_thread_) {
      auto promise = std::make_shared<std::promise<void>>();
      done = promise->get_future();
      jobs_.push_back([this, job, promise] {
        job(controls_);
        publish();
        promise->set_value();
      });
      job_waiting_.notify_one();
    }
  }
  if (done.valid()) {
    done.wait();
    return;
  }
  job(controls_);
  publish();
}

Update LivePhone::wait_update(uint64_t frame_seen, size_t log_seen, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, timeout,
                    [&] { return frame_.version > frame_seen || log_.size() > log_seen || stopping_; });
  Update update;
  update.stopping = stopping_;
  if (frame_.version > frame_seen) {
    update.frame_changed = true;
    update.frame = frame_;
  }
  // The minimum handles a log_seen beyond the log, e.g. a stale Last-Event-ID. Then nothing is
  // sent, and log_from is the log's size.
  update.log_from = std::min(log_seen, log_.size());
  update.log.assign(log_.begin() + std::ptrdiff_t(update.log_from), log_.end());
  return update;
}

void LivePhone::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = true;
  job_waiting_.notify_all();
  changed_.notify_all();
}

}  // namespace serve
