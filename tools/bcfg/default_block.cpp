// Writes a program's compiled settings block to a file: what the program itself writes as its
// settings file when it finds none. Built once per program (add_default_block).
#include <cstdio>

#include SETTINGS_HEADER

#define DEFINE_BLOCK(block, list) DEFINE_CONFIG(block, list)
DEFINE_BLOCK(BLOCK, LIST);

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(&BLOCK, sizeof BLOCK, 1, f) != 1 || std::fclose(f) != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
