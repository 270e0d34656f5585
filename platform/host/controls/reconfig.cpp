/*
 * Copies the path onto the phone's heap, posts the reconfigure request to the interface task, and
 * frees the copy only after the phone has run until idle.
 */
#include "controls/reconfig.h"

#include <cstring>

#include <firmware/constants.h>

#include "phone.h"
#include "tasks/tasks.h"

namespace sim {

bool send_reconfig(Phone& phone, const std::string& path) {
  auto* text = static_cast<char*>(phone.heap().alloc(path.size() + 1, 0, BlockKind::Phone));
  if (!text) return false;
  std::memcpy(text, path.c_str(), path.size() + 1);
  phone.tasks().post(MMI_CEPID, MSG_RECONFIGURE_REQ, 0, text, nullptr);
  phone.run_until_idle();
  phone.heap().release(text);
  return true;
}

}  // namespace sim
