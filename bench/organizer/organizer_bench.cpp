// organizer_bench: how long Orbix's reload (ScanOrganizer) blocks the interface task over a full
// organizer of 1,024 records, against an empty one, and the smallest heap with which it still
// shows its lines; and what one message costs Feastly with "Realtime loading file" on and off.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <firmware/constants.h>

#include "block.h"
#include "phone.h"
#include "phonerecords.h"
#include "screen/screen.h"
#include "controls/reconfig.h"
#include "tasks/tasks.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A minute in the units phone->wait counts; the 432 in bench_feastly is a thirtieth of it.
const int kMinute = 12960;

// A temporary drive folder per name. It is cleared both on construction, so that files left by an
// earlier run do not carry over, and on destruction.
struct Drives {
  fs::path root;
  explicit Drives(const std::string& name) : root(fs::temp_directory_path() / ("organizer-bench-" + name)) {
    fs::remove_all(root);
    fs::create_directories(root / "0" / "ZBin" / "etc");
    fs::create_directories(root / "4" / "ZBin" / "etc");
  }
  ~Drives() { fs::remove_all(root); }
  // Creates the parent folders first and replaces any file already there.
  void put(const std::string& path, const std::string& bytes) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << bytes;
  }
};

// 1,024 records: a meeting, call or birthday each, all ahead of the phone's clock, with a number.
std::string full_organizer() {
  const char* classes[] = {"meet", "call", "birth", "voice", "holi"};
  std::string text;
  for (int i = 0; i < 1024; ++i) {
    char line[256];
    // Days run from 16 to 29 and hours from 8 to 17; i = 13 gives the 29th at 11:13. The number
    // takes i, so every record differs.
    int day = 16 + i % 14, hour = 8 + i % 10;
    std::snprintf(line, sizeof line,
                  "class=%s | type | text=Appointment number %04d with a longer text | start=2009-06-%02d %02d:%02d | "
                  "end=2009-06-%02d %02d:59 | mobile=+420601%06d\n",
                  classes[i % 5], i, day, hour, i % 60, day, hour, i);
    text += line;
  }
  return text;
}

// Parses the text and writes the store under drive 0's System/apo/app; a failure in either step
// throws with parse's or write_store's message.
void write_organizer(Drives& d, const std::string& text) {
  std::string error;
  auto records = phonerecords::parse(text, error);
  if (!records || !phonerecords::write_store(*records, (d.root / "0" / "System" / "apo" / "app").string(), error))
    throw std::runtime_error(error);
}

// An 8 MiB heap by default; peak_heap passes smaller ones.
std::unique_ptr<sim::Phone> phone_on(Drives& d, size_t heap = 8u << 20) {
  sim::PhoneOptions options;
  options.drives = d.root.string();
  options.images = PHONE_HOST_DIR;
  options.heap = heap;
  return std::make_unique<sim::Phone>(options);
}

// Runs until idle, so the message and all the work it sets off have finished before this returns.
void post(sim::Phone& phone) {
  phone.tasks().post(MMI_CEPID, 0x7FFF, 0, nullptr, nullptr);
  phone.run_until_idle();
}

// Takes a copy, so the caller's order is kept; with an even count it returns the upper middle
// value, and it needs at least one value.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Orbix's settings: shown, reloading every minute.
void orbix_settings(Drives& d) {
  // The file exists before the start, which fills it with defaults; the two keys are then changed
  // in the file, and every phone started later reads them.
  d.put("4/ZBin/etc/Orbix.bcfg", "");
  std::unique_ptr<sim::Phone> p = phone_on(d);
  p->start("Orbix", nullptr);  // writes its defaults
  std::string error;
  std::string file = (d.root / "4" / "ZBin" / "etc" / "Orbix.bcfg").string();
  if (!bcfg::set_in_file(file, "Show Orbix", "on", error) || !bcfg::set_in_file(file, "Reload Period min", "1", error))
    throw std::runtime_error(error);
}

