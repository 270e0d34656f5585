// rarpack: writes RAR archives (RAR 2.9, 2.0 or 1.5 packed, or stored entries) for tests and benchmarks.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "archive.h"

namespace {

// Prints to stderr only; each caller returns exit status 2 right after.
void usage() {
  std::cerr << "usage: rarpack [options] ARCHIVE FILE...\n"
               "  --solid             one solid stream over all files\n"
               "  --store             copy the files instead of packing them\n"
               "  --unix              Unix host and attributes (default: Windows)\n"
               "  --window BYTES      dictionary, 65536 to 4194304 (default 4194304)\n"
               "  --block TOKENS      tokens per code table set (default 32768)\n"
               "  --delta MODE        table lengths as differences: auto, always, never\n"
               "  --chain N           match candidates tried per position (default 32)\n"
               "  --new-tables        every solid entry starts with a new table set\n"
               "  --rar20             the RAR 2.0 method (LZ blocks; not with --solid)\n"
               "  --channels N        with --rar20: multimedia blocks of N channels, 1 to 4\n"
               "  --rar15             the RAR 1.5 method (not with --solid)\n"
               "  --stats             print what the RAR 2.9 streams hold\n"
               "Each FILE is stored under its path as given, with '/' turned into '\\'.\n";
}

// Reads the whole file as raw bytes; it fails only when the file cannot be opened.
bool read_file(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Prints the RAR 2.9 encoder counters on three lines to stdout. Only main calls it, and only after
// the archive was written.
void print_stats(const rarpack::EncoderStats& s) {
  std::printf("literals %llu, last %llu, repeats %llu/%llu/%llu/%llu, short %llu, long %llu, beyond 1 MB %llu\n",
              (unsigned long long)s.literals, (unsigned long long)s.last_matches,
              (unsigned long long)s.repeats[0], (unsigned long long)s.repeats[1], (unsigned long long)s.repeats[2],
              (unsigned long long)s.repeats[3], (unsigned long long)s.short_matches,
              (unsigned long long)s.long_matches, (unsigned long long)s.far_slots);
  std::printf("low bits coded %llu, repeat codes %llu, implied %llu; table sets %llu (delta %llu, in-entry %llu), "
              "kept by solid entries %llu\n",
              (unsigned long long)s.low_coded, (unsigned long long)s.low_repeat_codes,
              (unsigned long long)s.low_implied, (unsigned long long)s.table_sets,
              (unsigned long long)s.delta_table_sets, (unsigned long long)s.new_table_blocks,
              (unsigned long long)s.kept_table_entries);
  std::printf("across the 4 MB window's end: destination %llu, source %llu, both %llu\n",
              (unsigned long long)s.ring_crossings[int(rarpack::Crossing::Destination)],
              (unsigned long long)s.ring_crossings[int(rarpack::Crossing::Source)],
              (unsigned long long)s.ring_crossings[int(rarpack::Crossing::Both)]);
}

}  // namespace

int main(int argc, char** argv) {
  rarpack::ArchiveOptions options;
  bool store = false, stats = false;
  int i = 1;
  // Options run up to the first argument that does not start with "--". That argument names the
  // archive, and the ones after it are the files.
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    std::string opt = argv[i];
    // Takes the next argument as this option's value; when there is none, it prints usage and
    // exits with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (opt == "--solid") {
      options.solid = true;
    } else if (opt == "--store") {
      store = true;
    } else if (opt == "--unix") {
      options.host_os = rarpack::kHostUnix;
    } else if (opt == "--window") {
      // strtoul with base 0 takes decimal, 0x-prefixed hex or 0-prefixed octal, so "0x100000"
      // gives 1048576.
      options.encoder.window = uint32_t(std::strtoul(value().c_str(), nullptr, 0));
    } else if (opt == "--block") {
      options.encoder.block_tokens = std::strtoul(value().c_str(), nullptr, 0);
    } else if (opt == "--chain") {
      options.encoder.chain = unsigned(std::strtoul(value().c_str(), nullptr, 0));
    } else if (opt == "--delta") {
      std::string v = value();
      if (v == "auto") options.encoder.delta = rarpack::TableDelta::Auto;
      else if (v == "always") options.encoder.delta = rarpack::TableDelta::Always;
      else if (v == "never") options.encoder.delta = rarpack::TableDelta::Never;
      else return usage(), 2;
    } else if (opt == "--new-tables") {
      options.encoder.keep_tables = false;
    } else if (opt == "--rar20") {
      options.rar20 = true;
    } else if (opt == "--rar15") {
      options.rar15 = true;
    } else if (opt == "--channels") {
      options.encoder20.channels = unsigned(std::strtoul(value().c_str(), nullptr, 0));
      // 0 means LZ blocks in Encoder20Options, so --channels accepts only the multimedia counts 1
      // to 4.
      if (options.encoder20.channels < 1 || options.encoder20.channels > 4) return usage(), 2;
    } else if (opt == "--stats") {
      stats = true;
    } else {
      return usage(), 2;
    }
  }
  // Needs an archive name and at least one file. The RAR 2.0 and 1.5 methods pack each entry on
  // its own and are refused with --solid.
  if (argc - i < 2 || ((options.rar20 || options.rar15) && options.solid)) return usage(), 2;
  // The RAR 2.0 method shares the match settings; its window stops at 1 MB.
  options.encoder20.window = std::min(options.encoder.window, options.encoder20.window);
  // --chain and --block are copied over after parsing, so they apply to the RAR 2.0 encoder
  // whatever order the options came in.
  options.encoder20.chain = options.encoder.chain;
  options.encoder20.block_symbols = options.encoder.block_tokens;
  std::string archive = argv[i++];
  std::vector<rarpack::Entry> entries;
  for (; i < argc; ++i) {
    rarpack::Entry e;
    e.name = argv[i];
    // Only the stored name changes; the file is still read from the path as given.
    for (char& c : e.name)
      if (c == '/') c = '\\';
    // --store applies to every entry alike.
    e.store = store;
    // One unreadable file stops the run with status 1 before any archive is written.
    if (!read_file(argv[i], e.data)) {
      std::cerr << "rarpack: cannot read " << argv[i] << "\n";
      return 1;
    }
    entries.push_back(std::move(e));
  }
  try {
    rarpack::EncoderStats s;
    // The whole archive is built in memory before the output file is opened, so a failure here
    // leaves no output file behind.
    std::vector<uint8_t> bytes = rarpack::make_archive(entries, options, &s);
    std::ofstream out(archive, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Checked after the write, so a failure to open the file and a failed write both end up here.
    if (!out) {
      std::cerr << "rarpack: cannot write " << archive << "\n";
      return 1;
    }
    if (stats) print_stats(s);
  } catch (const std::exception& e) {
    std::cerr << "rarpack: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
