// How fast the programs' work is on a phone: each piece of work runs on the phone images in the
// simulated phone, which counts the ARM instructions it takes. An ARM926 at 104 MHz runs at
// most one instruction a cycle, so instructions / 104 MHz is the least time it takes there
// (memory waits and the firmware's services come on top: their calls are counted too).
//
// phone_speed DRIVES: the built-in drives (copied; nothing is written to them).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "archive.h"
#include "arm/arm_runtime.h"
#include "files/files.h"
#include "phone.h"
#include "sample.h"
#include "script.h"

namespace fs = std::filesystem;

namespace {

const double kPhoneHz = 104e6;
const size_t kUnpacked = 1u << 20;

struct Work {
  std::string name;
  std::string setup;     // runner commands before the measured part
  std::string measured;  // runner commands measured
};

bool play(sim::Phone& phone, const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  bool ok = runner::play(phone, in, out, err);
  if (!ok) std::fprintf(stderr, "phone_speed: %s", err.str().c_str());
  return ok;
}

void write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// One archive per method, each holding 1 MB.
std::vector<Work> unpacking(const fs::path& drives) {
  struct Method {
    const char* name;
    std::function<void(rarpack::ArchiveOptions&, rarpack::Entry&)> set;
  };
  const Method methods[] = {
      {"stored", [](rarpack::ArchiveOptions&, rarpack::Entry& e) { e.store = true; }},
      {"RAR 1.5", [](rarpack::ArchiveOptions& o, rarpack::Entry&) { o.rar15 = true; }},
      {"RAR 2.0", [](rarpack::ArchiveOptions& o, rarpack::Entry&) { o.rar20 = true; }},
      {"RAR 2.0 multimedia, 2 channels",
       [](rarpack::ArchiveOptions& o, rarpack::Entry& e) {
         o.rar20 = true;
         o.encoder20.channels = 2;
         e.data = rarpack::wave_like(2, kUnpacked / 2, 7);
       }},
      {"RAR 2.9", [](rarpack::ArchiveOptions&, rarpack::Entry&) {}},
  };
  std::vector<Work> works;
  int n = 0;
  for (const Method& m : methods) {
    rarpack::ArchiveOptions options;
    rarpack::Entry entry{"sample.txt", rarpack::text_like(kUnpacked, 1)};
    m.set(options, entry);
    std::string name = "m" + std::to_string(n++) + ".rar";
    write(drives / "4" / "Bench" / name, rarpack::make_archive({entry}, options));
    works.push_back({std::string("Unrollo: unpacking 1 MB, ") + m.name, "", "start Unrollo \"4:\\Bench\\" + name + "\"\n"});
  }
  return works;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: phone_speed DRIVES\n");
    return 2;
  }
  fs::path work_dir = fs::temp_directory_path() / ("phone-speed-" + std::to_string(getpid()));
  fs::path drives = work_dir / "drives";
  fs::create_directories(work_dir);
  fs::copy(argv[1], drives, fs::copy_options::recursive);

  std::vector<Work> works = unpacking(drives);
  works.push_back({"dictionary: a word looked up and shown", "start dictionary\ntype \"caj\"\n", "key 26\n"});
  works.push_back({"Quickfan: the menu opened and drawn whole", "start Quickfan\n", "key 12\nwait 1\n"});
  works.push_back({"Fractalo: the picture computed and drawn", "", "start Fractalo\n"});

  std::printf("| work | ARM instructions | ARM926 at 104 MHz, at least | service calls | emulated here |\n"
              "|---|---:|---:|---:|---:|\n");
  int status = 0;
  for (const Work& w : works) {
    sim::PhoneOptions options;
    options.build = sim::Build::arm;
    options.images = PHONE_ARM_DIR;
    options.drives = drives.string();
    sim::Phone phone(options);
    for (int drive : {0, 4}) phone.files().set_total_space(drive, 256u << 20);
    if (!play(phone, w.setup)) status = 1;
    uint64_t before = phone.arm().instructions(), services_before = phone.arm().services();
    auto start = std::chrono::steady_clock::now();
    if (!play(phone, w.measured)) status = 1;
    double here = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    uint64_t count = phone.arm().instructions() - before, services = phone.arm().services() - services_before;
    std::printf("| %s | %llu | %.1f ms | %llu | %.0f ms |\n", w.name.c_str(), (unsigned long long)count,
                count / kPhoneHz * 1e3, (unsigned long long)services, here * 1e3);
    for (const std::string& line : phone.faults()) std::fprintf(stderr, "phone_speed: %s\n", line.c_str()), status = 1;
  }
  fs::remove_all(work_dir);
  return status;
}
