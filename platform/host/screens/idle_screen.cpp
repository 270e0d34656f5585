#include "screens/idle_screen.h"

#include <cstdio>
#include <cstring>

#include <firmware/constants.h>

#include "phone.h"
#include "state/phone_state.h"
#include "tasks/tasks.h"
#include "widgets/gui_kinds.h"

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
  IDLE_GUI_DESC definition;
  IDLE_DRAWING drawing;
  Wallpaper wallpaper;
  int clock_timer;
};

const int kStates[1] = {0};

Phone& phone() { return Phone::current(); }
Screen& screen() { return phone().screen(); }
Tasks& tasks() { return phone().tasks(); }

// This phone's idle screen, until it is switched off.
IdleScreen* current_idle_screen();

void paint_lock_sign(Screen& s) {
  const Rgba ink{255, 255, 255, 100};
  int x = 3, y = 3;
  s.fill(x + 2, y, x + 6, y, ink);  // the shackle
  s.fill(x + 1, y + 1, x + 1, y + 4, ink);
  s.fill(x + 7, y + 1, x + 7, y + 4, ink);
  s.fill(x, y + 5, x + 8, y + 11, ink);  // the body
  s.fill(x + 4, y + 7, x + 4, y + 9, Rgba{40, 40, 80, 100});
}

void paint_idle_screen() {
  Screen& s = screen();
  paint_wallpaper(s.bounds());
  TDate date{};
  TTime time{};
  phone().timers().date_time(&date, &time);
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02u:%02u", time.hour, time.min);
  std::u16string text(clock, clock + std::strlen(clock));
  s.draw_text(text, 0, s.height() / 3, s.width() - 1, s.height() / 3 + 30, 0, TEXT_ALIGNMIDDLE,
              Rgba{255, 255, 255, 100}, Rgba{0, 0, 0, 0});
  if (phone().state().modes.locked) paint_lock_sign(s);
}

// The next change of minute, in ticks from now.
uint64_t ticks_to_next_minute(const Timers& timers) {
  uint64_t now = timers.now();
  uint64_t second_ticks = uint64_t(60 - timers.wall_seconds() % 60) * TICKS_PER_SECOND;
  return second_ticks - now % TICKS_PER_SECOND;
}

void start_clock(IdleScreen& idle) {
  Phone& p = phone();
  idle.clock_timer = p.timers().start_host(uint32_t(ticks_to_next_minute(p.timers())), [&idle, &p] {
    p.tasks().post(MMI_CEPID, kClockMessage, 0, nullptr, nullptr);
    start_clock(idle);
  });
}

// --- the idle CSM ----------------------------------------------------------------------------

int idle_onmessage(CSM_RAM* csm, GBS_MSG*) {
  if (tasks().top_gui_id() == reinterpret_cast<MAIN_CSM*>(csm)->gui_id) paint_idle_screen();
  return 1;
}

void idle_oncreate(CSM_RAM*) {}

void idle_onclose(CSM_RAM*) { phone().log().line("IDLE closed"); }

const CSM_DESC kIdleDesc = {
    .onMessage = idle_onmessage,
    .onCreate = idle_oncreate,
    .onClose = idle_onclose,
    .datasize = sizeof(IDLE_CSM),
    .statesize = 1,
    .states = kStates,
    .maincsm_name = {},
};

const CSM_DESC_NSG kIdleDescNsg = {
    .onMessage = idle_onmessage,
    .onCreate = idle_oncreate,
    .zero = {},
    .onClose = idle_onclose,
    .datasize = sizeof(IDLE_CSM),
    .statesize = 1,
    .states = kStates,
    .maincsm_name = {},
};

// --- the idle GUI ----------------------------------------------------------------------------

// The key being handed to a program's handler: the phone's record and the copy in the program's
// layout, which the program passes on down the chain.
const GBS_MSG* key_own_record;
const GBS_MSG* key_family_record;

// What reaches the end of the key handlers: logged.
int phone_key_handler(GUI*, GUI_MSG* msg) {
  const GBS_MSG* m = msg->gbsmsg == key_family_record ? key_own_record : msg->gbsmsg;
  phone().log().line("KEY idle " + std::to_string(m->msg) + " " + std::to_string(m->submess & 0xFF));
  return 0;
}

