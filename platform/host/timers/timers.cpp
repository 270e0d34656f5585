/*
 * Keeps every pending timer, the programs' and the phone's own, in one unordered vector, each
 * entry with its due tick and a sequence number from one shared counter. A program timer is known
 * by its GBSTMR pointer and has host_id 0; a host timer has a positive id from next_host_id_.
 * take_due picks the earliest entry due by now, ties going to the one started first, and erases it
 * before returning, so a procedure may start its own timer again.
 */
#include "timers/timers.h"

#include <algorithm>

#include "loader/image.h"

namespace sim {

void Timers::start(GBSTMR* tmr, uint32_t ticks, void (*proc)(GBSTMR*), int owner) {
  // Stopping first leaves at most one entry per record, so a restart replaces the old due tick.
  stop(tmr);
  entries_.push_back(Entry{now_ + ticks, seq_++, tmr, proc, owner, 0, {}});
}

void Timers::stop(GBSTMR* tmr) {
  std::erase_if(entries_, [&](const Entry& e) { return e.tmr == tmr && !e.host_id; });
}

bool Timers::pending(const GBSTMR* tmr) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.tmr == tmr && !e.host_id; });
}

int Timers::start_host(uint32_t ticks, std::function<void()> fn) {
  int id = next_host_id_++;
  entries_.push_back(Entry{now_ + ticks, seq_++, nullptr, nullptr, 0, id, std::move(fn)});
  return id;
}

void Timers::stop_host(int id) {
  std::erase_if(entries_, [&](const Entry& e) { return e.host_id == id; });
}

std::optional<uint64_t> Timers::next_due() const {
  std::optional<uint64_t> best;
  for (const auto& e : entries_)
    if (!best || e.due < *best) best = e.due;
  return best;
}

std::optional<uint64_t> Timers::next_program_due() const {
  std::optional<uint64_t> best;
  for (const auto& e : entries_)
    if (!e.host_id && (!best || e.due < *best)) best = e.due;
  return best;
}

std::optional<Timers::Fired> Timers::take_due() {
  auto it = entries_.end();
  for (auto e = entries_.begin(); e != entries_.end(); ++e)
    if (e->due <= now_ && (it == entries_.end() || e->due < it->due || (e->due == it->due && e->seq < it->seq)))
      it = e;
  if (it == entries_.end()) return std::nullopt;
  Fired f{it->tmr, it->proc, std::move(it->host)};
  entries_.erase(it);
  return f;
}

std::vector<std::string> Timers::release_owned(const Image& image) {
  std::vector<std::string> left;
  std::erase_if(entries_, [&](const Entry& e) {
    if (e.host_id) return false;
    // An entry is the image's by its owner id, or when its record or its procedure lies in the
    // image.
    bool mine = e.owner == image.id || image.contains(e.tmr) || image.contains(reinterpret_cast<const void*>(e.proc));
    if (mine) left.push_back("timer");
    return mine;
  });
  return left;
}

void Timers::date_time(TDate* date, TTime* time) const {
  std::time_t t = wall_seconds();
  std::tm tm{};
  // gmtime_r gives UTC, so the date and time take no time zone.
  gmtime_r(&t, &tm);
  if (date) {
    date->year = uint32_t(tm.tm_year + 1900);
    date->month = uint8_t(tm.tm_mon + 1);
    date->day = uint8_t(tm.tm_mday);
  }
  if (time) {
    time->hour = uint8_t(tm.tm_hour);
    time->min = uint8_t(tm.tm_min);
    time->sec = uint8_t(tm.tm_sec);
    // The ticks into the current second give the milliseconds: 108 ticks make 108 * 1000 / 216 =
    // 500.
    time->millisec = uint32_t((now_ % 216) * 1000 / 216);
  }
}

}  // namespace sim
