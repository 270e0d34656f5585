// The simulated phone: stands in for the firmware, keeping the service numbers, records, call
// orders and results that the programs rely on. One phone is current at a time; the services
// reach it through Phone::current().
//
// The phone is a hub: it owns the modules (each a folder with its conventions in its header and
// its services in its *_services.cpp), runs the loop, and guards every call into a program so
// that a fault abandons only that call. It is driven from outside through Controls (controls/),
// never directly.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "arm/arm_args.h"
#include "cleanup.h"
#include "effects/effects.h"
#include "family/family.h"
#include "heap/heap.h"
#include "loader/loader.h"
#include "log.h"
#include "timers/timers.h"

namespace sim {

class ArmRuntime;
class Files;
class Input;
class PathPictures;
struct PhoneState;
class Screen;
class Sound;
class Tasks;
class Widgets;

struct PhoneOptions {
  std::string drives;         // folder holding the drive folders "0", "4" (and "1", "2" if present)
  Build build = Build::host;  // which images every start loads
  std::string images;         // their folders (':' between several): NAME.so, or NAME.elf
  Family family = Family::sgold;
  int width = 132;            // the family's screen unless a phone is made otherwise
  int height = 176;
  size_t heap = 8u << 20;
  std::string clock = "2009-06-15 12:00:00";  // the phone's date and time at boot
};

// "YYYY-MM-DD HH:MM:SS" as seconds since 1970, or nothing when malformed.
std::optional<std::time_t> parse_clock(const std::string& text);

class Phone {
 public:
  explicit Phone(const PhoneOptions& options);
  ~Phone();
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  static Phone& current();

  const PhoneOptions& options() const { return options_; }
  Log& log() { return log_; }
  Effects& effects() { return effects_; }
  Heap& heap() { return heap_; }
  Loader& loader() { return loader_; }
  Timers& timers() { return timers_; }
  Files& files() { return *files_; }
  Input& input() { return *input_; }
  Screen& screen() { return *screen_; }
  Tasks& tasks() { return *tasks_; }
  Widgets& widgets() { return *widgets_; }
  PhoneState& state() { return *state_; }
  Sound& sound() { return *sound_; }
  PathPictures& pictures() { return *pictures_; }
  ArmRuntime& arm() { return *arm_; }

  // A part that holds programs' resources; asked, in the order of registration, to release what
  // an image holds when it goes (cleanup.h).
  void add_resources(ImageResources& part) { resources_.push_back(&part); }

  // --- the loop ------------------------------------------------------------------------------
  // Runs until nothing is left to do now: messages, worker jobs, redraws, timers due. Returns
  // with messages or a redraw still waiting when its share of them is spent
  // (Tasks::kWorkPerTick, counted afresh by each call); wait() carries them on.
  void run_until_idle();
  // Lets `ticks` pass, firing the timers and doing the interface task's work on the way.
  void wait(uint64_t ticks);

  // Loads a fresh image of host program `name` (own path empty: the default) and queues its main
  // with `file` as a job of the loader, which runs outside any handler. false with an error text
  // when the program cannot be loaded.
  bool start(const std::string& name, const std::string& own_path, const std::optional<std::string>& file,
             std::string* error = nullptr);

  bool faulted() const { return faulted_; }
  std::vector<std::string> faults() const { return log_.with("FAULT"); }
  std::vector<std::string> leaks() const { return log_.with("LEAK"); }

  // --- for the services -------------------------------------------------------------------
  // The image whose code runs now; 0 when the phone itself runs.
  int caller() const { return entered_.empty() ? 0 : entered_.back(); }
  Image* caller_image() const;
  // Whether `code` lies in the phone's own code (not a program's).
  bool is_phone_code(const void* code) const;
  // Reports a fault and abandons the current call into a program.
  [[noreturn]] void fault(const std::string& what);
  // Abandons the current call into a program with nothing reported: a fault already was, or a
  // program's longjmp passes through.
  [[noreturn]] void unwind();
  // A program asks for its image to be released (it freed ELF_BEGIN).
  bool request_release(const void* begin);

  // Calls program code (or the phone's own code) with the caller identity set. Code in a phone
  // image runs on the emulated CPU, its arguments placed as the ARM calling convention does.
  template <class R, class... P, class... A>
  R call(R (*fn)(P...), A... args) {
    const Image* image = enter(reinterpret_cast<const void*>(fn));
    if (image && image->build == Build::arm) {
      arm::ArgPlacer placed;
      (placed.add(P(args)), ...);
      uint64_t result = call_arm(reinterpret_cast<uintptr_t>(fn), placed.call());
      leave();
      return arm::arm_result<R>(result);
    }
    if constexpr (std::is_void_v<R>) {
      fn(P(args)...);
      leave();
    } else {
      R r = fn(P(args)...);
      leave();
      return r;
    }
  }

  // Runs `fn` so that a fault inside abandons only it; false when it faulted.
  template <class F>
  bool guarded(F&& fn) {
    jmp_buf here;
    size_t depth = entered_.size();
    guards_.push_back(&here);
    if (setjmp(here) == 0) {
      fn();
      guards_.pop_back();
      return true;
    }
    guards_.pop_back();
    while (entered_.size() > depth) leave();
    return false;
  }

  // The service table every image is bound to, indexed by service number.
  static void* const* service_table();
  // Whether the phone provides service `number` (a call of any other faults).
  static bool provides(unsigned number);
  // What the address form of service `number` reads: the service's function, or -1 when the phone
  // lacks it or it was made absent.
  void* service_address(unsigned number) const;
  // From now on, while this phone lives, the service of this name is absent: its address form
  // reads -1 and a call faults as for a service the phone does not provide. false for no service
  // of that name.
  bool make_absent(const std::string& name);

 private:
  // The image entered, or nullptr for the phone's own code.
  const Image* enter(const void* code);
  uint64_t call_arm(uintptr_t address, const arm::ArmCall& args);
  void leave();
  void release_image(Image& image);
  bool step();
  // run_until_idle within the share of the tick (work_left).
  void run_loop();
  // Whether the interface task may do one more message or redraw in this tick.
  bool work_left();
  bool interface_work_waits() const;
  void restore_services();

  PhoneOptions options_;
  Log log_;
  Effects effects_;
  Heap heap_;
  Loader loader_;
  Timers timers_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Tasks> tasks_;
  std::unique_ptr<Widgets> widgets_;
  std::unique_ptr<PhoneState> state_;
  std::vector<ImageResources*> resources_;
  std::set<unsigned> absent_;
  std::unique_ptr<Sound> sound_;
  std::unique_ptr<PathPictures> pictures_;
  std::unique_ptr<ArmRuntime> arm_;
  std::vector<int> entered_;
  std::vector<jmp_buf*> guards_;
  bool faulted_ = false;
  uint64_t work_tick_ = 0;
  int work_done_ = 0;
  Phone* previous_ = nullptr;
};

}  // namespace sim
