// dictgen INDEX DATA OUTPUT: turns a dictd dictionary into the dictionary program's word list, a
// 7z archive (made with 7zz, LZMA) of five parts split by a word's first byte. Each part holds
// zero-terminated 8-bit strings, a word and its translation in turn, sorted by word; words that
// fold to the same text share one entry with their translations joined by "; ".
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "dictd.h"
#include "fold.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const int kParts = 5;

// The part of a word by its first byte, as the program picks it.
int part_of(unsigned char first) {
  if (first < 'd') return 0;
  if (first <= 'f') return 1;
  if (first <= 'o') return 2;
  if (first <= 'r') return 3;
  return 4;
}

std::map<std::string, std::string> folded_entries(const std::vector<dictgen::Entry>& entries) {
  std::map<std::string, std::string> words;
  for (const auto& e : entries) {
    std::string word = dictgen::fold_to_cp1251(e.headword);
    std::string translation = dictgen::fold_to_cp1251(e.translation);
    if (word.empty() || translation.empty()) continue;
    std::string& joined = words[word];
    if (joined == translation || joined.find("; " + translation) != std::string::npos ||
        joined.rfind(translation + "; ", 0) == 0)
      continue;
    joined += (joined.empty() ? "" : "; ") + translation;
  }
  return words;
}

void run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot run " + args[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
}

void make_word_list(const std::string& index, const std::string& data, const std::string& output) {
  std::string parts[kParts];
  int counts[kParts] = {};
  for (const auto& [word, translation] : folded_entries(dictgen::read_dictd(index, data))) {
    int part = part_of(static_cast<unsigned char>(word[0]));
    parts[part] += word + '\0' + translation + '\0';
    ++counts[part];
  }

  fs::path work = fs::temp_directory_path() / ("dictgen-" + std::to_string(getpid()));
  fs::create_directories(work);
  // The parts are the archive's streams 0 to 4 in this order; an empty one would have no stream.
  std::vector<std::string> command = {"7zz", "a", "-t7z", "-m0=LZMA", "-ms=off", "-mhc=on", "-mtm=off", "-mtc=off",
                                      "-mta=off", "-bso0", "-bsp0", fs::absolute(output).string()};
  for (int i = 0; i < kParts; ++i) {
    if (!counts[i]) throw std::runtime_error("part " + std::to_string(i) + " would be empty");
    fs::path file = work / std::to_string(i);
    std::ofstream(file, std::ios::binary) << parts[i];
    command.push_back(file.string());
    std::printf("part %d: %d words, %zu bytes\n", i, counts[i], parts[i].size());
  }
  fs::remove(output);
  run(command);
  fs::remove_all(work);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: dictgen INDEX DATA OUTPUT.dic\n");
    return 2;
  }
  try {
    make_word_list(argv[1], argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dictgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
