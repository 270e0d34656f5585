/*
 * Phone ties the simulated phone's parts together; one instance is current at a time, and services
 * find it through current(). Calls into program code are tracked by enter and leave: a stack of
 * image ids (0 for the phone's own code) and a call depth for each image. A release requested
 * while an image is running waits until leave brings its depth to zero. step runs one unit of
 * queued work in a fixed priority order, each under a guard, so fault can log a line and longjmp
 * back to the innermost guard. wait advances the clock timer by timer and runs the loop after each
 * advance.
 */
#include "phone.h"

#include <dlfcn.h>

#include <cstdio>

#include "arm/arm_runtime.h"
#include "files/files.h"
#include "flash/entry_points.h"
#include "flash/flash.h"
#include "images/path_pictures.h"
#include "input/input.h"
#include "loader/execute.h"
#include "screen/screen.h"
#include "sound/sound.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"
#include "widgets/widgets.h"

namespace sim {

namespace {
// Constructing a Phone saves the previous value, and destroying it puts that value back, so phones
// nest.
Phone* g_current = nullptr;

// An unreadable clock falls back to the default options' clock, which is assumed to parse.
std::time_t clock_or_default(const std::string& text) {
  if (auto t = parse_clock(text)) return *t;
  return *parse_clock(PhoneOptions{}.clock);
}
}  // namespace

// Needs exactly "YYYY-MM-DD HH:MM:SS". Trailing text makes sscanf fill tail and return 7, which is
// rejected. The time is read as UTC through timegm. Day 31 of a 30-day month normalizes to day 1
// of the next month, so the round trip through gmtime_r shows a different day and it is refused.
std::optional<std::time_t> parse_clock(const std::string& text) {
  int y, mo, d, h, mi, s;
  char tail;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return std::nullopt;
  if (y < 1980 || y > 2037 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  std::time_t t = timegm(&tm);
  std::tm back{};
  gmtime_r(&t, &back);
  if (back.tm_mday != d) return std::nullopt;  // 31 April and the like
  return t;
}

// Set current first, so services called while the parts are being built find this phone. The flash
// is mapped before the parts that use it. Sound posts its messages through tasks_, so it is made
// after tasks_. Ending with run_until_idle lets any work queued at start-up finish.
Phone::Phone(const PhoneOptions& options)
    : options_(options),
      effects_(log_),
      heap_(options.heap),
      loader_(options.build, options.images),
      timers_(clock_or_default(options.clock)) {
  previous_ = g_current;
  g_current = this;
  flash::map();
  files_ = std::make_unique<Files>(options.drives);
  screen_ = std::make_unique<Screen>(options.width, options.height);
  input_ = std::make_unique<Input>(*this);
  state_ = std::make_unique<PhoneState>();
  pictures_ = std::make_unique<PathPictures>();
  arm_ = std::make_unique<ArmRuntime>(*this);
  tasks_ = std::make_unique<Tasks>(*this);
  widgets_ = std::make_unique<Widgets>(*this);
  read_associations(*this);
  // After the widgets' parts (registered as they were made): those release first.
  for (ImageResources* part : std::initializer_list<ImageResources*>{&heap_, &timers_, input_.get(), tasks_.get(),
                                                                      files_.get()})
    add_resources(*part);
  sound_ = std::make_unique<Sound>(timers_, effects_, log_, [this](int cepid, int msg, int param) {
    tasks_->post(cepid, msg, param, nullptr, nullptr);
  });
  run_until_idle();
}

// Services are restored before current goes back to the previous phone.
Phone::~Phone() {
  restore_services();
  g_current = previous_;
}

// A service called with no phone has nothing to act on, so the process stops at once.
Phone& Phone::current() {
  if (!g_current) {
    std::fprintf(stderr, "phone: a service was called with no phone running\n");
    std::abort();
  }
  return *g_current;
}

// Loader ids start at 1, so a caller id of 0 finds no image and gives nullptr.
Image* Phone::caller_image() const { return loader_.by_id(caller()); }

// Compares the shared object that holds the code with the one that holds parse_clock, that is,
// this phone's own binary. The base is worked out once.
bool Phone::is_phone_code(const void* code) const {
  static const void* const own_base = [] {
    Dl_info mine{};
    return dladdr(reinterpret_cast<const void*>(&parse_clock), &mine) ? mine.dli_fbase : nullptr;
  }();
  Dl_info theirs{};
  return own_base && dladdr(code, &theirs) && theirs.dli_fbase == own_base;
}

// Every enter that returns must be matched by one leave. A live image gets its depth raised and
// its id pushed. The phone's own code or a flash entry point pushes 0. Any other address faults,
// which leaves this call by longjmp or abort.
const Image* Phone::enter(const void* code) {
  if (Image* image = loader_.live_image_at(code)) {
    ++image->depth;
    entered_.push_back(image->id);
    return image;
  }
  if (is_phone_code(code) || entry_point_at(reinterpret_cast<uintptr_t>(code))) {
    entered_.push_back(0);
    return nullptr;
  }
  char where[32];
  std::snprintf(where, sizeof where, "0x%08X", unsigned(reinterpret_cast<uintptr_t>(code)));
  if (flash::inside(code)) fault(std::string("call into the phone's flash at ") + where + ", which is no entry point");
  fault(std::string("call into code of no running program at ") + where);
}

uint64_t Phone::call_arm(uintptr_t address, const arm::ArmCall& args) { return arm_->call(uint32_t(address), args); }

// Pops the id pushed by the matching enter; 0 means no image was entered. A requested release
// happens when the last call into the image returns.
void Phone::leave() {
  int id = entered_.back();
  entered_.pop_back();
  if (!id) return;
  Image* image = loader_.by_id(id);
  if (--image->depth == 0 && image->release_requested && !image->released) release_image(*image);
}

// The FAULT line names the calling image when there is one. Without a guard the process aborts;
// otherwise the call is abandoned back to the innermost guard.
void Phone::fault(const std::string& what) {
  std::string who;
  if (Image* image = caller_image()) who = image->name + ": ";
  log_.line("FAULT " + who + what);
  faulted_ = true;
  if (guards_.empty()) {
    std::fprintf(stderr, "phone: fault outside any guarded call: %s\n", what.c_str());
    std::abort();
  }
  unwind();
}

void Phone::unwind() {
  if (guards_.empty()) {
    std::fprintf(stderr, "phone: a call abandoned outside any guarded call\n");
    std::abort();
  }
  longjmp(*guards_.back(), 1);
}

// false when no live image begins at `begin`. A running image is released later, by leave.
bool Phone::request_release(const void* begin) {
  Image* image = loader_.by_begin(begin);
  if (!image) return false;
  image->release_requested = true;
  if (image->depth == 0) release_image(*image);
  return true;
}

// Each resource part frees what the image still holds, and every item it returns is logged as a
// LEAK line. The ARM runtime drops the image before the loader unloads it, and END is logged last.
void Phone::release_image(Image& image) {
  for (ImageResources* part : resources_)
    for (const auto& what : part->release_owned(image)) log_.line("LEAK " + image.name + " " + what);
  if (image.build == Build::arm) arm_->remove(image);
  loader_.unload(image);
  log_.line("END " + image.name);
}

// The program does not run here: main is queued as a job. The job finds the image again by id and
// does nothing if it was released in the meantime. It calls main with a local copy of the own path
// and the file path, or null when there is no file.
bool Phone::start(const std::string& name, const std::string& own_path, const std::optional<std::string>& file,
                  std::string* error) {
  std::string why;
  Image* image = loader_.load(name, own_path, service_table(), why);
  if (!image) {
    if (error) *error = why;
    return false;
  }
  if (image->build == Build::arm) arm_->add(*image);
  log_.line("START " + name);
  int id = image->id;
  tasks_->phone_job([this, id, file] {
    Image* started = loader_.by_id(id);
    if (!started || started->released) return;
    std::string own = started->own_path;
    call(started->main, own.c_str(), file ? file->c_str() : nullptr);
  });
  return true;
}

// The count resets whenever the clock tick changes, so at most kWorkPerTick messages and redraws
// are handled per tick.
bool Phone::work_left() {
  if (work_tick_ != timers_.now()) {
    work_tick_ = timers_.now();
    work_done_ = 0;
  }
  return work_done_ < Tasks::kWorkPerTick;
}

bool Phone::interface_work_waits() const {
  return tasks_->has_messages() || tasks_->redraw_pending();
}

// One unit per call, in this order: commands, closing marked tasks, messages, redraws, jobs, then
// due timers. false when there was nothing to do. Only messages and redraws use up the tick's
// budget.
bool Phone::step() {
  // Queue commands run as soon as the handler that queued them has returned.
  if (tasks_->has_commands()) {
    guarded([&] { tasks_->run_next_command(); });
    return true;
  }
  bool closed = false;
  guarded([&] { closed = tasks_->close_marked(); });
  if (closed) return true;
  if (work_left() && tasks_->has_messages()) {
    ++work_done_;
    guarded([&] { tasks_->deliver_next(); });
    return true;
  }
  if (work_left() && tasks_->redraw_pending()) {
    ++work_done_;
    guarded([&] { tasks_->redraw_now(); });
    return true;
  }
  if (tasks_->has_jobs()) {
    guarded([&] { tasks_->run_next_job(); });
    return true;
  }
  if (auto fired = timers_.take_due()) {
    guarded([&] {
      // A timer carries either a host callback or a program procedure, which is called with its
      // timer.
      if (fired->host)
        fired->host();
      else
        call(fired->proc, fired->tmr);
    });
    return true;
  }
  return false;
}

// The budget starts fresh at the current tick.
void Phone::run_until_idle() {
  work_tick_ = timers_.now();
  work_done_ = 0;
  run_loop();
}

void Phone::run_loop() {
  while (step()) {
  }
  // A scheduler lock still held once work has run out is reported as a guarded fault, then
  // released level by level.
  if (tasks_->lock_depth() != 0) {
    guarded([&] { fault("LockSched without UnlockSched"); });
    while (tasks_->unlock()) {
    }
  }
}

// Tick by tick while the interface task has work left over from the last, else from one timer
// to the next.
void Phone::wait(uint64_t ticks) {
  // Example: now 100, ticks 10, next timer due at 105, messages pending: the loop steps to 101 and
  // onward one tick at a time. Once nothing is waiting it jumps to 105. With no timer due by 110,
  // it advances to 110 and runs a last time.
  uint64_t target = timers_.now() + ticks;
  for (;;) {
    std::optional<uint64_t> next = timers_.next_due();
    if (interface_work_waits() && (!next || *next > timers_.now() + 1)) next = timers_.now() + 1;
    if (!next || *next > target) break;
    timers_.advance_to(*next);
    run_loop();
  }
  timers_.advance_to(target);
  run_loop();
}

}  // namespace sim
