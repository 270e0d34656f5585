#include "idle.h"

#include <cstdio>

#include <firmware/constants.h>

#include "phone.h"
#include "screen/screen.h"

namespace sim {

namespace {

const int kIdleStates[1] = {0};

int idle_onmessage(CSM_RAM*, GBS_MSG*) { return 1; }
void idle_oncreate(CSM_RAM*) {}
void idle_onclose(CSM_RAM*) {}

const CSM_DESC kIdleDesc = {
    .onMessage = idle_onmessage,
    .onCreate = idle_oncreate,
    .onClose = idle_onclose,
    .datasize = sizeof(CSM_RAM),
    .statesize = 1,
    .states = kIdleStates,
    .maincsm_name = {},
};

void idle_redraw(GUI*) {
  Screen& s = Phone::current().screen();
  // Wallpaper: a quiet vertical gradient.
  for (int y = 0; y < s.height(); ++y) {
    auto shade = uint8_t(40 + 120 * y / s.height());
    s.fill(0, y, s.width() - 1, y, Rgba{uint8_t(shade / 3), uint8_t(shade / 2), shade, 100});
  }
  TDate date{};
  TTime time{};
  Phone::current().timers().date_time(&date, &time);
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02u:%02u", time.hour, time.min);
  std::u16string text(clock, clock + std::char_traits<char>::length(clock));
  s.draw_text(text, 0, s.height() / 3, s.width() - 1, s.height() / 3 + 30, 0, TEXT_ALIGNMIDDLE,
              Rgba{255, 255, 255, 100}, Rgba{0, 0, 0, 0});
}

void idle_gui_create(GUI* gui, void* (*)(int)) { gui->state = GUI_STATE_CREATED; }
void idle_gui_close(GUI* gui, void (*)(void*)) { gui->state = GUI_STATE_CLOSED; }
void idle_gui_focus(GUI* gui, void* (*)(int), void (*)(void*)) { gui->state = GUI_STATE_FOCUSED; }
void idle_gui_unfocus(GUI* gui, void (*)(void*)) {
  if (gui->state == GUI_STATE_FOCUSED) gui->state = GUI_STATE_CREATED;
}
int idle_gui_key(GUI*, GUI_MSG*) { return 0; }

const GUI_METHODS kIdleMethods = {
    .OnRedraw = idle_redraw,
    .onCreate = idle_gui_create,
    .onClose = idle_gui_close,
    .onFocus = idle_gui_focus,
    .onUnfocus = idle_gui_unfocus,
    .OnKey = idle_gui_key,
    .slot6 = nullptr,
    .onDestroy = nullptr,
    .method8 = nullptr,
    .method9 = nullptr,
    .slot10 = nullptr,
};

}  // namespace

const CSM_DESC* idle_csm_desc() { return &kIdleDesc; }

GUI* idle_gui(Phone& phone) {
  static RECT canvas;
  static GUI gui;
  canvas = RECT{0, 0, int16_t(phone.screen().width() - 1), int16_t(phone.screen().height() - 1)};
  gui = GUI{};
  gui.canvas = &canvas;
  gui.methods = &kIdleMethods;
  return &gui;
}

}  // namespace sim
