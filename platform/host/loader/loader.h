// The phone's program loader: a fresh image for every start (a fresh copy of the shared object,
// so statics start clean), main(own path, file path), and the image's release when the program
// frees ELF_BEGIN. The release takes effect once control has left the image.
//
// Phone paths of programs: a program file "X.elf" on the drives stands for the host image of that
// name (found without regard to case among the images built, as the phone's FAT would), and main
// gets the file's phone path as its own path. A program started by name has the own path
// 0:\ZBin\NAME.elf, where ./run.sh puts the phone images.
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
  explicit Loader(std::string images_dir) : images_dir_(std::move(images_dir)) {}
  ~Loader();

  const std::string& images_dir() const { return images_dir_; }

  // Maps a fresh copy of NAME.so and binds it to the service table; error text on failure.
  // An empty own path gives the default one.
  Image* load(const std::string& name, const std::string& own_path, void* const* services, std::string& error);
  void unload(Image& image);

  // The host image a phone path stands for: "...\X.elf" gives the built image named X; nothing
  // for another path or a program that was not built.
  std::optional<std::string> program_for(std::string_view phone_path) const;
  static std::string default_own_path(const std::string& name) { return "0:\\ZBin\\" + name + ".elf"; }

  Image* live_image_at(const void* p) const;
  Image* by_id(int id) const;
  Image* by_begin(const void* p) const;
  const std::vector<std::unique_ptr<Image>>& images() const { return images_; }
  // Which program opens which kind of file (associations.h).
  Associations& associations() { return associations_; }

 private:
  std::string images_dir_;
  std::vector<std::unique_ptr<Image>> images_;
  int next_id_ = 1;
  Associations associations_;
};

}  // namespace sim
