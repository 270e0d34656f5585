/*
 * Runs readelf and objdump through a shell pipe and turns their text into ElfFacts and CodeFacts.
 * read_elf calls five readers in turn, each running readelf with one option plus -W so an entry
 * stays on one line. Each reader keeps only the lines its regex matches. disassemble reads objdump
 * -d the same way, gathering software interrupt numbers and direct branch targets. A tool that
 * cannot start or exits non-zero adds a non-fatal failure, and parsing goes on over whatever
 * output came back.
 */
#include "binutils.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <sstream>

namespace images {

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Base-16 stoul takes an optional 0x, so readelf's "00000cc8" and objdump's "0x000001c5" both
// parse.
uint32_t hex(const std::string& text) { return uint32_t(std::stoul(text, nullptr, 16)); }

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

void read_header(const std::string& path, ElfFacts& facts) {
  // The lazy value group with its trailing \s* drops trailing blanks: "  Class:   ELF32" gives
  // header["Class"] = "ELF32".
  static const std::regex field(R"(^\s+([^:]+):\s+(.*?)\s*$)");
  for (const std::string& line : lines_of(run_tool(READELF " -h -W " + path))) {
    std::smatch m;
    if (std::regex_match(line, m, field)) facts.header[m[1]] = m[2];
  }
}

// "  LOAD  0x000000 0x00000000 0x00000000 0x03210 0x03210 R E 0x4"
void read_segments(const std::string& path, ElfFacts& facts) {
  bool in_table = false;
  for (const std::string& line : lines_of(run_tool(READELF " -l -W " + path))) {
    std::vector<std::string> w = words_of(line);
    if (!in_table) {
      // Rows begin only after the heading line "Type Offset ..."; lines before it are skipped.
      in_table = !w.empty() && w[0] == "Type" && line.find("Offset") != std::string::npos;
      continue;
    }
    // A blank line ends the table, since the section mapping follows it.
    if (w.empty() || w[0][0] == '[') {  // "[Requesting program interpreter: ...]" belongs to INTERP
      if (w.empty()) break;
      continue;
    }
    facts.segment_types.push_back(w[0]);
    // Words are type, offset, vaddr, paddr, filesz, memsz, flags, align. paddr is dropped, and the
    // words from w[6] up to the alignment are joined as flags, so the example gives offset 0,
    // filesz 0x3210, flags "R E".
    if (w[0] == "LOAD" && w.size() >= 8) {
      LoadSegment seg{hex(w[1]), hex(w[2]), hex(w[4]), hex(w[5]), ""};
      for (size_t i = 6; i + 1 < w.size(); ++i) seg.flags += (seg.flags.empty() ? "" : " ") + w[i];
      facts.loads.push_back(seg);
    }
  }
}

void read_relocations(const std::string& path, ElfFacts& facts) {
  static const std::regex type(R"(\bR_ARM_\w+)");
  std::string text = run_tool(READELF " -r -W " + path);
  for (std::sregex_iterator it(text.begin(), text.end(), type), end; it != end; ++it) facts.relocation_types.insert(it->str());
}

// "   245: 00000cc8   116 FUNC    GLOBAL DEFAULT    5 main"
void read_symbols(const std::string& path, ElfFacts& facts) {
  // Groups are index, value, type, Ndx and name; index 0 is the null entry. A repeated FUNC name
  // keeps the later address.
  static const std::regex symbol(R"(^\s*(\d+):\s+([0-9a-f]+)\s+\S+\s+(\S+)\s+\S+\s+\S+\s+(\S+)\s*(.*)$)");
  for (const std::string& line : lines_of(run_tool(READELF " -s -W " + path))) {
    std::smatch m;
    if (!std::regex_match(line, m, symbol)) continue;
    if (m[4] == "UND" && m[1] != "0") facts.undefined_symbols.push_back(m[5]);
    if (m[3] == "FUNC") facts.functions[m[5]] = hex(m[2]);
  }
}

// "  [ 5] .text             PROGBITS        00000cc8 000cc8 00128c 00  AX  0   0  4"
void read_sections(const std::string& path, ElfFacts& facts) {
  // The size is the third hex field after the type, so the example gives section_sizes[".text"] =
  // 0x128c.
  static const std::regex section(R"(^\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+)\s.*$)");
  for (const std::string& line : lines_of(run_tool(READELF " -S -W " + path))) {
    std::smatch m;
    if (std::regex_match(line, m, section)) facts.section_sizes[m[1]] = hex(m[2]);
  }
}

}  // namespace

std::string run_tool(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  int status = pclose(pipe);
  // The output read so far is returned even after a failed exit.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ADD_FAILURE() << command << " failed";
  return out;
}

ElfFacts read_elf(const std::string& path) {
  ElfFacts facts;
  read_header(path, facts);
  read_segments(path, facts);
  read_relocations(path, facts);
  read_symbols(path, facts);
  read_sections(path, facts);
  return facts;
}

// "     cd4:	ef0001c5 	svc	0x000001c5" and "     d00:	eb0000f3 	bl	10d4 <AllocWS>"
CodeFacts disassemble(const std::string& path) {
  // Only lines holding one eight-digit word match; labels and headings are skipped.
  static const std::regex insn(R"(^\s*([0-9a-f]+):\s+[0-9a-f]{8}\s+([a-z0-9.]+)\s*(.*)$)");
  // "bx" fails this match, so register branches add no target.
  static const std::regex branch(R"(^(b|bl|blx)(eq|ne|cs|hs|cc|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?$)");
  static const std::regex target(R"(^([0-9a-f]+) <)");
  CodeFacts facts;
  for (const std::string& line : lines_of(run_tool(OBJDUMP " -d -w " + path))) {
    std::smatch m;
    if (!std::regex_match(line, m, insn)) continue;
    std::string mnemonic = m[2], operands = m[3];
    std::smatch t;
    // "svc 0x000001c5" at cd4 gives {0xcd4, 0x1c5}.
    if (mnemonic == "svc" || mnemonic == "swi")
      facts.svc_calls.push_back({hex(m[1]), hex(operands)});
    else if (std::regex_match(mnemonic, branch) && std::regex_search(operands, t, target))
      facts.branch_targets.insert(hex(t[1]));
  }
  return facts;
}

}  // namespace images
