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

namespace fuzz {

namespace {

sim::Phone& phone() {
  static std::unique_ptr<sim::Phone> phone = [] {
    char folder[] = "/tmp/picture-fuzz-XXXXXX";
    sim::PhoneOptions options;
    options.drives = mkdtemp(folder);
    std::filesystem::create_directories(options.drives + "/0");
    std::filesystem::create_directories(options.drives + "/4");
    return std::make_unique<sim::Phone>(options);
  }();
  return *phone;
}

}  // namespace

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
