// The phone's program loader: a fresh image for every start (a fresh copy of the shared object,
// so statics start clean), main(own path, file path), and the image's release when the program
// frees ELF_BEGIN. The release takes effect once control has left the image.
//
// Phone paths of programs: a program file "X.elf" on the drives stands for the image of that
// name (found without regard to case among the images built, as the phone's FAT would), and main
// gets the file's phone path as its own path. A program started by name has the own path
// 0:\ZBin\NAME.elf, where ./run.sh puts the phone images.
//
// A phone runs one build of the programs: the host images NAME.so (32-bit x86 code the phone
// calls directly) or the phone images NAME.elf (ARM code run by the emulated CPU, arm/). Every
// image of either build lies in the program window, 0xA8000000-0xAFFFFFFF (arm/image_window.h):
// a phone image placed as the phone's loader places it; a host image mapped by the host's loader
// at its own place there (linked for it, cmake/phone_program.cmake), or moved to a free place
// when that is taken (rebase.h). An image that cannot lie in the window does not start. For a
// phone image, `main` is the address of its ARM entry point: a call through it is a call into ARM
// code.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loader/associations.h"
#include "loader/image.h"

namespace sim {

class Loader {
 public:
  // The images of the build, NAME.so or NAME.elf, lie in images_dir: one folder, or several
  // separated by ':' and searched in turn.
  Loader(Build build, std::string images_dir) : build_(build), images_dir_(std::move(images_dir)) {}
  ~Loader();

  Build build() const { return build_; }
  const std::string& images_dir() const { return images_dir_; }

  // Loads a fresh copy of the program NAME with its phone path `own_path` (empty: the default);
  // a host image is bound to the service table. Error text on failure.
  Image* load(const std::string& name, const std::string& own_path, void* const* services, std::string& error);
  void unload(Image& image);

  // The program a phone path stands for: "...\X.elf" gives the built image named X; nothing for
  // another path or a program that was not built.
  std::optional<std::string> program_for(std::string_view phone_path) const;
  static std::string default_own_path(const std::string& name) { return "0:\\ZBin\\" + name + ".elf"; }
  // A program's name: letters, digits, '_' and '-' (it names an image file in images_dir).
  static bool valid_program_name(std::string_view name);
  // The programs whose images lie in images_dir, sorted.
  std::vector<std::string> available() const;

  // The address of a function or object the image defines, by its (C) name; nullptr when none.
  // A phone image's address is its ARM address: call it through Phone::call.
  void* symbol(const Image& image, const char* name) const;

  Image* live_image_at(const void* p) const;
  Image* by_id(int id) const;
  Image* by_begin(const void* p) const;
  const std::vector<std::unique_ptr<Image>>& images() const { return images_; }
  // Which program opens which kind of file (associations.h).
  Associations& associations() { return associations_; }

 private:
  bool load_host(std::string& bytes, void* const* services, Image& image, std::string& error);
  bool load_phone(const std::string& bytes, Image& image, std::string& error);

  Build build_;
  std::string images_dir_;
  std::vector<std::unique_ptr<Image>> images_;
  int next_id_ = 1;
  Associations associations_;
};

}  // namespace sim
