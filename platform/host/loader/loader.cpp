/*
 * Finds a program's image file by name in a ':'-separated list of folders, reads it whole, and
 * turns it into a running Image. An ARM image is placed through arm::; a host shared object is
 * moved if its linked place is taken, written to a memory file and opened with dlopen, and where
 * it landed is then checked. Each loaded Image is owned by images_ and gets the next id. unload
 * only marks an image released and frees its mapping, so the Image stays in the list: by_id still
 * finds it, while live_image_at and by_begin skip it.
 */
#include "loader/loader.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "loader/rebase.h"

namespace sim {

namespace {

// Used to round the start of the mapped range down to a page, so it can be compared with the
// page-aligned place the image was put at.
const uintptr_t kPage = 4096;

// In: the object path that was passed to dlopen. Out: the range spanned by that object's load
// segments, if an object with that name was found.
struct RangeQuery {
  const char* path;
  uintptr_t begin = 0, end = 0;
  bool found = false;
};

// Returning 0 lets dl_iterate_phdr go on past other objects, and 1 stops it at the match. Example:
// load segments at vaddr 0x0 (memsz 0x1200) and 0x2000 (memsz 0x300) with dlpi_addr 0xA8000000
// give begin 0xA8000000 and end 0xA8002300. Neither value is rounded to a page.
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

// Eight upper-case hex digits and no prefix: 0xA8001000 prints as "A8001000".
std::string hex_address(uintptr_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", unsigned(address));
  return text;
}

}  // namespace

std::optional<Build> parse_build(const std::string& name) {
  if (name == "host") return Build::host;
  if (name == "arm") return Build::arm;
  return std::nullopt;
}

// Images that already ended were unloaded when they were released, so only those still live are
// unloaded here.
Loader::~Loader() {
  for (auto& image : images_)
    if (!image->released) unload(*image);
}

// The byte is cast to uint8_t so that isalnum gets a non-negative value for bytes above 0x7F.
// "my-app_2" passes; "", "../x" and a name of 65 characters fail.
bool Loader::valid_program_name(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(uint8_t(c)) && c != '_' && c != '-') return false;
  return true;
}

