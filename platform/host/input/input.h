// Keys: press (403), release (404) and long press (405, repeated while the key is held), all
// posted to the interface task; and the keyboard hook chain that sees every key message first.
// Key 99 is the exception the firmware makes: it sends no key messages but message 439, with
// parameter 1 once it has been held for the long-press time and 2 when it is released.
//
// Hook chain convention: hooks run front to back, each called as hook(key code, message id).
// KEYHOOK_NEXT (0) passes the key on; KEYHOOK_NEXT_NOT2GUI (1) lets the later hooks see it but
// keeps it from the screen; KEYHOOK_BREAK (2) swallows it. AddKeybMsgHook puts a hook at the
// front, AddKeybMsgHook_end at the back; both return 1, or 0 when the chain is full.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cleanup.h"

namespace sim {

class Phone;

using KeyHook = int (*)(int, int);

class Input : public ImageResources {
 public:
  static constexpr int kLongPressTicks = 108;  // half a second held
  static constexpr int kRepeatTicks = 43;      // then about five a second
  static constexpr size_t kMaxHooks = 32;

  explicit Input(Phone& phone) : phone_(phone) {}

  void press(int key);
  void release(int key);
  int held_key() const { return held_; }

  bool add_hook(KeyHook hook, bool at_end);
  bool remove_hook(KeyHook hook);
  // Runs the chain; KEYHOOK_NEXT when the screen should get the key.
  int run_hooks(int key, int msg);
  // Hooks whose code lies in the image are dropped: one "key hook" each.
  std::vector<std::string> release_owned(const Image& image) override;
  // A full chain refuses new hooks (AddKeybMsgHook returns 0), as on a phone with many.
  void set_chain_full(bool full) { chain_full_ = full; }
  // `log` gets a line for every message the keypad sends: "KEY press 26", "KEY long 26",
  // "KEY release 26", "KEY long 99 (439 1)"; none by default.
  void set_key_log(std::function<void(const std::string&)> log) { key_log_ = std::move(log); }

 private:
  void schedule_long_press(uint32_t ticks);
  void send(int msg, int param, int key);

  Phone& phone_;
  std::vector<KeyHook> hooks_;
  int held_ = -1;
  int hold_timer_ = 0;
  bool chain_full_ = false;
  std::function<void(const std::string&)> key_log_;
};

}  // namespace sim
