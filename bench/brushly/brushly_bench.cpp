// brushly_bench: the phone's accounting of Brushly's heap, from before the start to its peak, for
// a 255 x 255 picture at 1x and a 127 x 127 one at 2x, both in the 32-bit display mode, drawn on
// and saved (the save holds a second copy of the pixels while it writes).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <firmware/constants.h>

#include "controls/controls.h"
#include "heap/heap.h"
#include "phone.h"

namespace {

namespace fs = std::filesystem;

std::string le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A white 32-bit picture as Brushly writes one.
std::string white_bmp(int side) {
  uint32_t pixels = 4u * side * side;
  std::string header = "BM" + le32(54 + pixels) + le32(0) + le32(54) + le32(40) + le32(side) + le32(side) +
                       std::string{1, 0, 32, 0} + std::string(24, '\0');
  return header + std::string(pixels, '\xFF');
}

size_t peak(int side, bool zoom) {
  fs::path root = fs::temp_directory_path() / "brushly-bench";
  fs::remove_all(root);
  fs::create_directories(root / "0");
  fs::create_directories(root / "4" / "ZBin" / "Brushly" / "save");
  std::ofstream(root / "4" / "picture.bmp", std::ios::binary) << white_bmp(side);
  sim::PhoneOptions options;
  options.drives = root.string();
  options.images = PHONE_HOST_DIR;
  auto phone = std::make_unique<sim::Phone>(options);
  sim::Controls controls(*phone);
  size_t before = phone->heap().used();
  phone->heap().reset_peak();
  controls.start("Brushly", "4:\\picture.bmp");
  if (zoom) controls.key('0');
  controls.key('5');
  for (int key : {LEFT_SOFT, DOWN_BUTTON, DOWN_BUTTON, DOWN_BUTTON, LEFT_SOFT, RIGHT_SOFT}) controls.key(key);
  size_t result = phone->heap().peak() - before;
  controls.key(RED_BUTTON);
  controls.answer(true);
  phone.reset();
  fs::remove_all(root);
  return result;
}

}  // namespace

int main() {
  std::printf("Brushly, 255 x 255 at 1x, 32-bit display: peak heap %zu bytes\n", peak(255, false));
  std::printf("Brushly, 127 x 127 at 2x, 32-bit display: peak heap %zu bytes\n", peak(127, true));
  return 0;
}
