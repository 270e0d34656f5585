// The phone's program loader: a fresh image for every start (a fresh copy of the shared object,
// so statics start clean), main(own path, file path), and the image's release when the program
// frees ELF_BEGIN. The release takes effect once control has left the image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct Image {
  int id = 0;
  std::string name;
  std::string own_path;  // phone path, 0:\ZBin\NAME.elf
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

class Loader {
 public:
  explicit Loader(std::string images_dir) : images_dir_(std::move(images_dir)) {}
  ~Loader();

  const std::string& images_dir() const { return images_dir_; }

  // Maps a fresh copy of NAME.so and binds it to the service table; error text on failure.
  Image* load(const std::string& name, void* const* services, std::string& error);
  void unload(Image& image);

  Image* live_image_at(const void* p) const;
  Image* by_id(int id) const;
  Image* by_begin(const void* p) const;
  const std::vector<std::unique_ptr<Image>>& images() const { return images_; }

 private:
  std::string images_dir_;
  std::vector<std::unique_ptr<Image>> images_;
  int next_id_ = 1;
};

}  // namespace sim
