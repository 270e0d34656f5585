// Tallyra's start: the screen decides the face and the buffer; the frame takes the family.
#include "tallyra.h"

// The usual screen is 132x176; the face is made for it, with a smaller variant below it.
#define USUAL_SCREEN_HEIGHT 176

const HOOK_APP_DESC hook_app = {
    .buffer = HOOK_BUFFER_PROGRAM,
    .oncreate = nullptr,
    .onstart = nullptr,
    .onredraw = onredraw,
    .onkey = onkey,
    .onclose = nullptr,
    .onexit = nullptr,
};

const APP_DESC app = {.name = "Tallyra v0.4 (c)TL", .no_memory = "NoMemory", HOOK_APP_FRAME};

int main(const char*, const char*) {
  int large = ScreenH() > USUAL_SCREEN_HEIGHT;
  int small = ScreenH() < USUAL_SCREEN_HEIGHT;
  RECT canvas = large ? RECT{0, 0, 239, 319} : RECT{0, 0, 131, 175};
  // On a large screen the face's background covers the whole GUI, so nothing of the screen
  // beneath shows through beside the face.
  face.right = small ? 129 : canvas.x2;
  face.bottom = small ? 129 : canvas.y2;
  face.display_right = small ? 126 : 128;
  if (HookAllocBuffer(large ? 240 : 132, large ? 296 : 176))
    StartHookApp(&canvas);
  else
    StartFailed();
  return 0;
}
