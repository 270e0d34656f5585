// Writes deterministic sample data for the RAR benchmark: make_sample text|binary|crossing BYTES FILE.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "crossing.h"
#include "sample.h"

// Runs only with exactly three arguments; with any other count the kind stays empty and the usage
// is printed, so argv[2] and argv[3] are read only after the count has been checked.
int main(int argc, char** argv) {
  std::string kind = argc == 4 ? argv[1] : "";
  if (kind != "text" && kind != "binary" && kind != "crossing") {
    std::cerr << "usage: make_sample text|binary|crossing BYTES FILE\n";
    return 2;
  }
  // With base 0, strtoull takes decimal, 0x hex or 0-led octal; text that is not a number gives a
  // size of 0.
  size_t size = std::strtoull(argv[2], nullptr, 0);
  // Each kind has its own fixed seed (1, 2, 3), so the same kind and size always give the same
  // bytes.
  std::vector<uint8_t> data = kind == "text"     ? rarpack::text_like(size, 1)
                              : kind == "binary" ? rarpack::binary_like(size, 2)
                                                 : rarpack::crossing_like(size, 3, rarpack::kDecoderWindow);
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  // Exits with 1 when the file could not be opened or written.
  return out ? 0 : 1;
}
