// TEMPORARY: pieces other issues are adding to the platform and the frame.
#pragma once

#include <firmware.h>

inline int GuiMessageId(const GUI_MSG* msg) {
  return isnewsgold() ? reinterpret_cast<const GBS_MSG_NSG*>(msg->gbsmsg)->msg : msg->gbsmsg->msg;
}
inline int GuiMessageParam(const GUI_MSG* msg) {
  return isnewsgold() ? reinterpret_cast<const GBS_MSG_NSG*>(msg->gbsmsg)->submess : msg->gbsmsg->submess;
}