void idle_redraw(GUI*) { paint_idle_screen(); }
void idle_gui_create(GUI* gui, void* (*)(int)) { gui->state = GUI_STATE_CREATED; }
void idle_gui_close(GUI* gui, void (*)(void*)) { gui->state = GUI_STATE_CLOSED; }
void idle_gui_focus(GUI* gui, void* (*)(int), void (*)(void*)) { gui->state = GUI_STATE_FOCUSED; }
void idle_gui_unfocus(GUI* gui, void (*)(void*)) {
  if (gui->state == GUI_STATE_FOCUSED) gui->state = GUI_STATE_CREATED;
}

// The handler is read anew for every key: a program may have pointed the GUI at its own copy,
// and its handler reads the message in its family's layout.
int idle_gui_key(GUI* gui, GUI_MSG* msg) {
  auto* definition = static_cast<const IDLE_GUI_DESC*>(gui->definition);
  if (!definition || !definition->onkey) return 0;
  GBS_MSG* own = msg->gbsmsg;
  FamilyMessage copy(tasks().layout_of(reinterpret_cast<const void*>(definition->onkey)), *own);
  msg->gbsmsg = copy.record();
  const GBS_MSG* outer_own = key_own_record;
  const GBS_MSG* outer_family = key_family_record;
  key_own_record = own;
  key_family_record = msg->gbsmsg;
  phone().call(definition->onkey, gui, msg);
  key_own_record = outer_own;
  key_family_record = outer_family;
  msg->gbsmsg = own;
  return 0;
}

void idle_gui_destroy(GUI* gui, void (*)(void*)) {
  auto* idle = reinterpret_cast<IdleScreen*>(gui);
  phone().timers().stop_host(idle->clock_timer);
  phone().heap().release(gui);
}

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

void* idle_item(GUI* gui, int item) {
  return item == IDLE_DRAWING_ITEM ? &reinterpret_cast<IdleScreen*>(gui)->drawing : nullptr;
}

const GuiKind kIdleKind{"idle screen", &kIdleMethods, idle_item};
const GuiKindEntry kIdleEntry(kIdleKind);

IdleScreen* current_idle_screen() {
  Tasks& t = tasks();
  auto* idle = reinterpret_cast<MAIN_CSM*>(t.find_csm(t.idle_csm_id()));
  GUI* gui = idle ? t.find_gui(idle->gui_id) : nullptr;
  return gui && gui->methods == &kIdleMethods ? reinterpret_cast<IdleScreen*>(gui) : nullptr;
}

}  // namespace

const CSM_DESC* idle_csm_desc(Family family) {
  return family == Family::sgold ? &kIdleDesc : reinterpret_cast<const CSM_DESC*>(&kIdleDescNsg);
}

GUI* idle_gui(Phone& phone) {
  auto* idle = static_cast<IdleScreen*>(phone.heap().alloc(sizeof(IdleScreen), 0, BlockKind::Phone));
  *idle = IdleScreen{};
  idle->canvas = RECT{0, 0, int16_t(phone.screen().width() - 1), int16_t(phone.screen().height() - 1)};
  idle->definition.onkey = phone_key_handler;
  idle->drawing.canvas = &idle->wallpaper;
  idle->gui.canvas = &idle->canvas;
  idle->gui.methods = &kIdleMethods;
  idle->gui.definition = &idle->definition;
  start_clock(*idle);
  return &idle->gui;
}

void clock_set(Phone& phone) {
  if (IdleScreen* idle = current_idle_screen()) {
    phone.timers().stop_host(idle->clock_timer);
    start_clock(*idle);
  }
  phone.tasks().post(MMI_CEPID, kClockMessage, 0, nullptr, nullptr);
}

const void* idle_canvas() {
  IdleScreen* idle = current_idle_screen();
  return idle ? &idle->wallpaper : nullptr;
}

// A quiet vertical gradient.
void paint_wallpaper(Box box) {
  Screen& s = screen();
  box = box.intersect(s.bounds());
  for (int y = box.y1; y <= box.y2; ++y) {
    auto shade = uint8_t(40 + 120 * y / s.height());
    s.fill(box.x1, y, box.x2, y, Rgba{uint8_t(shade / 3), uint8_t(shade / 2), shade, 100});
  }
}

}  // namespace sim
