// quickfan_bench: what a full draw of the start menu costs against a highlight move, which
// repaints the picture of the menu taken one tick after the full draw (cshot) and the highlight
// alone; and the heap the default menu tree, its theme and the two screen pictures hold.
//
// Everything runs in the simulated phone on the built-in drives, as a person uses the menu: a
// full draw is a key that changes the menu shown (into Tools and back, before the tick that
// takes the picture), a highlight move is the down key after that tick. Both include the key's
// way through the phone, which is the same for both.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <firmware/constants.h>

#include "loader/loader.h"
#include "phone.h"
#include "screen/screen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int kRounds = 2000;

struct Cost {
  double micros;     // per draw
  double pixels;     // stored per draw
};

Cost measure(sim::Phone& phone, int draws, const std::function<void()>& round) {
  uint64_t pixels = phone.screen().pixels_written();
  auto start = Clock::now();
  round();
  double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  return Cost{micros / draws, double(phone.screen().pixels_written() - pixels) / draws};
}

size_t held(sim::Phone& phone) {
  for (const auto& image : phone.loader().images())
    if (image->name == "Quickfan" && !image->released) {
      size_t bytes = 0;
      for (const auto& [p, block] : phone.heap().owned_by(image->id)) bytes += block.size;
      return bytes;
    }
  return 0;
}

void run(int width, int height) {
  char folder[] = "/tmp/quickfan-bench-XXXXXX";
  fs::path drives = mkdtemp(folder);
  fs::copy(BUILTIN_DRIVES, drives, fs::copy_options::recursive);
  {
    sim::PhoneOptions options;
    options.drives = drives.string();
    options.images = PHONE_HOST_DIR;
    options.width = width;
    options.height = height;
    sim::Phone phone(options);
    phone.start("Quickfan", nullptr);
    size_t tree = held(phone);
    controls().key(RED_BUTTON);
    size_t with_screenshot = held(phone);
    controls().wait(1);
    size_t with_both = held(phone);

    Cost full = measure(phone, 2 * kRounds, [&] {
      for (int i = 0; i < kRounds; ++i) {
        controls().key('2');
        controls().key(LEFT_BUTTON);
      }
    });
    controls().wait(1);
    Cost move = measure(phone, kRounds, [&] {
      for (int i = 0; i < kRounds; ++i) controls().key(DOWN_BUTTON);
    });
    std::printf("%dx%d: full draw %.1f us, %.0f pixels; highlight move %.1f us, %.0f pixels (%.1fx faster)\n", width,
                height, full.micros, full.pixels, move.micros, move.pixels, full.micros / move.micros);
    std::printf("%dx%d: heap held: tree and theme %zu bytes, with the screen picture %zu, with the menu picture %zu\n",
                width, height, tree, with_screenshot, with_both);
    if (!phone.faults().empty()) std::printf("FAULT: %s\n", phone.faults().front().c_str());
  }
  fs::remove_all(drives);
}

}  // namespace

int main() {
  run(132, 176);
  run(240, 320);
  return 0;
}
