// Runs Unrollo on an archive in a simulated phone, as the runner does, with drives large enough
// for benchmark archives, and reports the heap Unrollo held: unrollo_run DRIVES "PHONE PATH".
// Unrollo allocates everything at its start and frees it only when it unloads, so what it holds
// when main returns is its peak.
#include <cstdio>
#include <string>

#include "files/files.h"
#include "phone.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: unrollo_run DRIVES \"PHONE PATH\"\n");
    return 2;
  }
  sim::PhoneOptions options;
  options.drives = argv[1];
  options.images = PHONE_HOST_DIR;
  sim::Phone phone(options);
  for (int drive : {0, 4}) phone.files().set_total_space(drive, 0xF0000000u);

  std::string error;
  sim::Image* image = phone.loader().load("Unrollo", sim::Phone::service_table(), error);
  if (!image) {
    std::fprintf(stderr, "unrollo_run: %s\n", error.c_str());
    return 1;
  }
  std::string own = image->own_path, path = argv[2];
  phone.guarded([&] { phone.call(image->main, own.c_str(), path.c_str()); });
  size_t held = 0, blocks = 0;
  for (const auto& [address, block] : phone.heap().owned_by(image->id)) held += block.size, ++blocks;
  phone.run_until_idle();

  std::printf("heap held by Unrollo: %zu bytes in %zu blocks\n", held, blocks);
  for (const auto& line : phone.log().lines())
    if (line.rfind("FAULT", 0) == 0 || line.rfind("LEAK", 0) == 0) std::printf("%s\n", line.c_str());
  return phone.faulted() || !phone.leaks().empty() ? 1 : 0;
}
