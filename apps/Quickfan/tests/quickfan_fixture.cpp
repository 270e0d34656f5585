/*
 * Backs the Quickfan tests by writing menu, settings and appearance files onto the simulated
 * drives, reading the phone's log from per-test marks, and turning the menu tree the probe leaves
 * in memory into text rows. LoaderProbe starts the QuickfanProbe program, finds its loaded image
 * and calls its exported functions by name inside guarded calls. describe_menu and describe_item
 * call each other for submenus, so a whole tree reads as nested brackets. A probe's tree has to be
 * read before the probe is destroyed, because the destructor frees it and unloads the program.
 */
#include "quickfan_fixture.h"

#include <firmware/constants.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "../settings.h"
#include "block.h"
#include "screen/screen.h"
#include "tasks/tasks.h"
#include "text/codepage.h"

// The defaults as the program carries them.
DEFINE_CONFIG(quickfan_config, QUICKFAN_CONFIG);
// settings() and coords() start each file from the bytes of these defaults and then change only
// the named values.
DEFINE_CONFIG(coords_config, COORDS_CONFIG);

namespace quickfan {

namespace {

// Copies the block's raw bytes, so the file on disk is an exact image of the compiled-in
// structure.
template <class Block>
std::string bytes_of(const Block& block) {
  return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

std::string hex8(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

// The index is the item's type; any value outside the eight names reads as "?" rather than
// indexing past the table.
const char* kind_name(int kind) {
  static const char* const names[] = {"LABEL", "SUBMENU", "ROOTMENU", "SHORTCUT", "FILE", "FOLDER", "CALL", "KEYSEND"};
  return kind >= 0 && kind < 8 ? names[kind] : "?";
}

// Zero means no image. A value below 0x10000 is a built-in picture number printed in hex without
// leading zeros (0x1A2 gives "#1A2"). Any larger value is taken as a pointer to a loaded picture
// header and shown as width x height, such as "12x14".
std::string image_text(int img) {
  if (!img) return "-";
  if (unsigned(img) < 0x10000) {
    char text[16];
    std::snprintf(text, sizeof text, "#%X", unsigned(img));
    return text;
  }
  auto* hdr = reinterpret_cast<const IMGHDR*>(intptr_t(img));
  return std::to_string(hdr->w) + "x" + std::to_string(hdr->h);
}

// Prints the address as eight hex digits, then one word for each of the CALL_ARGS slots. A number
// is printed padded, so 0x10 gives "#00000010". String arguments hold pointers in the argument
// slot and are converted back to UTF-8.
std::string call_text(const CALL_REC* call) {
  std::string out = "@" + hex8(call->addr);
  for (int i = 0; i < CALL_ARGS; ++i) {
    switch (call->types[i]) {
      case ARG_NONE:
        out += " -";
        break;
      case ARG_NUMBER:
        out += " #" + hex8(call->args[i]);
        break;
      case ARG_STRING:
        out += " s:" + sim::utf8_from_cp1251(reinterpret_cast<const char*>(uintptr_t(call->args[i])));
        break;
      case ARG_WSTRING:
        out += " W:" + wide_text(reinterpret_cast<const WSHDR*>(uintptr_t(call->args[i])));
        break;
      default:
        out += " ?";
    }
  }
  return out;
}

}  // namespace

std::string wide_text(const WSHDR* ws) {
  if (!ws) return "(null)";
  // wsbody[0] holds the character count and the UTF-16 characters follow it, so a string of 5
  // characters reads wsbody[1] to wsbody[5].
  std::u16string text(reinterpret_cast<const char16_t*>(ws->wsbody + 1), ws->wsbody[0]);
  return sim::utf8_from_utf16(text);
}

std::string describe_item(const MENU_ITEM& item) {
  std::string out = std::string(kind_name(item.type)) + " " + wide_text(item.label) + " " + image_text(item.image);
  switch (item.type) {
    case ITEM_FILE:
      out += " " + wide_text(static_cast<const WSHDR*>(item.data));
      // The parameter is optional; a FILE item without one prints only its path.
      if (item.data2) out += " + " + sim::utf8_from_cp1251(item.data2);
      break;
    case ITEM_SHORTCUT:
    case ITEM_KEYSEND:
    case ITEM_FOLDER:
      out += " " + sim::utf8_from_cp1251(static_cast<const char*>(item.data));
      break;
    case ITEM_SUBMENU: {
      const auto* child = static_cast<const MENU*>(item.data);
      out += " [";
      Rows rows = describe_menu(child);
      // The child's rows are joined with "; " inside the brackets, so nesting shows as brackets
      // within brackets.
      for (size_t i = 0; i < rows.size(); ++i) out += (i ? "; " : "") + rows[i];
      out += "]";
      break;
    }
    case ITEM_CALL:
      out += " " + call_text(static_cast<const CALL_REC*>(item.data));
      break;
  }
  return out;
}

Rows describe_menu(const MENU* menu) {
  Rows rows;
  // A null menu gives no rows rather than a crash.
  if (!menu) return rows;
  for (int i = 0; i < menu->count; ++i) rows.push_back(describe_item(menu->items[i]));
  return rows;
}

// Creates the etc folders on drives 0 and 4, where settings files are written.
QuickfanTest::QuickfanTest() {
  make_folder("0:\\ZBin\\etc");
  make_folder("4:\\ZBin\\etc");
}

void QuickfanTest::menu_files(const Files& files) {
  // Each name is relative to the menu folder, so "mnu\\main.mnu" lands at
  // 0:\ZBin\Quickfan\mnu\main.mnu.
  for (const auto& [name, bytes] : files) put_file(std::string(kMenuFolder) + name, bytes);
}

// remove_all on a folder that does not exist removes nothing and is not an error, so this can run
// before any files are written.
void QuickfanTest::remove_menu_folder() { std::filesystem::remove_all(host_path(kMenuFolder)); }

void QuickfanTest::settings(const Settings& values) {
  // The whole file is rewritten from the defaults on every call, so values set by an earlier call
  // are lost.
  put_file(kSettingsFile, bytes_of(quickfan_config));
  for (const auto& [name, value] : values) {
    std::string error;
    // A failed ASSERT only returns from this helper; the test goes on with whatever the file then
    // holds.
    ASSERT_TRUE(bcfg::set_in_file(host_path(kSettingsFile), name, value, error)) << error;
  }
}

void QuickfanTest::coords(const Settings& values) {
  std::string path = std::string(kMenuFolder) + "data\\coords.bcfg";
  put_file(path, bytes_of(coords_config));
  for (const auto& [name, value] : values) {
    std::string error;
    ASSERT_TRUE(bcfg::set_in_file(host_path(path), name, value, error)) << error;
  }
}

void QuickfanTest::reboot(sim::PhoneOptions options) {
  // The old phone is dropped before the marks are zeroed, because the new phone starts a new log
  // that is read from its first line.
  phone_.reset();
  log_mark_ = idle_mark_ = 0;
  boot(options);
}

Rows QuickfanTest::idle_keys() {
  Rows out;
  const auto& lines = phone().log().lines();
  // The mark moves past every line, matching or not, so each line is returned by only one call.
  // rfind with position 0 is a prefix test.
  for (; idle_mark_ < lines.size(); ++idle_mark_)
    if (lines[idle_mark_].rfind("KEY idle", 0) == 0) out.push_back(lines[idle_mark_]);
  return out;
}

Rows QuickfanTest::messages() {
  Rows out;
  const auto& lines = phone().log().lines();
  for (; log_mark_ < lines.size(); ++log_mark_)
    if (lines[log_mark_].rfind("MSG ", 0) == 0) out.push_back(lines[log_mark_]);
  return out;
}

void QuickfanTest::default_menu() {
  // Copies the built-in drive's folder over the menu folder and overwrites files of the same name,
  // so the test gets the shipped menus and theme.
  std::filesystem::copy(std::string(BUILTIN_DRIVES) + "/0/ZBin/Quickfan", host_path(kMenuFolder),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void QuickfanTest::start(sim::PhoneOptions options) {
  if (!phone_) boot(options);
  ASSERT_TRUE(PhoneTest::start("Quickfan"));
}

void QuickfanTest::open() {
  controls().key(RED_BUTTON);
  controls().wait(1);
}

bool QuickfanTest::menu_open() {
  // The menu counts as open while a task named "Quickfan 7" is running.
  for (CSM_RAM* csm : phone().tasks().csms())
    if (phone().tasks().csm_name(csm) == "Quickfan 7") return true;
  return false;
}

Rows QuickfanTest::texts() { return phone().screen().visible_texts(); }

Rows QuickfanTest::selected() {
  controls().wait(1);
  // The '0' key is sent only while the menu is open; with the menu closed, the idle screen's texts
  // are returned as they are.
  if (menu_open()) controls().key('0');
  return texts();
}

LoaderProbe::LoaderProbe(sim::Controls& controls) : phone_(controls.phone()) {
  if (!controls.start("QuickfanProbe")) throw std::runtime_error("QuickfanProbe does not start");
  // Only images that are still loaded count; if several match, the last one listed wins.
  for (const auto& image : phone_.loader().images())
    if (image->name == "QuickfanProbe" && !image->released) image_ = image.get();
  if (!image_) throw std::runtime_error("QuickfanProbe is not loaded");
}

// Frees the tree and unloads, so that whatever the loader left behind shows as a leak.
LoaderProbe::~LoaderProbe() {
  // gone_ is set once start_key_hook has failed and the probe has unloaded itself, so there is
  // nothing left to free or unload.
  if (gone_) return;
  free();
  phone_.guarded([&] { phone_.call(reinterpret_cast<void (*)()>(function("probe_unload"))); });
  phone_.run_until_idle();
}

void* LoaderProbe::function(const char* name) const {
  void* f = phone_.loader().symbol(*image_, name);
  if (!f) throw std::runtime_error(std::string("QuickfanProbe has no ") + name);
  return f;
}

int LoaderProbe::load() {
  // -2 is returned if the guarded call never assigns a result.
  int result = -2;
  phone_.guarded([&] { result = phone_.call(reinterpret_cast<int (*)()>(function("probe_load"))); });
  phone_.run_until_idle();
  return result;
}

const MENU* LoaderProbe::root() {
  const MENU* menu = nullptr;
  phone_.guarded([&] { menu = phone_.call(reinterpret_cast<const MENU* (*)()>(function("probe_root"))); });
  return menu;
}

std::vector<int> LoaderProbe::theme() {
  // Seven slots, one for each handle that probe_theme writes.
  std::vector<int> handles(7);
  phone_.guarded([&] { phone_.call(reinterpret_cast<void (*)(int*)>(function("probe_theme")), handles.data()); });
  return handles;
}

unsigned LoaderProbe::hex(const std::string& text) {
  unsigned value = 0;
  phone_.guarded([&] { value = phone_.call(reinterpret_cast<unsigned (*)(const char*)>(function("probe_hex")), text.c_str()); });
  return value;
}

int LoaderProbe::start_key_hook(int mode) {
  int installed = 0;
  phone_.guarded([&] { installed = phone_.call(reinterpret_cast<int (*)(int)>(function("probe_start_key_hook")), mode); });
  phone_.run_until_idle();
  // A zero result means the probe unloaded itself, so the destructor skips freeing and unloading.
  gone_ = !installed;
  return installed;
}

void LoaderProbe::free() {
  phone_.guarded([&] { phone_.call(reinterpret_cast<void (*)()>(function("probe_free"))); });
}

}  // namespace quickfan
