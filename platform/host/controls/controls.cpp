/*
 * Drives the simulated phone from outside, one action at a time. Most controls hand a single input
 * to the phone (a key, typed text, a setting, a posted message, a call event, a screen to open)
 * and then run it until idle, so the caller sees the effect when the call returns. The queries
 * near the end (texts, messages, tasks, screen pixels, files) only read the phone's screen, log,
 * task list or drive and do not run it. Each method works through `phone_` and its parts (input,
 * tasks, heap, state, files).
 */
#include "controls/controls.h"

#include <cstdio>
#include <cstring>

#include <firmware/constants.h>

#include "controls/reconfig.h"
#include "files/files.h"
#include "input/input.h"
#include "loader/loader.h"
#include "phone.h"
#include "screen/screen.h"
#include "screens/phone_screens.h"
#include "state/phone_state.h"
#include "state/set_table.h"
#include "tasks/tasks.h"
#include "widgets/input_dialog.h"
#include "widgets/widgets.h"

namespace sim {

// On failure, `error` holds the phone's reason and nothing runs. On success, the run lets the
// program's start take effect.
bool Controls::start(const std::string& name, const std::optional<std::string>& file, std::string* error) {
  if (!phone_.start(name, "", file, error)) return false;
  phone_.run_until_idle();
  return true;
}

std::vector<std::string> Controls::programs() const { return phone_.loader().available(); }

// Press, then release, with a run until idle after each.
void Controls::key(int code) {
  press(code);
  release(code);
}

void Controls::press(int code) {
  phone_.input().press(code);
  phone_.run_until_idle();
}

void Controls::release(int code) {
  phone_.input().release(code);
  phone_.run_until_idle();
}

// Held for Input::kLongPressTicks, so the input sees a long press before the release.
void Controls::longpress(int code) {
  press(code);
  wait(Input::kLongPressTicks);
  release(code);
}

void Controls::wait(uint64_t ticks) { phone_.wait(ticks); }

bool Controls::type(std::u16string_view text) {
  if (!type_text(phone_, text)) return false;
  phone_.run_until_idle();
  return true;
}

// The redraw is pended and the phone runs even when set_value returned an error.
std::string Controls::set(const std::string& name, const std::vector<std::string>& values) {
  std::string error = set_value(phone_, name, values);
  // What the screens show may have changed (the lock sign).
  phone_.tasks().pend_redraw();
  phone_.run_until_idle();
  return error;
}

void Controls::post(int msg, int param) {
  phone_.tasks().post(MMI_CEPID, msg, param, nullptr, nullptr);
  phone_.run_until_idle();
}

// Worked sizes: sender "a" and receiver "bc" give a block of sizeof(IPC_REQ) + 2 + 3 bytes.
// Without a receiver, to_size is 0 and the record's receiver is null.
bool Controls::ipc(const std::optional<std::string>& receiver, const std::string& sender, int param, intptr_t data) {
  // One block: the record, then the sender's and the receiver's names.
  size_t from_size = sender.size() + 1;
  size_t to_size = receiver ? receiver->size() + 1 : 0;
  auto* block = static_cast<char*>(phone_.heap().alloc(sizeof(IPC_REQ) + from_size + to_size, 0, BlockKind::Phone));
  // When the heap has no room, nothing is posted.
  if (!block) return false;
  char* from = block + sizeof(IPC_REQ);
  char* to = from + from_size;
  std::memcpy(from, sender.c_str(), from_size);
  if (receiver) std::memcpy(to, receiver->c_str(), to_size);
  auto* req = reinterpret_cast<IPC_REQ*>(block);
  *req = IPC_REQ{receiver ? to : nullptr, from, reinterpret_cast<void*>(data)};
  phone_.tasks().post(MMI_CEPID, MSG_IPC, param, req, nullptr);
  phone_.run_until_idle();
  // The block is released after the run, so the record and its names are valid only while the
  // message is handled in that run.
  phone_.heap().release(block);
  return true;
}

std::string Controls::connect() {
  std::string error = phone_.state().calls.connect(phone_);
  phone_.run_until_idle();
  return error;
}

std::string Controls::hangup() {
  std::string error = phone_.state().calls.hangup(phone_);
  phone_.run_until_idle();
  return error;
}

std::string Controls::ussd(std::u16string_view text, bool ucs2, bool notice) {
  std::string error = phone_.state().calls.ussd(phone_, std::u16string(text), ucs2, notice);
  phone_.run_until_idle();
  return error;
}

bool Controls::reconfig(const std::string& path) { return send_reconfig(phone_, path); }

// Each round closes the top task in a phone job, then runs until idle so the closing finishes
// before the next round. The loop ends when close_top reports nothing left.
void Controls::switch_off() {
  Tasks& tasks = phone_.tasks();
  for (bool more = true; more;) {
    tasks.phone_job([&] { more = tasks.close_top(); });
    phone_.run_until_idle();
  }
}

bool Controls::screen(const std::string& name) {
  if (!open_phone_screen(phone_, name)) return false;
  phone_.run_until_idle();
  return true;
}

void Controls::call_in(const std::string& number) {
  sim::call_in(phone_, number);
  phone_.run_until_idle();
}

// Walks csms() from its back to its front. Each line is the id, the constructor's address as eight
// hex digits and the task's name, or "-" when it has none.
std::vector<std::string> Controls::tasks() const {
  std::vector<std::string> lines;
  std::vector<CSM_RAM*> queue = phone_.tasks().csms();
  for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
    char head[32];
    std::snprintf(head, sizeof head, "%d %08X ", int((*it)->id), unsigned(reinterpret_cast<uintptr_t>((*it)->constr)));
    std::string name = phone_.tasks().csm_name(*it);
    lines.push_back(head + (name.empty() ? std::string("-") : name));
  }
  return lines;
}

