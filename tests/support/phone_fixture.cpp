/*
 * Implements PhoneTest: each test gets a fresh temporary folder holding drives 0 and 4, boots a
 * simulated phone over it for the build PHONE_BUILD names, and works it through Controls. Phone
 * paths map to files under that folder, so tests place images and settings and read what programs
 * wrote. TearDown fails on any fault or leak the phone reports unless expect_clean_ is cleared,
 * and expect_screen compares the screen with a golden PNG, writing actual, expected and difference
 * images when they disagree.
 */
#include "phone_fixture.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "block.h"
#include "screen/screen.h"

namespace fs = std::filesystem;

namespace phonetest {

namespace {

std::string join(const std::vector<std::string>& lines) {
  std::string out;
  // Every line ends in a newline, so an empty list joins to "", which TearDown compares against.
  for (const auto& l : lines) out += l + "\n";
  return out;
}

bool read_png_rgb(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format is set after the header is read, so any stored format is converted to three bytes a
  // pixel.
  image.format = PNG_FORMAT_RGB;
  w = int(image.width);
  h = int(image.height);
  rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

bool write_png_rgb(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

sim::Build build_under_test() {
  const char* name = std::getenv("PHONE_BUILD");
  // Unset means host; a value parse_build rejects ends the whole test program with status 2.
  auto build = sim::parse_build(name ? name : "host");
  if (!build) {
    std::fprintf(stderr, "PHONE_BUILD must be host or arm, not %s\n", name);
    std::exit(2);
  }
  return *build;
}

}  // namespace

PhoneTest::PhoneTest() : build_(build_under_test()) {
  char pattern[] = "/tmp/phone-drives-XXXXXX";
  // mkdtemp fills in the X's in place, which is why the pattern is a writable array.
  drives_ = mkdtemp(pattern);
  fs::create_directories(drives_ + "/0");
  fs::create_directories(drives_ + "/4");
}

PhoneTest::~PhoneTest() {
  // Controls was made from *phone_, so it goes first; the folder is removed with an error code so
  // the destructor cannot throw.
  controls_.reset();
  phone_.reset();
  std::error_code ec;
  fs::remove_all(drives_, ec);
}

void PhoneTest::TearDown() {
  // With no phone booted there is nothing to check.
  if (!phone_ || !expect_clean_) return;
  EXPECT_EQ(join(phone_->faults()), "");
  EXPECT_EQ(join(phone_->leaks()), "");
}

sim::Phone& PhoneTest::boot(sim::PhoneOptions options) {
  if (options.drives.empty()) options.drives = drives_;
  options.build = build_;
  // The test programs' phone images lie apart from the suite's.
  if (options.images.empty())
    options.images = options.build == sim::Build::arm ? PHONE_ARM_DIR ":" PHONE_ARM_DIR "/tests" : PHONE_HOST_DIR;
  // The old controls and phone are destroyed before the new phone is made, so only one exists at a
  // time.
  controls_.reset();
  phone_.reset();
  phone_ = std::make_unique<sim::Phone>(options);
  controls_ = std::make_unique<sim::Controls>(*phone_);
  return *phone_;
}

sim::Phone& PhoneTest::boot(sim::Family family) {
  sim::PhoneOptions options;
  options.family = family;
  options.width = sim::family_screen(family).width;
  options.height = sim::family_screen(family).height;
  return boot(options);
}

bool PhoneTest::start(const std::string& name, const std::optional<std::string>& file) {
  // Starting a program boots a default phone if none is running.
  if (!phone_) boot();
  std::string error;
  if (controls_->start(name, file, &error)) return true;
  ADD_FAILURE() << "cannot start " << name << ": " << error;
  return false;
}

std::string PhoneTest::host_path(const std::string& phone_path) const {
  std::string out = drives_ + "/" + phone_path.substr(0, 1);
  // The first character is the drive and index 2 skips the colon and first separator:
  // "0:\ZBin\a.elf" becomes <drives>/0/ZBin/a.elf.
  for (size_t i = 2; i < phone_path.size(); ++i) out += phone_path[i] == '\\' ? '/' : phone_path[i];
  return out;
}

void PhoneTest::put_file(const std::string& phone_path, const std::string& bytes) const {
  fs::path p = host_path(phone_path);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

void PhoneTest::make_folder(const std::string& phone_path) const { fs::create_directories(host_path(phone_path)); }

std::string PhoneTest::read_file(const std::string& phone_path) const {
  std::ifstream in(host_path(phone_path), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string PhoneTest::settings_path(const std::string& name, int drive) {
  // ("ConfigProbe", 0) gives 0:\ZBin\etc\ConfigProbe.bcfg.
  return std::to_string(drive) + ":\\ZBin\\etc\\" + name + ".bcfg";
}

void PhoneTest::put_settings(const std::string& phone_path, const std::string& block, const Settings& values) {
  // The block is written first, then each value is set in turn; a value that cannot be set is a
  // non-fatal failure and the rest still go in.
  put_file(phone_path, block);
  for (const auto& [name, value] : values) set_setting(phone_path, name, value);
}

void PhoneTest::set_setting(const std::string& phone_path, const std::string& name, const std::string& value) {
  std::string error;
  EXPECT_TRUE(bcfg::set_in_file(host_path(phone_path), name, value, error)) << name << ": " << error;
}

void PhoneTest::send_ipc(const char* to, const char* from, int param, void* data) {
  std::optional<std::string> receiver;
  // A null receiver stays an empty optional.
  if (to) receiver = to;
  EXPECT_TRUE(controls_->ipc(receiver, from, param, reinterpret_cast<intptr_t>(data)));
}

void PhoneTest::expect_screen(const std::string& name) {
  const sim::Screen& screen = phone_->screen();
  int w = screen.width(), h = screen.height();
  std::vector<uint8_t> actual(size_t(w) * h * 3);
  // Pixels go row by row from the top, three bytes each, the layout the PNG helpers read and
  // write.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) sim::rgb888(screen.pixel(x, y), &actual[(size_t(y) * w + x) * 3]);

  std::string golden = "golden/" + name + ".png";
  const char* update = std::getenv("UPDATE_GOLDENS");
  // With UPDATE_GOLDENS=1 the golden is rewritten and the check passes whatever the screen shows.
  if (update && std::string(update) == "1") {
    fs::create_directories("golden");
    ASSERT_TRUE(write_png_rgb(golden, w, h, actual)) << "cannot write " << golden;
    return;
  }
  int gw = 0, gh = 0;
  std::vector<uint8_t> expected;
  bool have = read_png_rgb(golden, gw, gh, expected);
  // A missing golden, a different size or any differing byte fails.
  bool same = have && gw == w && gh == h && expected == actual;
  if (same) return;

  std::string out = std::string(PHONE_HOST_DIR) + "/../golden-diff/";
  fs::create_directories(out);
  write_png_rgb(out + name + ".actual.png", w, h, actual);
  // Expected and diff images are written only when sizes match; the diff sets just the red byte of
  // each changed pixel, leaving the rest black.
  if (have && gw == w && gh == h) {
    write_png_rgb(out + name + ".expected.png", w, h, expected);
    std::vector<uint8_t> diff(actual.size(), 0);
    for (size_t i = 0; i < actual.size(); i += 3)
      if (actual[i] != expected[i] || actual[i + 1] != expected[i + 1] || actual[i + 2] != expected[i + 2])
        diff[i] = 255;
    write_png_rgb(out + name + ".diff.png", w, h, diff);
  }
  ADD_FAILURE() << (have ? "screen differs from " : "missing golden ") << golden << "; see " << out << name
                << ".*.png (UPDATE_GOLDENS=1 rewrites goldens)";
}

}  // namespace phonetest
