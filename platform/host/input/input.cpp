/*
 * Turns key presses and releases into messages posted to the interface task. It keeps one held key
 * and one host timer, which produces the long-press and repeat messages while that key is held.
 * The keyboard hook chain is a list of program functions run in order, and hooks whose code lies
 * in a released image are dropped.
 */
#include "input/input.h"

#include <algorithm>

#include <firmware/constants.h>

#include "loader/image.h"
#include "phone.h"
#include "tasks/tasks.h"

namespace sim {

// Only one key counts as held: pressing another first releases the old one, which sends its
// release message.
void Input::press(int key) {
  if (held_ >= 0) release(held_);
  held_ = key;
  if (key != KEY_99) send(KEY_DOWN, key, key);
  schedule_long_press(kLongPressTicks);
}

// A key held past 108 ticks gets its first long press, then another every 43 ticks until release
// stops the timer.
void Input::schedule_long_press(uint32_t ticks) {
  hold_timer_ = phone_.timers().start_host(ticks, [this] {
    hold_timer_ = 0;
    if (held_ < 0) return;
    if (held_ == KEY_99) {
      send(MSG_KEY99, 1, KEY_99);  // once: key 99 does not repeat
      return;
    }
    send(LONG_PRESS, held_, held_);
    schedule_long_press(kRepeatTicks);
  });
}

void Input::release(int key) {
  if (hold_timer_) phone_.timers().stop_host(hold_timer_);
  hold_timer_ = 0;
  held_ = -1;
  if (key == KEY_99)
    send(MSG_KEY99, 2, KEY_99);
  else
    send(KEY_UP, key, key);
}

void Input::send(int msg, int param, int key) {
  phone_.tasks().post(MMI_CEPID, msg, param, nullptr, nullptr);
  if (!key_log_) return;
  const char* what = msg == KEY_DOWN ? "press" : msg == KEY_UP || param == 2 ? "release" : "long";
  std::string line = std::string("KEY ") + what + " " + std::to_string(key);
  if (msg == MSG_KEY99) line += " (439 " + std::to_string(param) + ")";
  key_log_(line);
}

bool Input::add_hook(KeyHook hook, bool at_end) {
  if (!hook || chain_full_ || hooks_.size() >= kMaxHooks) return false;
  if (at_end)
    hooks_.push_back(hook);
  else
    hooks_.insert(hooks_.begin(), hook);
  return true;
}

bool Input::remove_hook(KeyHook hook) {
  auto it = std::find(hooks_.begin(), hooks_.end(), hook);
  if (it == hooks_.end()) return false;
  hooks_.erase(it);
  return true;
}

// For example, hooks returning 1 and then 0 give 1, since a not-to-screen answer sticks; a hook
// added during the walk waits for the next key.
int Input::run_hooks(int key, int msg) {
  int result = KEYHOOK_NEXT;
  // A hook may add or remove hooks while it runs: walk a copy, skip the removed ones.
  std::vector<KeyHook> chain = hooks_;
  for (KeyHook hook : chain) {
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) continue;
    int r = phone_.call(hook, key, msg);
    if (r == KEYHOOK_BREAK) return KEYHOOK_BREAK;
    if (r == KEYHOOK_NEXT_NOT2GUI) result = KEYHOOK_NEXT_NOT2GUI;
  }
  return result;
}

std::vector<std::string> Input::release_owned(const Image& image) {
  std::vector<std::string> left;
  std::erase_if(hooks_, [&](KeyHook h) {
    if (!image.contains(reinterpret_cast<const void*>(h))) return false;
    left.push_back("key hook");
    return true;
  });
  return left;
}

}  // namespace sim
