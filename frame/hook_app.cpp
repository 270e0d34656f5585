// The hook variant's APP_DESC: the frame's CSM and GUI calling the program's hooks.
#include "hook_app.h"

#include "image.h"

// Shared by both buffer modes: HookAllocBuffer sets it, HookGuiCreate and DrawBuffer read it,
// FreeBuffer releases it.
static uint8_t* buffer;
static int buffer_width, buffer_height;

// Width and height are recorded only after the allocation succeeded.
int HookAllocBuffer(int width, int height) {
  buffer = static_cast<uint8_t*>(malloc(width * height));
  if (!buffer) return 0;
  zeromem(buffer, width * height);
  buffer_width = width;
  buffer_height = height;
  return 1;
}

static void FreeBuffer(void) {
  mfree(buffer);
  // Cleared so the FreeBuffer in HookUnload, after HookCsmClose freed a screen buffer, finds null
  // and not the freed block.
  buffer = nullptr;
}

// An image record's sides are 8 bits: a taller buffer is drawn in bands.
#define IMAGE_SIDE_MAX 255

static void DrawBuffer(void) {
  for (int top = 0; top < buffer_height; top += IMAGE_SIDE_MAX) {
    // Example: a 320-row buffer draws 255 rows at top 0, then 65 rows at top 255.
    int rows = buffer_height - top < IMAGE_SIDE_MAX ? buffer_height - top : IMAGE_SIDE_MAX;
    IMGHDR band = {uint8_t(buffer_width), uint8_t(rows), IMG_RGB332, buffer + top * buffer_width};
    ImageDraw(int(reinterpret_cast<intptr_t>(&band)), 0, top);
  }
}

int HookCsmCreate(CSM_RAM*) {
  // Only a screen buffer is made here; a program buffer came from main, so only a failed
  // allocation refuses the start.
  return hook_app.buffer != HOOK_BUFFER_SCREEN || HookAllocBuffer(ScreenW(), ScreenH());
}

void HookGuiCreate(GUI*) {
  if (hook_app.oncreate) hook_app.oncreate();
  // onstart runs after oncreate and gets the zeroed buffer with its size.
  if (hook_app.onstart) hook_app.onstart(buffer, buffer_width, buffer_height);
}

void HookRedraw(GUI*) {
  if (hook_app.onredraw) hook_app.onredraw();
  // Drawn after onredraw, so whatever onredraw put into the buffer shows on this same redraw.
  if (hook_app.buffer == HOOK_BUFFER_SCREEN) DrawBuffer();
}

int HookKey(GUI*, int key, int msg) { return hook_app.onkey ? hook_app.onkey(key, msg) : 0; }

void HookCsmClose(CSM_RAM*) {
  if (hook_app.onclose) hook_app.onclose();
  if (hook_app.buffer == HOOK_BUFFER_SCREEN) FreeBuffer();
}

void HookUnload(void) {
  if (hook_app.onexit) hook_app.onexit();
  FreeBuffer();
}

void StartHookApp(const RECT* canvas) {
  // Canvas is set before StartScreenApp, whose CSM builds the GUI over it.
  Canvas = *canvas;
  StartScreenApp();
}
