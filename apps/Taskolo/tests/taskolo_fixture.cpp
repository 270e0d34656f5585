/*
 * Helpers for the Taskolo tests, built on the phone fixture. A test boots, calls start_taskolo to
 * write a settings block into a settings file and start the program, then drives the phone and
 * reads the result through queue, top_id and the drawn texts. Commands reach Taskolo as IPC
 * messages sent from "Tests", and put_names writes the names file the list reads.
 */
#include "taskolo_fixture.h"

#include <firmware/constants.h>

#include <cstdio>

#include "../settings.h"
#include "tasks/tasks.h"

// The defaults as the program carries them.
DEFINE_CONFIG(taskolo_config, TASKOLO_CONFIG);

namespace taskolo {

namespace {
// The compiled-in defaults as raw bytes; put_settings writes the named values given to it over
// this block.
std::string default_block() { return std::string(reinterpret_cast<const char*>(&taskolo_config), sizeof taskolo_config); }
}  // namespace

void TaskoloTest::start_taskolo(const phonetest::Settings& values) {
  // Boots only when no phone exists yet, so a test that booted with its own options keeps them.
  if (!phone_) boot();
  make_folder("0:\\ZBin\\etc");
  make_folder("4:\\ZBin\\etc");
  // No greeting over the screens under test unless a test asks for it.
  phonetest::Settings all = {{"Enable hello message", "No"}};
  // The caller's values are appended after the hello-message entry.
  all.insert(all.end(), values.begin(), values.end());
  put_settings(settings_path("Taskolo"), default_block(), all);
  ASSERT_TRUE(start("Taskolo"));
}

Ids TaskoloTest::queue() const {
  Ids ids;
  for (CSM_RAM* csm : phone_->tasks().csms()) ids.push_back(csm->id);
  return ids;
}

int TaskoloTest::idle_id() const { return phone_->tasks().idle_csm_id(); }
// The queue runs bottom to top, so the top is its last element; the queue must not be empty.
int TaskoloTest::top_id() const { return phone_->tasks().csms().back()->id; }

int TaskoloTest::open_screen(const std::string& name) {
  EXPECT_TRUE(controls_->screen(name));
  return top_id();
}

int TaskoloTest::start_program(const std::string& name, const char* file) {
  EXPECT_TRUE(file ? start(name, std::string(file)) : start(name));
  return top_id();
}

Texts TaskoloTest::list_items() {
  Texts all = texts();
  // Header first, the soft keys last ("Idle", "Back").
  if (all.size() < 3) return {};
  // Drops the header and the two soft-key texts: header, "A", "IDLE Screen", "Idle", "Back" gives
  // {"A", "IDLE Screen"}. Fewer than three texts gives an empty list.
  return Texts(all.begin() + 1, all.end() - 2);
}

bool TaskoloTest::list_open() const {
  for (const std::string& text : controls_->texts())
    if (text.rfind("Taskolo3.0 : ", 0) == 0) return true;
  return false;
}

void TaskoloTest::command(int number, int data, const char* receiver) {
  // The data travels as the pointer value itself, not as a pointer to memory.
  send_ipc(receiver, "Tests", number, reinterpret_cast<void*>(intptr_t(data)));
}

void TaskoloTest::put_names(const std::string& text) { put_file("0:\\ZBin\\etc\\CSMlist.txt", text); }

std::string TaskoloTest::descriptor_of(int id) const {
  char text[12];
  // The descriptor's address as eight uppercase hex digits, the form that starts a names-file
  // line.
  std::snprintf(text, sizeof text, "%08X",
                unsigned(reinterpret_cast<uintptr_t>(phone_->tasks().find_csm(id)->constr)));
  return text;
}

}  // namespace taskolo
