#include "reader_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "phone.h"
#include "svc.h"

void ImageDraw(int img, int x, int y);
void ImageFree(int img);

// Under the user-mode emulator that runs these 32-bit targets: LeakSanitizer, which stops the
// threads through ptrace, would hang at exit (leaks are the phone heap's to find here: every block
// the readers and the PNG decoder take comes from it), and the default quarantine of freed memory
// exhausts the emulated address space after some ten thousand inputs.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:quarantine_size_mb=8"; }

namespace fuzz {

namespace {

// A phone on drives of its own, which go when the run ends.
struct TemporaryPhone {
  std::string drives;
  std::unique_ptr<sim::Phone> phone;

  TemporaryPhone() {
    char folder[] = "/tmp/picture-fuzz-XXXXXX";
    sim::PhoneOptions options;
    options.drives = drives = mkdtemp(folder);
    std::filesystem::create_directories(drives + "/0");
    std::filesystem::create_directories(drives + "/4");
    phone = std::make_unique<sim::Phone>(options);
  }
  ~TemporaryPhone() {
    phone.reset();
    std::error_code ec;
    std::filesystem::remove_all(drives, ec);
  }
};

TemporaryPhone& temporary() {
  static TemporaryPhone t;
  return t;
}

}  // namespace

sim::Phone& phone() { return *temporary().phone; }

std::string drive4_file(const std::string& name) { return temporary().drives + "/4/" + name; }

void run_reader(IMGHDR* (*reader)(char* buf, int len), const uint8_t* data, size_t size) {
  sim::Phone& p = phone();
  size_t before = p.heap().used();
  auto* buf = static_cast<char*>(svc_malloc(size));
  if (!buf) return;
  std::memcpy(buf, data, size);
  IMGHDR* img = reader(buf, int(size));
  if (img) {
    int handle = int(reinterpret_cast<intptr_t>(img));
    ImageDraw(handle, 0, 0);
    ImageFree(handle);
  }
  if (p.heap().used() != before) {
    std::fprintf(stderr, "the reader left %zu bytes on the heap\n", p.heap().used() - before);
    std::abort();
  }
}

}  // namespace fuzz
