// The phone's program loader: a fresh image for every start (a fresh copy of the shared object,
// so statics start clean), main(own path, file path), and the image's release when the program
// frees ELF_BEGIN. The release takes effect once control has left the image.
//
// A phone runs one build of the programs: the host images NAME.so (32-bit x86 code the phone
// calls directly) or the phone images NAME.elf (ARM code, placed in the program window as the
// phone's loader places it and run by the emulated CPU, arm/). For a phone image, `main` is the
// address of its ARM entry point: a call through it is a call into ARM code.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arm/image_window.h"

namespace sim {

enum class Build { host, arm };

// "host" or "arm".
std::optional<Build> parse_build(const std::string& name);

struct Image {
  int id = 0;
  std::string name;
  std::string own_path;  // phone path, 0:\ZBin\NAME.elf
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

class Loader {
 public:
  // The images of the build, NAME.so or NAME.elf, lie in images_dir: one folder, or several
  // separated by ':' and searched in turn.
  Loader(Build build, std::string images_dir) : build_(build), images_dir_(std::move(images_dir)) {}
  ~Loader();

  Build build() const { return build_; }
  const std::string& images_dir() const { return images_dir_; }

  // Loads a fresh copy of the program NAME; a host image is bound to the service table. Error
  // text on failure.
  Image* load(const std::string& name, void* const* services, std::string& error);
  void unload(Image& image);

  // The address of a function or object the image defines, by its (C) name; nullptr when none.
  // A phone image's address is its ARM address: call it through Phone::call.
  void* symbol(const Image& image, const char* name) const;

  Image* live_image_at(const void* p) const;
  Image* by_id(int id) const;
  Image* by_begin(const void* p) const;
  const std::vector<std::unique_ptr<Image>>& images() const { return images_; }

 private:
  bool load_host(const std::string& bytes, void* const* services, Image& image, std::string& error);
  bool load_phone(const std::string& bytes, Image& image, std::string& error);

  Build build_;
  std::string images_dir_;
  std::vector<std::unique_ptr<Image>> images_;
  int next_id_ = 1;
};

}  // namespace sim
