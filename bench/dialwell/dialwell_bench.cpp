// dialwell_bench: Dialwell's list build (ConstructList) over a full address book of 1,024
// contacts, for 1, 2, 4 and 7 typed digits and both search methods, against a pass that only
// reads and unpacks the book: time here (host images, best of 15 runs), ARM instructions
// and service calls on the phone images, redraws asked for, contacts listed and the heap the build
// holds at its peak. Then the time from a key typed in the middle of a build until that build has
// ended, and matching with sorted insertion alone over 2,000 names in memory.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <firmware/constants.h>

#include "arm/arm_runtime.h"
#include "controls/controls.h"
#include "heap/heap.h"
#include "input/input.h"
#include "loader/image.h"
#include "loader/loader.h"
#include "phone.h"
#include "phonerecords.h"
#include "tasks/tasks.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const double kPhoneHz = 104e6;
const int kRuns = 15;

const char* const kFirst[] = {"Jan",    "Jana",    "Petr",    "Petra",  "Tomáš", "Lucie", "Martin",  "Eva",
                              "Jiří",   "Anna",    "Jakub",   "Tereza", "Ondřej", "Marie", "Peter",   "Zuzana",
                              "Michal", "Katka",   "John",    "Mary",   "David",  "Sarah", "Иван",    "Ольга",
                              "Сергей", "Наталья", "Ľubomír", "Mária",  "Dušan",  "Jozef", "Ľudmila", "Věra"};
const char* const kLast[] = {"Novák",   "Svoboda",  "Novotný", "Dvořák",  "Černý",    "Procházka", "Kučera",
                             "Veselý",  "Horák",    "Novotná", "Němec",   "Marek",    "Pokorný",   "Hájek",
                             "Král",    "Jelínek",  "Růžička", "Beneš",   "Fiala",    "Sedláček",  "Doležal",
                             "Zeman",   "Kolář",    "Navrátil", "Čermák", "Smith",    "Jones",     "Taylor",
                             "Brown",   "Иванов",   "Петров",  "Kováč"};
const char* const kSlots[] = {"mobile", "home", "work", "fax", "other"};

// 1,024 contacts, every index the book holds, with one to five numbers each.
std::string full_book() {
  std::string text;
  for (int i = 0; i < 1024; ++i) {
    char line[512];
    int n = std::snprintf(line, sizeof line, "@%d | last=%s | first=%s", i, kLast[i % 32], kFirst[(i / 32 + i) % 32]);
    for (int k = 0; k <= i % 5; ++k)
      n += std::snprintf(line + n, sizeof line - n, " | %s=+420%03d%06d", kSlots[k], 601 + k, i * 7 + k);
    text += line;
    text += '\n';
  }
  return text;
}

struct Drives {
  fs::path root = fs::temp_directory_path() / ("dialwell-bench-" + std::to_string(getpid()));
  Drives() {
    fs::remove_all(root);
    for (const char* folder : {"0/ZBin/etc", "0/ZBin/var", "4/ZBin/etc", "0/System/apo/addr"})
      fs::create_directories(root / folder);
    std::string error;
    auto records = phonerecords::parse(full_book(), error);
    if (!records || !phonerecords::write_store(*records, (root / "0" / "System" / "apo" / "addr").string(), error))
      throw std::runtime_error(error);
  }
  ~Drives() { fs::remove_all(root); }
};

std::unique_ptr<sim::Phone> phone_on(const Drives& d, sim::Build build) {
  sim::PhoneOptions options;
  options.drives = d.root.string();
  options.build = build;
  options.images = build == sim::Build::arm ? PHONE_ARM_DIR ":" PHONE_ARM_DIR "/tests" : PHONE_HOST_DIR;
  options.heap = 8u << 20;
  return std::make_unique<sim::Phone>(options);
}

// The best of the runs: the machine is shared, and other work only ever adds time.
double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

std::vector<uint16_t> digits_of(const std::string& keys) { return std::vector<uint16_t>(keys.begin(), keys.end()); }

