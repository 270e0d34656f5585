/*
 * Finds a program's file in the image folders, reads it whole and makes it runnable in one of two
 * ways. An ARM image is placed in the program window; a host image is copied into an anonymous
 * memory file and opened with dlopen through its /proc/self/fd path. The host image's address
 * range comes from its loaded segments, and only then is its service binding called. Image records
 * stay in the list after release, marked released, so lookup by id still finds them; the
 * destructor releases those still live.
 */
#include "loader.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sim {

namespace {

struct RangeQuery {
  const char* path;
  uintptr_t begin = 0, end = 0;
  bool found = false;
};

// Matches the object by the exact path given to dlopen and spans all its loadable segments.
// Segments at base and base+0x2000, of sizes 0x1000 and 0x500, give begin base and end
// base+0x2500. Returning 1 ends the walk.
int find_range(dl_phdr_info* info, size_t, void* data) {
  auto* q = static_cast<RangeQuery*>(data);
  if (!info->dlpi_name || std::strcmp(info->dlpi_name, q->path) != 0) return 0;
  uintptr_t lo = UINTPTR_MAX, hi = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    uintptr_t a = info->dlpi_addr + ph.p_vaddr;
    if (a < lo) lo = a;
    if (a + ph.p_memsz > hi) hi = a + ph.p_memsz;
  }
  q->begin = lo;
  q->end = hi;
  q->found = true;
  return 1;
}

}  // namespace

std::optional<Build> parse_build(const std::string& name) {
  if (name == "host") return Build::host;
  if (name == "arm") return Build::arm;
  return std::nullopt;
}

Loader::~Loader() {
  for (auto& image : images_)
    if (!image->released) unload(*image);
}

Image* Loader::load(const std::string& name, void* const* services, std::string& error) {
  bool phone = build_ == Build::arm;
  std::string file;
  std::ifstream in;
  // Folders are tried in order until a file opens. With images_dir "a:" the tries are a/NAME.so
  // and then /NAME.so, since the empty entry after the last ':' is tried too.
  for (size_t from = 0; !in.is_open() && from <= images_dir_.size();) {
    size_t end = std::min(images_dir_.find(':', from), images_dir_.size());
    file = images_dir_.substr(from, end - from) + "/" + name + (phone ? ".elf" : ".so");
    in.open(file, std::ios::binary);
    from = end + 1;
  }
  if (!in) {
    error = "no program " + name + " in " + images_dir_;
    return nullptr;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = std::make_unique<Image>();
  image->name = name;
  image->file = file;
  image->own_path = "0:\\ZBin\\" + name + ".elf";
  image->build = build_;
  // A failed load discards the record without using an id.
  if (!(phone ? load_phone(bytes, *image, error) : load_host(bytes, services, *image, error))) return nullptr;
  image->id = next_id_++;
  images_.push_back(std::move(image));
  return images_.back().get();
}

bool Loader::load_phone(const std::string& bytes, Image& image, std::string& error) {
  arm::ElfLayout layout;
  if (!arm::read_phone_image(bytes, layout, error) || !arm::place_image(bytes, layout, image.placed, error)) {
    error = image.name + ".elf: " + error;
    return false;
  }
  image.begin = image.placed.begin;
  image.end = image.placed.begin + image.placed.size;
  image.main = reinterpret_cast<int (*)(const char*, const char*)>(uintptr_t(image.placed.entry));
  return true;
}

bool Loader::load_host(const std::string& bytes, void* const* services, Image& image, std::string& error) {
  const std::string& name = image.name;
  // Each load gets its own memory file, hence its own path, so dlopen maps a new object instead of
  // reusing an open one.
  image.memfd = memfd_create(name.c_str(), MFD_CLOEXEC);
  if (image.memfd < 0 || write(image.memfd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
    error = "cannot copy the image of " + name;
    if (image.memfd >= 0) close(image.memfd);
    return false;
  }
  std::string path = "/proc/self/fd/" + std::to_string(image.memfd);
  // RTLD_NOW makes unresolved symbols fail here rather than at a call; RTLD_LOCAL keeps the
  // image's symbols from resolving another object's references.
  image.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!image.handle) {
    error = std::string("cannot map ") + name + ": " + dlerror();
    close(image.memfd);
    return false;
  }
  auto bind = reinterpret_cast<void (*)(void* const*)>(dlsym(image.handle, "phone_bind"));
  image.main = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(image.handle, "main"));
  RangeQuery q{path.c_str()};
  dl_iterate_phdr(find_range, &q);
  if (!bind || !image.main || !q.found) {
    error = name + " is not a program image (no main or service binding)";
    dlclose(image.handle);
    close(image.memfd);
    return false;
  }
  image.begin = q.begin;
  image.end = q.end;
  // Services are bound only after every check has passed.
  bind(services);
  return true;
}

void Loader::unload(Image& image) {
  // Unloading twice does nothing, and a released ARM image is only taken out of the window.
  if (image.released) return;
  image.released = true;
  if (image.build == Build::arm) {
    arm::remove_image(image.placed);
    return;
  }
  dlclose(image.handle);
  close(image.memfd);
  image.handle = nullptr;
}

void* Loader::symbol(const Image& image, const char* name) const {
  if (image.released) return nullptr;
  if (image.build == Build::host) return dlsym(image.handle, name);
  // A phone image's symbols are read from its file again on every lookup and offset by the image's
  // begin.
  std::ifstream in(image.file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint32_t value;
  if (!arm::find_symbol(bytes, name, value)) return nullptr;
  return reinterpret_cast<void*>(uintptr_t(image.begin + value));
}

Image* Loader::live_image_at(const void* p) const {
  for (const auto& image : images_)
    if (!image->released && image->contains(p)) return image.get();
  return nullptr;
}

Image* Loader::by_id(int id) const {
  for (const auto& image : images_)
    if (image->id == id) return image.get();
  return nullptr;
}

Image* Loader::by_begin(const void* p) const {
  for (const auto& image : images_)
    if (!image->released && image->begin == reinterpret_cast<uintptr_t>(p)) return image.get();
  return nullptr;
}

}  // namespace sim