// False when no box takes the answer; the phone then does not run.
bool Controls::answer(bool yes) {
  if (!phone_.widgets().boxes().answer(yes)) return false;
  phone_.run_until_idle();
  return true;
}

// Takes effect at once, with no run.
bool Controls::absent(const std::string& service) { return phone_.make_absent(service); }

std::vector<std::string> Controls::texts() const { return phone_.screen().visible_texts(); }

std::vector<std::string> Controls::messages() const {
  std::vector<std::string> out;
  for (const std::string& line : phone_.log().with("MSG")) {
    // Searching from index 4 skips "MSG ", so the space found ends the mode. A line without that
    // space gives "".
    size_t text = line.find(' ', 4);  // "MSG <mode> <text>"
    out.push_back(text == std::string::npos ? "" : line.substr(text + 1));
  }
  return out;
}

std::vector<std::string> Controls::items() const { return dialog_items(phone_); }

bool Controls::shot(const std::string& path, int scale) const { return phone_.screen().write_png(path, scale); }

std::vector<uint8_t> Controls::shot_png(int scale) const { return phone_.screen().png(scale); }
int Controls::screen_width() const { return phone_.screen().width(); }
int Controls::screen_height() const { return phone_.screen().height(); }
std::vector<uint16_t> Controls::screen_pixels() const { return phone_.screen().pixels(); }

// These file controls act on the phone's drive directly, without running the phone.
std::optional<FolderListing> Controls::folder(std::string_view path, std::string& error) {
  return list_folder(phone_.files(), path, error);
}

std::optional<std::string> Controls::download(std::string_view path, size_t limit, std::string& error) {
  return read_drive_file(phone_.files(), path, limit, error);
}

std::optional<std::string> Controls::upload(std::string_view folder, std::string_view name, std::string_view bytes,
                                             std::string& error) {
  return add_drive_file(phone_.files(), folder, name, bytes, error);
}

}  // namespace sim
