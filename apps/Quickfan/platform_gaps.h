// TEMPORARY: pieces other issues are adding to the platform and the frame.
#pragma once

#include <firmware.h>

struct IDLE_GUI_DESC {
  int32_t flag;
  int (*onkey)(GUI* gui, GUI_MSG* msg);
  int32_t rest[12];
};
FW_LAYOUT(IDLE_GUI_DESC, 56);

inline int GuiMessageId(const GUI_MSG* msg) {
  return isnewsgold() ? reinterpret_cast<const GBS_MSG_NSG*>(msg->gbsmsg)->msg : msg->gbsmsg->msg;
}
inline int GuiMessageParam(const GUI_MSG* msg) {
  return isnewsgold() ? reinterpret_cast<const GBS_MSG_NSG*>(msg->gbsmsg)->submess : msg->gbsmsg->submess;
}