// The probe program loaded on a phone, its functions called as the phone calls program code.
class Probe {
 public:
  explicit Probe(sim::Phone& phone) : phone_(phone) {
    std::string error;
    if (!phone.start("DialwellProbe", "", std::nullopt, &error)) throw std::runtime_error(error);
    phone.run_until_idle();
    for (const auto& image : phone.loader().images())
      if (image->name == "DialwellProbe" && !image->released) image_ = image.get();
    if (!image_) throw std::runtime_error("DialwellProbe is not loaded");
  }
  template <class R, class... A>
  R call(const char* name, A... args) {
    void* f = phone_.loader().symbol(*image_, name);
    if (!f) throw std::runtime_error(std::string("no ") + name);
    if constexpr (std::is_void_v<R>) {
      phone_.guarded([&] { phone_.call(reinterpret_cast<R (*)(A...)>(f), args...); });
      check(name);
    } else {
      R result{};
      phone_.guarded([&] { result = phone_.call(reinterpret_cast<R (*)(A...)>(f), args...); });
      check(name);
      return result;
    }
  }

 private:
  void check(const char* name) {
    if (phone_.faulted()) throw std::runtime_error(std::string("fault in ") + name);
  }
  sim::Phone& phone_;
  const sim::Image* image_ = nullptr;
};

struct Cost {
  double ms = 0;              // here, host images, best of the runs
  uint64_t instructions = 0;  // phone images
  uint64_t services = 0;
  uint64_t redraws = 0;
  size_t peak = 0;  // heap above what was in use before
  int result = 0;
};

using Step = std::function<void(Probe&)>;

// `work` timed on the host images and counted on the phone images; `prepare` and `finish` around
// each run are not.
Cost measure(const Drives& d, const std::function<int(Probe&)>& work, const Step& prepare = {},
             const Step& finish = {}) {
  Cost cost;
  {
    auto phone = phone_on(d, sim::Build::host);
    Probe probe(*phone);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      if (prepare) prepare(probe);
      size_t used = phone->heap().used();
      phone->heap().reset_peak();
      uint64_t redraws = phone->tasks().redraw_requests();
      auto t0 = Clock::now();
      cost.result = work(probe);
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      cost.peak = phone->heap().peak() - used;
      cost.redraws = phone->tasks().redraw_requests() - redraws;
      if (finish) finish(probe);
    }
    cost.ms = best(times);
  }
  auto phone = phone_on(d, sim::Build::arm);
  Probe probe(*phone);
  if (prepare) prepare(probe);
  uint64_t i0 = phone->arm().instructions(), s0 = phone->arm().services();
  work(probe);
  cost.instructions = phone->arm().instructions() - i0;
  cost.services = phone->arm().services() - s0;
  if (finish) finish(probe);
  return cost;
}

void row(const std::string& what, const Cost& c, const char* result_name) {
  std::printf("| %s | %.2f ms | %llu | %.1f ms | %llu | %llu | %zu | %d %s |\n", what.c_str(), c.ms,
              (unsigned long long)c.instructions, c.instructions / kPhoneHz * 1e3, (unsigned long long)c.services,
              (unsigned long long)c.redraws, c.peak, c.result, result_name);
}

// The build against reading the book alone.
void bench_build(const Drives& d) {
  std::printf("| work | here | ARM instructions | ARM926 at 104 MHz, at least | service calls | redraws asked | "
              "heap peak | result |\n|---|---:|---:|---:|---:|---:|---:|---|\n");
  Cost read = measure(d, [](Probe& p) { return p.call<int>("probe_read_book"); });
  row("reading and unpacking the book alone", read, "records");
  // The keys of "Novakov", typed one after another.
  for (const char* method : {"Old", "New"})
    for (const char* keys : {"6", "66", "6682", "6682568"}) {
      std::vector<uint16_t> digits = digits_of(keys);
      int m = method[0] == 'N';
      Cost build =
          measure(d, [&](Probe& p) { return p.call<int>("probe_build", digits.data(), int(digits.size()), m); });
      row(std::string("build, method ") + method + ", " + keys, build, "listed");
      std::printf("|   against reading alone | %.2fx | | | | | | |\n", build.ms / read.ms);
    }
}

