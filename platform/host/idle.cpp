/*
 * Runs the phone's idle screen and a plain other application on the task system. The idle CSM
 * paints a gradient wallpaper with a clock while its GUI is on top. The other application is a
 * grey full-screen GUI whose CSM closes when that GUI is destroyed. Both screens live in
 * phone-owned heap blocks with the GUI record first, so the GUI pointer is also the block to
 * release. The svc_ functions give programs the current idle screen's wallpaper canvas and drawing
 * item, and power-off closes the programs' CSMs before the idle one.
 */
#include "idle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <firmware/constants.h>

#include "phone.h"
#include "screen/screen.h"
#include "svc.h"
#include "tasks.h"

namespace sim {

namespace {

// The canvas DrawCanvas knows: the idle screen's wallpaper, told apart by its address.
struct Wallpaper {
  uint32_t unused;  // only its address counts
};

// One phone's idle screen, in one phone-owned block; the GUI record comes first, so the block
// is where the GUI is.
struct IdleScreen {
  GUI gui;
  RECT canvas;
  IDLE_DRAWING drawing;
  Wallpaper wallpaper;
};

// The single state shared by all three CSM descriptors here.
const int kStates[1] = {0};

Screen& screen() { return Phone::current().screen(); }
Tasks& tasks() { return Phone::current().tasks(); }

// A quiet vertical gradient.
void paint_wallpaper(Box box) {
  Screen& s = screen();
  box = box.intersect(s.bounds());
  for (int y = box.y1; y <= box.y2; ++y) {
    // The shade runs from 40 at the top toward 160 at the bottom; on a 320-line screen, row 160
    // gets 100.
    auto shade = uint8_t(40 + 120 * y / s.height());
    s.fill(box.x1, y, box.x2, y, Rgba{uint8_t(shade / 3), uint8_t(shade / 2), shade, 100});
  }
}

void paint_idle_screen() {
  Screen& s = screen();
  paint_wallpaper(s.bounds());
  TDate date{};
  TTime time{};
  Phone::current().timers().date_time(&date, &time);
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02u:%02u", time.hour, time.min);
  // The clock text is ASCII, so each byte widens to one UTF-16 unit.
  std::u16string text(clock, clock + std::strlen(clock));
  s.draw_text(text, 0, s.height() / 3, s.width() - 1, s.height() / 3 + 30, 0, TEXT_ALIGNMIDDLE,
              Rgba{255, 255, 255, 100}, Rgba{0, 0, 0, 0});
}

// --- the idle CSM ----------------------------------------------------------------------------

int idle_onmessage(CSM_RAM* csm, GBS_MSG*) {
  // Paints only while the idle GUI is on top, so messages that arrive while another application
  // covers it leave the screen alone.
  if (tasks().top_gui_id() == reinterpret_cast<MAIN_CSM*>(csm)->gui_id) paint_idle_screen();
  return 1;
}

void idle_oncreate(CSM_RAM*) {}

void idle_onclose(CSM_RAM*) { Phone::current().log().line("IDLE closed"); }

const CSM_DESC kIdleDesc = {
    .onMessage = idle_onmessage,
    .onCreate = idle_oncreate,
    .onClose = idle_onclose,
    .datasize = sizeof(MAIN_CSM),
    .statesize = 1,
    .states = kStates,
    .maincsm_name = {},
};

// The same handlers in the layout used by families other than Family::sgold; idle_csm_desc hands
// it out cast to CSM_DESC.
const CSM_DESC_NSG kIdleDescNsg = {
    .onMessage = idle_onmessage,
    .onCreate = idle_oncreate,
    .zero = {},
    .onClose = idle_onclose,
    .datasize = sizeof(MAIN_CSM),
    .statesize = 1,
    .states = kStates,
    .maincsm_name = {},
};

// --- the idle GUI ----------------------------------------------------------------------------

void idle_redraw(GUI*) { paint_idle_screen(); }
void idle_gui_create(GUI* gui, void* (*)(int)) { gui->state = GUI_STATE_CREATED; }
void idle_gui_close(GUI* gui, void (*)(void*)) { gui->state = GUI_STATE_CLOSED; }
void idle_gui_focus(GUI* gui, void* (*)(int), void (*)(void*)) { gui->state = GUI_STATE_FOCUSED; }
void idle_gui_unfocus(GUI* gui, void (*)(void*)) {
  // Only a focused GUI drops back to created; a closed one stays closed.
  if (gui->state == GUI_STATE_FOCUSED) gui->state = GUI_STATE_CREATED;
}
int idle_gui_key(GUI*, GUI_MSG*) { return 0; }
// The GUI is the first member of the IdleScreen block, so releasing its address frees the whole
// screen.
void idle_gui_destroy(GUI* gui, void (*)(void*)) { Phone::current().heap().release(gui); }

const GUI_METHODS kIdleMethods = {
    .OnRedraw = idle_redraw,
    .onCreate = idle_gui_create,
    .onClose = idle_gui_close,
    .onFocus = idle_gui_focus,
    .onUnfocus = idle_gui_unfocus,
    .OnKey = idle_gui_key,
    .slot6 = nullptr,
    .onDestroy = idle_gui_destroy,
    .method8 = nullptr,
    .method9 = nullptr,
    .slot10 = nullptr,
};

// This phone's idle screen, until it is switched off.
IdleScreen* current_idle_screen() {
  Tasks& t = tasks();
  auto* idle = reinterpret_cast<MAIN_CSM*>(t.find_csm(t.idle_csm_id()));
  GUI* gui = idle ? t.find_gui(idle->gui_id) : nullptr;
  // The methods check ensures the cast to IdleScreen is made only on a GUI built by idle_gui; any
  // other GUI under the idle CSM gives nullptr.
  return gui && gui->methods == &kIdleMethods ? reinterpret_cast<IdleScreen*>(gui) : nullptr;
}

// --- another application ---------------------------------------------------------------------

struct OtherApp {
  GUI gui;
  RECT canvas;
};

void other_redraw(GUI*) {
  Screen& s = screen();
  s.fill(0, 0, s.width() - 1, s.height() - 1, Rgba{70, 70, 70, 100});
}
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

void other_oncreate(CSM_RAM* csm) {
  Phone& phone = Phone::current();
  // Owner 0 with BlockKind::Phone accounts the block to the phone itself, not to any program.
  auto* app = static_cast<OtherApp*>(phone.heap().alloc(sizeof(OtherApp), 0, BlockKind::Phone));
  if (!app) phone.fault("no memory for the other application");
  *app = OtherApp{};
  app->canvas = RECT{0, 0, int16_t(phone.screen().width() - 1), int16_t(phone.screen().height() - 1)};
  app->gui.canvas = &app->canvas;
  app->gui.methods = &kOtherMethods;
  // other_onmessage later compares this id with the data0 of MSG_GUI_DESTROYED.
  reinterpret_cast<MAIN_CSM*>(csm)->gui_id = phone.tasks().create_gui(&app->gui);
}

int other_onmessage(CSM_RAM* csm, GBS_MSG* msg) {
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

void close_idle_csm(int, int) {
  Tasks& t = tasks();
  if (CSM_RAM* idle = t.find_csm(t.idle_csm_id())) idle->state = CSM_STATE_CLOSE;
}

// The phone's power-off, a worker job: the programs' CSMs close first (daemons beneath the idle
// screen among them), then the idle screen's in a job of its own.
void power_off(int, int) {
  Tasks& t = tasks();
  std::vector<CSM_RAM*> all = t.csms();
  // Index 0 is skipped and the idle CSM is left for close_idle_csm; every other CSM is marked to
  // close.
  for (size_t i = 1; i < all.size(); ++i)
    if (all[i]->id != t.idle_csm_id()) all[i]->state = CSM_STATE_CLOSE;
  // close_idle_csm looks the idle CSM up again when it runs, so it does nothing once that CSM is
  // gone.
  t.subproc(reinterpret_cast<void*>(&close_idle_csm), 0, 0);
}

}  // namespace

const CSM_DESC* idle_csm_desc(Family family) {
  return family == Family::sgold ? &kIdleDesc : reinterpret_cast<const CSM_DESC*>(&kIdleDescNsg);
}

GUI* idle_gui(Phone& phone) {
  auto* idle = static_cast<IdleScreen*>(phone.heap().alloc(sizeof(IdleScreen), 0, BlockKind::Phone));
  *idle = IdleScreen{};
  idle->canvas = RECT{0, 0, int16_t(phone.screen().width() - 1), int16_t(phone.screen().height() - 1)};
  // The drawing item's canvas points at the wallpaper member, the one address svc_DrawCanvas
  // accepts.
  idle->drawing.canvas = &idle->wallpaper;
  idle->gui.canvas = &idle->canvas;
  idle->gui.methods = &kIdleMethods;
  return &idle->gui;
}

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

void switch_off(Phone& phone) {
  phone.tasks().subproc(reinterpret_cast<void*>(&power_off), 0, 0);
  phone.run_until_idle();
}

}  // namespace sim

using sim::Phone;

extern "C" {

void svc_DrawCanvas(void* canvas, int x1, int y1, int x2, int y2, int) {
  sim::IdleScreen* idle = sim::current_idle_screen();
  if (!idle || canvas != &idle->wallpaper)
    Phone::current().fault("DrawCanvas on something that is not the idle screen's canvas");
  // Corners may come in either order: (50, 10, 5, 20) paints the box from (5, 10) to (50, 20).
  sim::paint_wallpaper(sim::Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

void* svc_GetDataOfItemByID(void* gui, int id) {
  sim::IdleScreen* idle = sim::current_idle_screen();
  // Only the idle GUI together with IDLE_DRAWING_ITEM yields the drawing; any other GUI or item id
  // gives nullptr.
  return idle && gui == &idle->gui && id == IDLE_DRAWING_ITEM ? &idle->drawing : nullptr;
}

void svc_SEQKILLER(CSM_RAM* csm, void (*onclose)(CSM_RAM*), void* image) {
  Phone& phone = Phone::current();
  if (!onclose) phone.fault("SEQKILLER without a close handler");
  // The program's close handler runs before release of its image is requested.
  phone.call(onclose, csm);
  if (!phone.request_release(image)) phone.fault("SEQKILLER with an address that is no program's start");
}

void* svc_SEQKILLER_ADR(void) { return reinterpret_cast<void*>(&svc_SEQKILLER); }

}  // extern "C"
