// Quickfan's tests: the menu folder on the phone's drive 0, the settings files as bcfg writes
// them, and the menu tree read back from the loader probe.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../menu_tree.h"
#include "family_fixture.h"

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

// Tests on one family use TEST_F (an SGOLD phone unless they boot another); tests on both use
// TEST_P, boot with boot_family() and are instantiated with PHONE_FAMILIES.
class QuickfanTest : public phonetest::FamilyTest {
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
  // The menu folder of the built-in drives (menus, entry points, theme).
  void default_menu();

  // Boots the phone if it is not running and starts Quickfan.
  void start(sim::PhoneOptions options = {});
  // The open key on the idle screen, and the tick after which the highlight is drawn.
  void open();
  bool menu_open();
  // The texts on the screen now.
  Rows texts();
  // What the highlight stands on: after the tick that draws it, a key that does nothing repaints
  // only the picture of the menu and the highlight, whose label is then the one text drawn.
  // With the cursor off: every label. With the menu closed: the idle screen's texts.
  Rows selected();

  // Key messages the idle screen's own handler got since the last call.
  Rows idle_keys();
  // A new phone on the same drives.
  void reboot(sim::PhoneOptions options = {});

  size_t log_mark_ = 0;
  size_t idle_mark_ = 0;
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
  // Quickfan's start-up step that installs the key hook; when it fails the probe unloads.
  int start_key_hook(int mode);

 private:
  void* function(const char* name) const;
  sim::Phone& phone_;
  sim::Image* image_ = nullptr;
  bool gone_ = false;
};

}  // namespace quickfan
