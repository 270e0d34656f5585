// make_blib FILE: writes the service file Probex compares with the phone's service table, the
// table's 4096 words as the simulated phone keeps them in its flash, little-endian.
#include <cstdint>
#include <cstdio>

#include "flash/flash.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_blib FILE\n");
    return 2;
  }
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  for (unsigned n = 0; n < sim::flash::kServiceTableWords; ++n) {
    uint32_t word = sim::flash::service_table_word(n);
    const unsigned char bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    std::fwrite(bytes, 1, 4, out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
