#include "screens/stand_in_app.h"

#include <firmware/constants.h>

#include "phone.h"
#include "screen/screen.h"
#include "tasks/tasks.h"
#include "widgets/gui_kinds.h"

namespace sim {

namespace {

// The CSM's one state entry, matching statesize 1.
const int kStates[1] = {0};

struct OtherApp {
  GUI gui;
  RECT canvas;
};

void other_redraw(GUI*) {
  Screen& s = Phone::current().screen();
  s.fill(0, 0, s.width() - 1, s.height() - 1, Rgba{70, 70, 70, 100});
}
// The GUI is the first member of OtherApp, so the GUI pointer given here is the address of the
// whole block that other_oncreate allocated.
void other_gui_destroy(GUI* gui, void (*)(void*)) { Phone::current().heap().release(gui); }

const GUI_METHODS kOtherMethods = {
    .OnRedraw = other_redraw,
    .onCreate = nullptr,
    .onClose = nullptr,
    .onFocus = nullptr,
    .onUnfocus = nullptr,
    .OnKey = nullptr,
    .slot6 = nullptr,
    .onDestroy = other_gui_destroy,
    .method8 = nullptr,
    .method9 = nullptr,
    .slot10 = nullptr,
};

const GuiKind kOtherKind{"stand-in application", &kOtherMethods, nullptr};
const GuiKindEntry kOtherEntry(kOtherKind);

void other_oncreate(CSM_RAM* csm) {
  Phone& phone = Phone::current();
  auto* app = static_cast<OtherApp*>(phone.heap().alloc(sizeof(OtherApp), 0, BlockKind::Phone));
  if (!app) phone.fault("no memory for the other application");
  *app = OtherApp{};
  app->canvas = RECT{0, 0, int16_t(phone.screen().width() - 1), int16_t(phone.screen().height() - 1)};
  app->gui.canvas = &app->canvas;
  app->gui.methods = &kOtherMethods;
  reinterpret_cast<MAIN_CSM*>(csm)->gui_id = phone.tasks().create_gui(&app->gui);
}

int other_onmessage(CSM_RAM* csm, GBS_MSG* msg) {
  // Only the destruction of its own GUI closes the CSM; every other message is accepted and
  // ignored.
  if (msg->msg == MSG_GUI_DESTROYED && reinterpret_cast<intptr_t>(msg->data0) == reinterpret_cast<MAIN_CSM*>(csm)->gui_id)
    csm->state = CSM_STATE_CLOSE;
  return 1;
}

void other_onclose(CSM_RAM*) {}

const CSM_DESC kOtherDesc = {
    .onMessage = other_onmessage,
    .onCreate = other_oncreate,
    .onClose = other_onclose,
    .datasize = sizeof(MAIN_CSM),
    .statesize = 1,
    .states = kStates,
    .maincsm_name = {},
};

}  // namespace

int open_other_app(Phone& phone) {
  int gui_id = 0;
  phone.guarded([&] {
    int id = phone.tasks().create_csm(&kOtherDesc);
    // gui_id stays 0 when the new CSM cannot be found.
    if (CSM_RAM* csm = phone.tasks().find_csm(id)) gui_id = reinterpret_cast<MAIN_CSM*>(csm)->gui_id;
  });
  phone.run_until_idle();
  return gui_id;
}

void close_other_app(Phone& phone, int gui_id) {
  phone.guarded([&] { phone.tasks().close_gui(gui_id); });
  phone.run_until_idle();
}

}  // namespace sim