// Milliseconds a reload takes: a minute of virtual time with the reload, less one without.
double reload_ms(Drives& d, int rounds) {
  // A new phone, so the settings are read from disk.
  std::unique_ptr<sim::Phone> phone = phone_on(d);
  phone->start("Orbix", nullptr);
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    // Wall time of one virtual minute; the full organizer's median less the empty one's is left
    // for the reloads.
    auto t0 = Clock::now();
    phone->wait(kMinute);  // the reload, and the scroll timer's steps
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return median(times);
}

// The message first, so that the screen is drawn again before the texts are counted.
size_t lines_shown(sim::Phone& phone) {
  post(phone);
  return phone.screen().visible_texts().size();
}

// The smallest heap with which Orbix starts and shows as much as with plenty.
size_t peak_heap(Drives& d) {
  // The count with the default 8 MiB heap, the one every smaller heap must match.
  size_t want;
  {
    auto phone = phone_on(d);
    phone->start("Orbix", nullptr);
    want = lines_shown(*phone);
  }
  auto works = [&](size_t heap) {
    auto phone = phone_on(d, heap);
    phone->start("Orbix", nullptr);
    return lines_shown(*phone) == want;
  };
  // Binary search between a heap that fails (low) and one that works (high), which assumes that a
  // heap that works still works when made larger. Each probe starts a new phone, and from 1 MiB
  // the gap falls to 16 bytes in 16 halvings.
  size_t low = 0, high = 1u << 20;
  while (high - low > 16) {
    size_t mid = (low + high) / 2;
    (works(mid) ? high : low) = mid;
  }
  return high;
}

void bench_orbix() {
  Drives full("full"), empty("empty");
  write_organizer(full, full_organizer());
  orbix_settings(full);
  orbix_settings(empty);
  const int rounds = 15;
  double with = reload_ms(full, rounds), without = reload_ms(empty, rounds);
  // (with - without) is in milliseconds; × 1000 / 1024 gives microseconds a record: a 2.048 ms
  // difference gives 2.0 us.
  std::printf("Orbix reload over 1,024 records: %.2f ms (empty organizer %.2f ms): %.2f ms blocking the "
              "interface task, %.1f us a record\n",
              with, without, with - without, (with - without) * 1000 / 1024);
  std::printf("Orbix smallest heap showing its lines with the full organizer: %zu bytes\n", peak_heap(full));
}

void bench_feastly() {
  // Copies the two configuration files from drive 0 of DRIVES_DIR into this temporary drive.
  Drives d("feastly");
  for (const char* name : {"jmena.cfg", "remind.cfg"}) {
    std::ifstream in(fs::path(DRIVES_DIR) / "0" / "ZBin" / "etc" / name, std::ios::binary);
    d.put(std::string("0/ZBin/etc/") + name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  for (const char* realtime : {"No", "Yes"}) {
    // A new phone for each setting, so neither run inherits the other's state.
    std::unique_ptr<sim::Phone> phone = phone_on(d);
    phone->start("Feastly", nullptr);
    std::string error;
    std::string file = (d.root / "4" / "ZBin" / "etc" / "Feastly.bcfg").string();
    // Feastly.bcfg on drive 4 is changed after the start, and send_reconfig makes the running
    // Feastly read it again.
    if (!bcfg::set_in_file(file, "Realtime loading file", realtime, error)) throw std::runtime_error(error);
    sim::send_reconfig(*phone, "4:\\ZBin\\etc\\Feastly.bcfg");
    phone->wait(432);
    std::vector<double> times;
    // 400 messages, each timed on its own; the median is printed.
    for (int i = 0; i < 400; ++i) {
      auto t0 = Clock::now();
      post(*phone);
      times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::printf("Feastly, one message with \"Realtime loading file\" %-3s: %.1f us\n", realtime, median(times));
  }
}

}  // namespace

// Orbix first, then Feastly, each on drives of its own.
int main() {
  bench_orbix();
  bench_feastly();
  return 0;
}
