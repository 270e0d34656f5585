/*
 * Decides what a path handed to ExecuteFile starts. It tries, in order, the association loader's
 * path, then a program the loader recognizes by its path, then the program listed for the file's
 * extension, and logs each outcome.
 */
#include "loader/execute.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "files/files.h"
#include "loader/associations.h"
#include "phone.h"
#include "text/codepage.h"

namespace sim {

namespace {

bool same_path(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (cp1251_lower(uint8_t(a[i])) != cp1251_lower(uint8_t(b[i]))) return false;
  return true;
}

// The program an ".elf" on the drives stands for; nothing for a missing file or image.
std::optional<std::string> program_file(Phone& phone, const std::string& path) {
  // A path with no host file stands for nothing.
  if (!phone.files().host_path(path)) return std::nullopt;
  return phone.loader().program_for(path);
}

int started(Phone& phone, const std::string& path, const std::string& name, const std::string& own,
            const std::optional<std::string>& file) {
  phone.log().line("EXEC " + utf8_from_cp1251(path) + " -> " + name);
  std::string error;
  if (phone.start(name, own, file, &error)) return 1;
  phone.log().line("EXEC " + name + " cannot start: " + error);
  return 0;
}

int nothing(Phone& phone, const std::string& path) {
  phone.log().line("EXEC " + utf8_from_cp1251(path) + " -> none");
  return 0;
}

}  // namespace

// A missing file opens nothing, so the text is empty and the list ends up empty, with no log line.
void read_associations(Phone& phone) {
  Associations& list = phone.loader().associations();
  auto host = phone.files().host_path(Associations::kFile);
  std::ifstream in(host ? *host : std::string(), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!list.read(text)) phone.log().line("EXEC cannot read all of " + std::string(Associations::kFile));
}

int execute_file(Phone& phone, const std::string& path, const char* parameter) {
  std::optional<std::string> argument;
  if (parameter) argument = parameter;
  // This path is checked before the drives, so it works even when no such file exists.
  if (same_path(path, Associations::kLoader)) {
    phone.log().line("EXEC " + utf8_from_cp1251(path) + " -> associations");
    read_associations(phone);
    return 1;
  }
  if (!phone.files().host_path(path)) return nothing(phone, path);
  if (auto name = phone.loader().program_for(path)) return started(phone, path, *name, path, argument);
  // The extension is what follows the last dot after the last backslash, so 0:\a.b\file has none.
  size_t slash = path.rfind('\\'), dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nothing(phone, path);
  std::optional<std::string> run = phone.loader().associations().program_for(path.substr(dot + 1));
  if (!run) return nothing(phone, path);
  // The RUN= path must itself be a program file on the drives.
  std::optional<std::string> name = program_file(phone, *run);
  if (!name) return nothing(phone, path);
  // Here the caller's parameter is dropped, and the opened file's path becomes the file argument.
  return started(phone, path, *name, *run, path);
}

}  // namespace sim
