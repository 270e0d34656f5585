// A loaded program image, as the loader and the parts that account for its resources see it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "arm/image_window.h"

namespace sim {

enum class Build { host, arm };

// "host" or "arm".
std::optional<Build> parse_build(const std::string& name);

struct Image {
  int id = 0;
  std::string name;
  std::string own_path;  // the phone path main receives, 0:\ZBin\NAME.elf by default
  std::string file;      // the host file it was loaded from
  Build build = Build::host;
  void* handle = nullptr;
  int memfd = -1;
  arm::PlacedImage placed;  // a phone image's place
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
