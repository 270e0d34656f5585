// TEMPORARY: pieces other issues are adding to the platform and the frame.
#pragma once

#include <firmware.h>

struct IDLE_GUI_DESC {
  int32_t flag;
  int (*onkey)(GUI* gui, GUI_MSG* msg);
  int32_t rest[12];
};
FW_LAYOUT(IDLE_GUI_DESC, 56);
