// Taskolo on a phone: its settings file, the queue as ids and names, the open task list.
#pragma once

#include <string>
#include <vector>

#include "phone_fixture.h"

namespace taskolo {

using Ids = std::vector<int>;
using Texts = std::vector<std::string>;

class TaskoloTest : public phonetest::PhoneTest {
 protected:
  // Boots a phone and starts Taskolo with the defaults changed by `values`.
  void start_taskolo(const phonetest::Settings& values = {});
  // The queue from the bottom, as ids.
  Ids queue() const;
  int idle_id() const;
  int top_id() const;
  // The CSM of the newest program or phone screen on top.
  int open_screen(const std::string& name);
  int start_program(const std::string& name, const char* file = nullptr);
  // The task list's item texts as drawn (header and soft keys left out).
  Texts list_items();
  bool list_open() const;
  // Command `command` of message 1010 to Taskolo with `data`.
  void command(int command, int data = 0, const char* receiver = "Taskolo");
  // The names file, written where Taskolo reads it.
  void put_names(const std::string& text);
  // "%08X" of a CSM's descriptor.
  std::string descriptor_of(int id) const;
};

}  // namespace taskolo
