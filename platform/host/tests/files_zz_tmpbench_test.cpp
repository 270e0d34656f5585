/*
 * Times 1000 writes of 4096 bytes that grow one file in drive 0 while 300 files sit in 0:\\d, and
 * prints the milliseconds without asserting anything.
 */
#include <chrono>
#include <cstdio>
#include <firmware/constants.h>
#include "files_fixture.h"
namespace {
class FilesTmpBench : public filestest::FilesTest {};
TEST_F(FilesTmpBench, Writes) {
  for (int i = 0; i < 300; ++i) put_file("0:\\d\\f" + std::to_string(i), "x");
  auto t0 = std::chrono::steady_clock::now();
  int fd = open("0:\\out.bin", 0x8302);
  std::string chunk(4096, 'c');
  for (int i = 0; i < 1000; ++i) write(fd, chunk);
  close(fd);
  auto t1 = std::chrono::steady_clock::now();
  std::printf("1000 growing writes with 300 files: %lld ms\n", (long long)std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count());
}
}
