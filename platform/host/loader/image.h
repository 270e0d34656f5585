// A loaded program image, as the loader and the parts that account for its resources see it.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

struct Image {
  int id = 0;
  std::string name;      // the host image, build/host/NAME.so
  std::string own_path;  // the phone path main receives, 0:\ZBin\NAME.elf by default
  void* handle = nullptr;
  int memfd = -1;
  uintptr_t begin = 0;  // ELF_BEGIN
  uintptr_t end = 0;
  int depth = 0;  // calls into the image now running
  bool release_requested = false;
  bool released = false;
  int (*main)(const char*, const char*) = nullptr;

  bool contains(const void* p) const {
    auto a = reinterpret_cast<uintptr_t>(p);
    return a >= begin && a < end;
  }
};

}  // namespace sim
