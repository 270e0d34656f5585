// What the ARM tool chain's binutils say about a phone image, parsed into plain facts.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace images {

// Runs a shell command; its standard output, or a failed test when it exits non-zero.
std::string run_tool(const std::string& command);

struct LoadSegment {
  uint32_t offset, vaddr, filesz, memsz;
  std::string flags;  // as readelf prints them, e.g. "R E"
};

struct ElfFacts {
  std::map<std::string, std::string> header;  // readelf -h: "Class" -> "ELF32", ...
  std::vector<std::string> segment_types;      // program header types in order
  std::vector<LoadSegment> loads;
  std::set<std::string> relocation_types;
  std::vector<std::string> undefined_symbols;  // of .symtab and .dynsym, the null entries aside
  std::map<std::string, uint32_t> functions;   // name -> address
  std::map<std::string, uint32_t> section_sizes;
};
ElfFacts read_elf(const std::string& path);

struct SvcCall {
  uint32_t address;
  uint32_t number;
};

struct CodeFacts {
  std::vector<SvcCall> svc_calls;    // every software interrupt in the code
  std::set<uint32_t> branch_targets;  // targets of every direct branch (b, bl, blx, conditional)
};
CodeFacts disassemble(const std::string& path);

}  // namespace images
