// Quickfan's tests: the menu folder on the phone's drive 0, the settings files as bcfg writes
// them, and the menu tree read back from the loader probe.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../menu_tree.h"
#include "phone_fixture.h"

namespace quickfan {

using Files = std::map<std::string, std::string>;  // name in the menu folder -> bytes
using Settings = std::vector<std::pair<std::string, std::string>>;
using Rows = std::vector<std::string>;

inline const char kMenuFolder[] = "0:\\ZBin\\Quickfan\\";
inline const char kSettingsFile[] = "4:\\ZBin\\etc\\Quickfan7.bcfg";

// One line per item: kind, label, image, data (see describe_item).
Rows describe_menu(const MENU* menu);
// "FILE 1.Files - 0:\ZBin\Lookwise.elf": the kind, the label (UTF-8), the image ("-" none, "#1A2"
// a built-in picture, "12x14" a loaded one) and what the item carries: a text, a path and
// "+ parameter", a submenu's items in brackets, a call's "@address" and arguments ("#10" number,
// "W:text" wide, "s:text" 8-bit, "-" absent).
std::string describe_item(const MENU_ITEM& item);
std::string wide_text(const WSHDR* ws);

class QuickfanTest : public phonetest::PhoneTest {
 protected:
  QuickfanTest();
  // Files of the menu folder: "mnu\main.mnu", "entrypoints.txt", "data\images\x.gpf"...
  void menu_files(const Files& files);
  void remove_menu_folder();
  // The settings file on disk 4: the defaults with these values changed.
  void settings(const Settings& values);
  // The appearance settings in the menu folder.
  void coords(const Settings& values);
  // Lines the programs showed with ShowMSG since the last call.
  Rows messages();

  size_t log_mark_ = 0;
};

// The loader alone, in the QuickfanProbe program.
class LoaderProbe {
 public:
  explicit LoaderProbe(sim::Controls& controls);
  ~LoaderProbe();
  int load();
  const MENU* root();
  std::vector<int> theme();
  unsigned hex(const std::string& text);
  void free();

 private:
  void* function(const char* name) const;
  sim::Phone& phone_;
  sim::Image* image_ = nullptr;
};

}  // namespace quickfan
