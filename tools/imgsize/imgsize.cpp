// Prints the size of each phone image as a table: the file, and what the loader places in
// memory. Arguments are images or folders of images (*.elf).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "elf_segments.h"

namespace fs = std::filesystem;

// A plain argument is kept as given; a folder adds its own .elf files in sorted order, without
// looking into subfolders.
static std::vector<fs::path> images_of(const std::vector<std::string>& args) {
  std::vector<fs::path> images;
  for (const std::string& arg : args) {
    if (!fs::is_directory(arg)) {
      images.push_back(arg);
      continue;
    }
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(arg))
      if (entry.path().extension() == ".elf") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    images.insert(images.end(), found.begin(), found.end());
  }
  return images;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: imgsize IMAGE.elf|FOLDER ...\n");
    return 2;
  }
  std::vector<fs::path> images = images_of(std::vector<std::string>(argv + 1, argv + argc));
  std::printf("%-20s %8s %8s %8s %8s %8s\n", "image", "file", "code", "data", "bss", "memory");
  // A bad image prints an error and the rest are still listed; the exit status becomes 1.
  int status = 0;
  for (const fs::path& image : images) {
    std::ifstream in(image, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    sim::arm::ElfLayout layout;
    std::string error;
    // Reading through the stream's buffer leaves the stream's state alone, so a false stream here
    // means the file could not be opened.
    if (!in || !sim::arm::read_elf_segments(bytes, layout, error)) {
      std::fprintf(stderr, "imgsize: %s: %s\n", image.c_str(), in ? error.c_str() : "cannot read it");
      status = 1;
      continue;
    }
    imgsize::Sizes s = imgsize::summarize(layout);
    // Only the file name is shown, padded to 20 columns, so that images from several folders line
    // up.
    std::printf("%-20s %8llu %8llu %8llu %8llu %8llu\n", image.filename().c_str(),
                (unsigned long long)bytes.size(), (unsigned long long)s.code, (unsigned long long)s.data,
                (unsigned long long)s.bss, (unsigned long long)s.memory);
  }
  // Printed once after the table to explain its columns.
  std::printf("code: executable segments (code, read-only data, relocations); data: writable segments;\n"
              "bss: zero-filled; memory: what the loader allocates for the image\n");
  return status;
}