// A key typed while the build has read about half the book: the time until that build ends.
void bench_cancel(const Drives& d) {
  for (sim::Build build : {sim::Build::host, sim::Build::arm}) {
    std::vector<double> times;
    uint64_t instructions = 0, services = 0;
    for (int run = 0; run < (build == sim::Build::host ? kRuns : 1); ++run) {
      auto phone = phone_on(d, build);
      sim::Controls controls(*phone);
      sim::Tasks& tasks = phone->tasks();
      controls.start("Dialwell");
      controls.post(0x7FFF);
      controls.key('6');
      controls.key('6');  // the list of "No"
      // The next key, its build queued and not yet run.
      phone->input().press('8');
      phone->input().release('8');
      auto interface_turn = [&] {
        while (tasks.has_messages()) phone->guarded([&] { tasks.deliver_next(); });
        if (tasks.redraw_pending()) phone->guarded([&] { tasks.redraw_now(); });
      };
      interface_turn();
      if (!tasks.has_jobs()) throw std::runtime_error("no build queued");
      Clock::time_point key_time;
      uint64_t i0 = 0, s0 = 0;
      tasks.preempt_worker(2500, [&] {
        phone->input().press('2');
        phone->input().release('2');
        interface_turn();
        key_time = Clock::now();
        i0 = phone->arm().instructions();
        s0 = phone->arm().services();
      });
      phone->guarded([&] { tasks.run_next_job(); });
      times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - key_time).count());
      instructions = phone->arm().instructions() - i0;
      services = phone->arm().services() - s0;
      phone->run_until_idle();  // the new build
      for (const std::string& f : phone->faults()) throw std::runtime_error(f);
    }
    if (build == sim::Build::host)
      std::printf("A key typed in the middle of a build, until that build has ended: %.1f us here\n", best(times));
    else
      std::printf("  on the phone images: %llu ARM instructions (%.3f ms at 104 MHz), %llu service calls\n",
                  (unsigned long long)instructions, instructions / kPhoneHz * 1e3, (unsigned long long)services);
  }
}

// Matching and sorted insertion alone, 2,000 names in memory.
void bench_in_memory(const Drives& d) {
  std::vector<uint16_t> text;
  std::vector<int> lengths;
  for (int i = 0; i < 2000; ++i) {
    std::u16string name;
    std::string utf8 = std::string(kLast[i % 32]) + ", " + kFirst[(i / 32 + i) % 32];
    // The names as UTF-16 (the lists are UTF-8).
    for (size_t k = 0; k < utf8.size();) {
      unsigned char c = utf8[k];
      char32_t cp = c < 0x80 ? c : c < 0xE0 ? ((c & 0x1F) << 6) | (utf8[k + 1] & 0x3F) : 0;
      k += c < 0x80 ? 1 : 2;
      name.push_back(char16_t(cp));
    }
    text.insert(text.end(), name.begin(), name.end());
    lengths.push_back(int(name.size()));
  }
  std::printf(
      "\n| matching and sorted insertion, 2,000 names in memory | here | ARM instructions | ARM926 at 104 MHz, "
      "at least | service calls | redraws asked | heap peak | result |\n|---|---:|---:|---:|---:|---:|---:|---|\n");
  for (const char* keys : {"6", "66", "6682", "6682568"}) {
    std::vector<uint16_t> digits = digits_of(keys);
    Cost c = measure(
        d, [&](Probe& p) { return p.call<int>("probe_match_insert", digits.data(), int(digits.size())); },
        [&](Probe& p) { p.call<void>("probe_names", text.data(), lengths.data(), int(lengths.size())); },
        [](Probe& p) { p.call<void>("probe_names_free"); });
    row(keys, c, "listed");
  }
}

}  // namespace

int main() {
  try {
    Drives drives;
    bench_build(drives);
    std::printf("\n");
    bench_cancel(drives);
    bench_in_memory(drives);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dialwell_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