// Folders are read in list order. A folder that is missing or unreadable sets ec and yields no
// entries instead of throwing. A name found in several folders is listed once.
std::vector<std::string> Loader::available() const {
  const std::string suffix = build_ == Build::arm ? ".elf" : ".so";
  std::vector<std::string> names;
  // "a:b" visits "a" (from 0, end 1), then "b" (from 2, end 3), then stops at from 4. An empty
  // list, or one ending in ':', still visits one empty folder name.
  for (size_t from = 0; from <= images_dir_.size();) {
    size_t end = std::min(images_dir_.find(':', from), images_dir_.size());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(images_dir_.substr(from, end - from), ec)) {
      std::string host = entry.path().filename().string();
      // Skips a file named only ".so" or ".elf", which would leave an empty program name.
      if (host.size() <= suffix.size() || host.compare(host.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      std::string name = host.substr(0, host.size() - suffix.size());
      if (valid_program_name(name) && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
    }
    from = end + 1;
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Order of steps: check the name, open the first file that exists, read it, fill in the Image,
// then load it for the build. An id is given out only after loading succeeds, so a failed load
// uses up no id.
Image* Loader::load(const std::string& name, const std::string& own_path, void* const* services,
                     std::string& error) {
  // The name becomes part of a host path: nothing but a plain name may reach it.
  if (!valid_program_name(name)) {
    error = "no program may be called " + name;
    return nullptr;
  }
  bool phone = build_ == Build::arm;
  std::string file;
  std::ifstream in;
  // The first folder holding NAME.so or NAME.elf wins. When no folder has it, `file` is left as
  // the last path tried and `in` stays closed.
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
  // The whole file is read into memory; for a host image these bytes may be rewritten by
  // rebase_image before they are mapped.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = std::make_unique<Image>();
  image->name = name;
  image->file = file;
  image->own_path = own_path.empty() ? default_own_path(name) : own_path;
  image->build = build_;
  // On failure the unique_ptr frees the half-filled Image, and `error` already carries the reason.
  if (!(phone ? load_phone(bytes, *image, error) : load_host(bytes, services, *image, error))) return nullptr;
  // Ids start at 1 and are never reused, so no image has the id 0.
  image->id = next_id_++;
  images_.push_back(std::move(image));
  return images_.back().get();
}

// The ARM entry address in placed.entry is stored as `main`, so it is not a host function pointer.
// It can only be called through the ARM runtime.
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

// A host image goes where it was linked, its own place in the program window, when that is free;
// a second copy of a running program, or an image whose place is taken, is moved to a fresh
// place in the window first. The host's loader maps it at the address it was linked for; what it
// did is checked, never trusted: an image anywhere else does not start.
bool Loader::load_host(std::string& bytes, void* const* services, Image& image, std::string& error) {
  const std::string& name = image.name;
  LinkedRange linked;
  if (!linked_range(bytes, linked, error)) {
    error = name + ".so: " + error;
    return false;
  }
  // linked_range rounds both ends to pages, so size and place are page multiples.
  uint32_t size = linked.end - linked.begin;
  uint32_t place = linked.begin;
  // The place the image was linked for is used as it is. Only when that range is taken is a free
  // range looked for and the bytes rewritten for it.
  if (!arm::range_free(place, size)) {
    if (!arm::find_room(size, place)) {
      error = name + ".so: no room left in the program window";
      return false;
    }
    if (!rebase_image(bytes, place, error)) {
      error = name + ".so cannot be moved in the program window: " + error;
      return false;
    }
  }
  // Each load writes its own memory file, so each start opens a separate object and its statics
  // start fresh. MFD_CLOEXEC keeps the descriptor out of any child process. A short write counts
  // as a failure.
  image.memfd = memfd_create(name.c_str(), MFD_CLOEXEC);
  if (image.memfd < 0 || write(image.memfd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
    error = "cannot copy the image of " + name;
    if (image.memfd >= 0) close(image.memfd);
    return false;
  }
  std::string path = "/proc/self/fd/" + std::to_string(image.memfd);
  image.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!image.handle) {
    error = std::string("cannot map ") + name + ": " + dlerror();
    close(image.memfd);
    return false;
  }
  // Both phone_bind and main must be exported; the image is checked before phone_bind is called.
  auto bind = reinterpret_cast<void (*)(void* const*)>(dlsym(image.handle, "phone_bind"));
  image.main = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(image.handle, "main"));
  // dl_iterate_phdr reports the object under the same /proc/self/fd path string that dlopen was
  // given, which is what find_range compares against.
  RangeQuery q{path.c_str()};
  dl_iterate_phdr(find_range, &q);
  if (!bind || !image.main || !q.found) {
    error = name + " is not a program image (no main or service binding)";
  } else if (q.begin / kPage * kPage != place || !arm::in_window(place, uint32_t(q.end - place))) {
    error = name + " was mapped at " + hex_address(q.begin) + ", not at its place " + hex_address(place) +
            " in the program window";
  } else {
    image.begin = q.begin;
    image.end = q.end;
    // The service table is handed over only once the image is known to lie at its place.
    bind(services);
    return true;
  }
  // Reached on every failed check: the object is closed and its memory file released. On success
  // the memory file stays open until unload.
  dlclose(image.handle);
  close(image.memfd);
  return false;
}

// Only the part after the last backslash counts, lower-cased in ASCII, and it must end in ".elf"
// with at least one character before that. Example: "0:\ZBin\Clock.ELF" gives the stem "clock",
// which matches a built "Clock.so" and returns "Clock" in the file's own case. The first match in
// folder order is returned.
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
  const std::string suffix = build_ == Build::arm ? ".elf" : ".so";
  for (size_t from = 0; from <= images_dir_.size();) {
    size_t end = std::min(images_dir_.find(':', from), images_dir_.size());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(images_dir_.substr(from, end - from), ec)) {
      std::string host = entry.path().filename().string();
      if (host.size() > suffix.size() && host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0 &&
          lower(host.substr(0, host.size() - suffix.size())) == stem)
        return host.substr(0, host.size() - suffix.size());
    }
    from = end + 1;
  }
  return std::nullopt;
}

// The released flag makes a second call a no-op. An ARM image is removed from its place; a host
// image is closed and its memory file released. In both cases the Image itself stays in images_.
void Loader::unload(Image& image) {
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

// A released image gives nullptr. A host image is looked up with dlsym. For an ARM image the file
// is read again from disk on each call, and the symbol's value is added to the image's begin.
void* Loader::symbol(const Image& image, const char* name) const {
  if (image.released) return nullptr;
  if (image.build == Build::host) return dlsym(image.handle, name);
  std::ifstream in(image.file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint32_t value;
  if (!arm::find_symbol(bytes, name, value)) return nullptr;
  return reinterpret_cast<void*>(uintptr_t(image.begin + value));
}

// Only live images are searched; the first one whose [begin, end) holds p is returned.
Image* Loader::live_image_at(const void* p) const {
  for (const auto& image : images_)
    if (!image->released && image->contains(p)) return image.get();
  return nullptr;
}

// Released images are found as well, so an id stays valid after its program has ended.
Image* Loader::by_id(int id) const {
  for (const auto& image : images_)
    if (image->id == id) return image.get();
  return nullptr;
}

// Needs an exact match of begin among live images; this is how a program's ELF_BEGIN is turned
// back into its image.
Image* Loader::by_begin(const void* p) const {
  for (const auto& image : images_)
    if (!image->released && image->begin == reinterpret_cast<uintptr_t>(p)) return image.get();
  return nullptr;
}

}  // namespace sim
