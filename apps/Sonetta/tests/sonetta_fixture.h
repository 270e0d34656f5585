// A phone with Sonetta's default skin, tunes made for the test, and short ways to drive the
// player and read what it shows and plays.
#pragma once

#include <firmware/constants.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "family/family.h"
#include "files/files.h"
#include "phone_fixture.h"
#include "screen/screen.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"
#include "wav_files.h"

namespace sonettatest {

using Texts = std::vector<std::string>;

constexpr uint64_t kCounterTick = 221;  // one second of the player's counter
const std::string kParams = "0:\\ZBin\\Sonetta\\Sonetta.dat";

class SonettaTest : public phonetest::PhoneTest {
 protected:
  void SetUp() override {
    make_folder("0:\\ZBin\\Sonetta");
    std::filesystem::copy(std::string(BUILTIN_DRIVES) + "/0/ZBin/Sonetta/Skins", host_path("0:\\ZBin\\Sonetta\\Skins"),
                          std::filesystem::copy_options::recursive);
    make_folder("0:\\ZBin\\etc");
  }

  // A WAV file of `ms` milliseconds (8-bit mono at 1000 Hz).
  void put_tune(const std::string& path, int ms) {
    put_file(path, wavtest::wav_file(1, 1000, 8, std::string(size_t(ms), '\x80')));
  }
  void put_corpus(const std::string& path, const std::string& name) {
    std::filesystem::copy_file(std::string(CORPUS_WAV) + "/" + name, host_path(path));
  }
  // The parameters file as the player writes it.
  static std::string params(const std::vector<std::string>& paths, uint8_t rep = 0, uint8_t random = 0,
                            uint8_t volume = 0, uint8_t indicator = 0) {
    std::string out(1, char(paths.size()));
    for (const auto& p : paths) {
      size_t l = p.size() + 1;
      out += char(l & 0xFF);
      out += char(l >> 8);
      out += p + '\0';
    }
    return out + char(rep) + char(random) + char(volume) + char(indicator);
  }
  void playlist(const std::vector<std::string>& paths, uint8_t rep = 0, uint8_t random = 0, uint8_t volume = 3) {
    put_file(kParams, params(paths, rep, random, volume, volume));
  }

  void start(sim::Family family = sim::Family::sgold) {
    sim::PhoneOptions options;
    options.family = family;
    options.width = sim::family_screen(family).width;
    options.height = sim::family_screen(family).height;
    boot(options);
    ASSERT_TRUE(PhoneTest::start("Sonetta"));
  }

  // Keys by legend: L, R soft keys, C centre, U, D up and down, <, > left and right, X red.
  void keys(const std::string& legend) {
    for (char c : legend) controls().key(key_of(c));
  }
  static int key_of(char c) {
    switch (c) {
      case 'L': return LEFT_SOFT;
      case 'R': return RIGHT_SOFT;
      case 'C': return ENTER_BUTTON;
      case 'U': return UP_BUTTON;
      case 'D': return DOWN_BUTTON;
      case '<': return LEFT_BUTTON;
      case '>': return RIGHT_BUTTON;
      case 'X': return RED_BUTTON;
    }
    ADD_FAILURE() << "no key " << c;
    return 0;
  }
  void seconds(int n) { controls().wait(kCounterTick * uint64_t(n)); }

  Texts texts() { return phone().screen().visible_texts(); }
  bool shows(const std::string& text) {
    Texts t = texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // The counter "m:ss/m:ss" and the place "Play: n/m" of the player screen.
  std::string counter() {
    for (const auto& t : texts())
      if (!t.empty() && std::isdigit(uint8_t(t[0])) && t.find('/') != std::string::npos) return t;
    return "";
  }
  std::string place() {
    for (const auto& t : texts())
      if (t.rfind("Play: ", 0) == 0) return t;
    return "";
  }
  // The files started so far, in order (phone paths).
  Texts played() {
    Texts out;
    for (const auto& line : phone().log().with("SOUND")) {
      if (line.rfind("SOUND play ", 0) != 0) continue;
      size_t path = line.find(' ', 11) + 1;
      out.push_back(line.substr(path, line.rfind(' ') - path));
    }
    return out;
  }
  Texts sound_lines() { return phone().log().with("SOUND"); }
  std::string csm_name() {
    for (CSM_RAM* csm : phone().tasks().csms())
      if (phone().tasks().csm_name(csm).rfind("Sonetta", 0) == 0) return phone().tasks().csm_name(csm);
    return "";
  }
  // The idle screen to the front, as a task switcher brings it, and a message for all to draw.
  void idle_to_front() {
    auto* queue = phone().tasks().root()->csm_q;
    CSM_RAM* idle = phone().tasks().find_csm(phone().tasks().idle_csm_id());
    if (idle == queue->csm.last) return;
    (idle->prev ? idle->prev->next : reinterpret_cast<CSM_RAM*&>(queue->csm.first)) = idle->next;
    idle->next->prev = idle->prev;
    auto* last = static_cast<CSM_RAM*>(queue->csm.last);
    last->next = idle;
    idle->prev = last;
    idle->next = nullptr;
    queue->csm.last = idle;
    phone().tasks().post(MMI_CEPID, 0x7FF0, 0, nullptr, nullptr);
    phone().run_until_idle();
  }
};

}  // namespace sonettatest
