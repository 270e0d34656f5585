// Writes deterministic sample data for the RAR benchmark: make_sample text|binary BYTES FILE.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "sample.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "text") != 0 && std::strcmp(argv[1], "binary") != 0)) {
    std::cerr << "usage: make_sample text|binary BYTES FILE\n";
    return 2;
  }
  size_t size = std::strtoull(argv[2], nullptr, 0);
  std::vector<uint8_t> data =
      std::strcmp(argv[1], "text") == 0 ? rarpack::text_like(size, 1) : rarpack::binary_like(size, 2);
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  return out ? 0 : 1;
}
