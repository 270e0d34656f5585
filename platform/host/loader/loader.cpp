#include "loader/loader.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sim {

namespace {

struct RangeQuery {
  const char* path;
  uintptr_t begin = 0, end = 0;
  bool found = false;
};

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

Loader::~Loader() {
  for (auto& image : images_)
    if (!image->released) unload(*image);
}

Image* Loader::load(const std::string& name, const std::string& own_path, void* const* services,
                     std::string& error) {
  std::ifstream in(images_dir_ + "/" + name + ".so", std::ios::binary);
  if (!in) {
    error = "no program " + name + " in " + images_dir_;
    return nullptr;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  auto image = std::make_unique<Image>();
  image->id = next_id_++;
  image->name = name;
  image->own_path = own_path.empty() ? default_own_path(name) : own_path;
  image->memfd = memfd_create(name.c_str(), MFD_CLOEXEC);
  if (image->memfd < 0 || write(image->memfd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
    error = "cannot copy the image of " + name;
    if (image->memfd >= 0) close(image->memfd);
    return nullptr;
  }
  std::string path = "/proc/self/fd/" + std::to_string(image->memfd);
  image->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!image->handle) {
    error = std::string("cannot map ") + name + ": " + dlerror();
    close(image->memfd);
    return nullptr;
  }
  auto bind = reinterpret_cast<void (*)(void* const*)>(dlsym(image->handle, "phone_bind"));
  image->main = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(image->handle, "main"));
  RangeQuery q{path.c_str()};
  dl_iterate_phdr(find_range, &q);
  if (!bind || !image->main || !q.found) {
    error = name + " is not a program image (no main or service binding)";
    dlclose(image->handle);
    close(image->memfd);
    return nullptr;
  }
  image->begin = q.begin;
  image->end = q.end;
  bind(services);
  images_.push_back(std::move(image));
  return images_.back().get();
}

std::optional<std::string> Loader::program_for(std::string_view phone_path) const {
  auto lower = [](std::string_view text) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
  };
  size_t slash = phone_path.rfind('\\');
  std::string file = lower(phone_path.substr(slash == std::string_view::npos ? 0 : slash + 1));
  if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".elf") != 0) return std::nullopt;
  std::string stem = file.substr(0, file.size() - 4);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(images_dir_, ec)) {
    std::string host = entry.path().filename().string();
    if (host.size() > 3 && host.compare(host.size() - 3, 3, ".so") == 0 && lower(host.substr(0, host.size() - 3)) == stem)
      return host.substr(0, host.size() - 3);
  }
  return std::nullopt;
}

void Loader::unload(Image& image) {
  if (image.released) return;
  image.released = true;
  dlclose(image.handle);
  close(image.memfd);
  image.handle = nullptr;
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
