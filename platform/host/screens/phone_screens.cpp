/*
 * Provides the phone's built-in screens as CSMs (player, call lists, messages, browser, Java,
 * incoming call), each descriptor written into its own slot of the flash window when it is first
 * used. The create handler works out the kind from the descriptor's address and opens a
 * full-screen GUI showing the title and a detail text passed through g_detail. The red key closes
 * the GUI, and the CSM closes once the task list reports that GUI destroyed. call_in and end_call
 * drive the incoming-call screen and keep the idle CSM's call_gui_id in step with it.
 */
#include "screens/phone_screens.h"

#include <firmware/constants.h>

#include "flash/flash.h"
#include "phone.h"
#include "state/phone_state.h"
#include "screen/screen.h"
#include "tasks/tasks.h"
#include "text/codepage.h"
#include "widgets/chrome.h"
#include "widgets/gui_kinds.h"

namespace sim {

namespace {

// Title, bearer word and name of one built-in screen; its position in kKinds fixes its descriptor
// slot.
struct Kind {
  const char* name;
  const char* title;  // 8-bit text
  int32_t bearer;     // 0: none, word 40 holds the GUI's id
};

// In the order of their descriptors' slots in the flash window.
const Kind kKinds[] = {
    {"player", "Media player", 0},     {"calls0", "Missed calls", 0}, {"calls1", "Received calls", 0},
    {"calls2", "Dialled numbers", 0}, {"messages", "Messages", 0},   {"browser", "Browser", 1},
    {"java", "Java", 17},      {"call", "Incoming call", 0},
};
// Index of "Incoming call" in kKinds; it must follow that array's order.
constexpr int kCallKind = 7;
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

// datasize in each screen descriptor is this size, so the two words follow the CSM record in the
// instance.
struct ScreenCsm {
  CSM_RAM csm;
  int32_t word40;  // the bearer, or the GUI's id
  int32_t gui_id;
};

struct ScreenGui {
  GUI gui;
  RECT canvas;
  const Kind* kind;
  std::u16string* detail;
};

const int kStates[1] = {0};
std::string g_detail;  // handed from open_phone_screen to the create handler

Phone& phone() { return Phone::current(); }

int kind_index(const CSM_RAM* csm) {
  // The descriptor's slot number is the kind's index: a constructor at kDescriptors + 7 slots
  // gives 7, the call screen. Only screen descriptors reach this, since the service CSMs have
  // their own handlers.
  auto slot = (reinterpret_cast<uintptr_t>(csm->constr) - flash::kDescriptors) / flash::kDescriptorSlot;
  return int(slot);
}

void screen_redraw(GUI* gui) {
  auto* s = reinterpret_cast<ScreenGui*>(gui);
  Screen& screen = phone().screen();
  screen.fill(0, 0, screen.width() - 1, screen.height() - 1, chrome::kBackground);
  HEADER_DESC header{RECT{0, 0, int16_t(screen.width() - 1), int16_t(screen.header_height() - 1)}, nullptr,
                     int32_t(reinterpret_cast<uintptr_t>(s->kind->title)), LGP_NULL};
  draw_header(screen, header);
  // An empty detail writes nothing below the header.
  if (!s->detail->empty())
    screen.draw_text(*s->detail, chrome::kSide, screen.header_height() + 4, screen.width() - 1 - chrome::kSide,
                     screen.height() - screen.softkey_height() - 1, chrome::kSoftKeyFont, TEXT_ALIGNLEFT,
                     chrome::kText, chrome::kNoBrush);
  static const int32_t back = int32_t(reinterpret_cast<uintptr_t>("Back"));
  const int32_t* labels[3] = {nullptr, &back, nullptr};
  draw_soft_keys(screen, labels);
}

int screen_key(GUI* gui, GUI_MSG* msg) {
  auto* s = reinterpret_cast<ScreenGui*>(gui);
  int key = msg->gbsmsg->submess & 0xFF;
  phone().log().line(std::string("KEY ") + s->kind->name + " " + std::to_string(msg->gbsmsg->msg) + " " +
                     std::to_string(key));
  // Every key is logged, but only a red-key press closes the screen.
  return msg->gbsmsg->msg == KEY_DOWN && key == RED_BUTTON;
}

void screen_gui_create(GUI* gui, void* (*)(int)) { gui->state = GUI_STATE_CREATED; }
void screen_gui_close(GUI* gui, void (*)(void*)) { gui->state = GUI_STATE_CLOSED; }
void screen_gui_focus(GUI* gui, void* (*)(int), void (*)(void*)) { gui->state = GUI_STATE_FOCUSED; }
void screen_gui_unfocus(GUI* gui, void (*)(void*)) {
  if (gui->state == GUI_STATE_FOCUSED) gui->state = GUI_STATE_CREATED;
}
void screen_gui_destroy(GUI* gui, void (*)(void*)) {
  // The detail string was made with new in screen_oncreate; it is deleted before its block is
  // released.
  delete reinterpret_cast<ScreenGui*>(gui)->detail;
  phone().heap().release(gui);
}

const GUI_METHODS kMethods = {
    .OnRedraw = screen_redraw,
    .onCreate = screen_gui_create,
    .onClose = screen_gui_close,
    .onFocus = screen_gui_focus,
    .onUnfocus = screen_gui_unfocus,
    .OnKey = screen_key,
    .slot6 = nullptr,
    .onDestroy = screen_gui_destroy,
    .method8 = nullptr,
    .method9 = nullptr,
    .slot10 = nullptr,
};
const GuiKind kGuiKind{"phone screen", &kMethods, nullptr};
const GuiKindEntry kGuiKindEntry(kGuiKind);

void screen_oncreate(CSM_RAM* csm) {
  Phone& p = phone();
  const Kind& kind = kKinds[kind_index(csm)];
  auto* gui = static_cast<ScreenGui*>(p.heap().alloc(sizeof(ScreenGui), 0, BlockKind::Phone));
  if (!gui) {
    // With no memory the CSM is marked to close and gets no GUI.
    csm->state = CSM_STATE_CLOSE;
    return;
  }
  *gui = ScreenGui{};
  gui->canvas = RECT{0, 0, int16_t(p.screen().width() - 1), int16_t(p.screen().height() - 1)};
  gui->gui.canvas = &gui->canvas;
  gui->gui.methods = &kMethods;
  gui->kind = &kind;
  // Reads g_detail, which the job that creates the CSM sets just before create_csm.
  gui->detail = new std::u16string(utf16_from_cp1251(g_detail));
  auto* screen = reinterpret_cast<ScreenCsm*>(csm);
  screen->gui_id = p.tasks().create_gui(&gui->gui);
  // Kinds with bearer 0 keep the GUI's id in word 40.
  screen->word40 = kind.bearer ? kind.bearer : screen->gui_id;
}

int screen_onmessage(CSM_RAM* csm, GBS_MSG* msg) {
  // Only the destruction of this CSM's own GUI closes it.
  if (msg->msg == MSG_GUI_DESTROYED && reinterpret_cast<intptr_t>(msg->data0) == reinterpret_cast<ScreenCsm*>(csm)->gui_id)
    csm->state = CSM_STATE_CLOSE;
  return 1;
}

IDLE_CSM* idle_csm(Phone& p) { return reinterpret_cast<IDLE_CSM*>(p.tasks().find_csm(p.tasks().idle_csm_id())); }

// The call screen going (by the red key or the call's end) ends the call.
void screen_onclose(CSM_RAM* csm) {
  if (kind_index(csm) != kCallKind) return;
  Phone& p = phone();
  p.state().modes.calling = false;
  IDLE_CSM* idle = idle_csm(p);
  // Cleared only if the idle CSM still names this screen, since end_call may already have cleared
  // it.
  if (idle && idle->call_gui_id == reinterpret_cast<ScreenCsm*>(csm)->gui_id) idle->call_gui_id = 0;
}

// The descriptor of each kind, at its slot of the flash window.
const CSM_DESC* descriptor(int index) {
  const uintptr_t address = flash::kDescriptors + uintptr_t(index) * flash::kDescriptorSlot;
  static bool placed[kKindCount];
  // Each kind's descriptor is written once and reused after that; `index` must be below
  // kKindCount.
  if (!placed[index]) {
    const CSM_DESC desc = {
        .onMessage = screen_onmessage,
        .onCreate = screen_oncreate,
        .onClose = screen_onclose,
        .datasize = sizeof(ScreenCsm),
        .statesize = 1,
        .states = kStates,
        .maincsm_name = {},
    };
    flash::write(address, &desc, sizeof desc);
    placed[index] = true;
  }
  return reinterpret_cast<const CSM_DESC*>(address);
}

int service_onmessage(CSM_RAM*, GBS_MSG*) { return 1; }
void service_oncreate(CSM_RAM*) {}
void service_onclose(CSM_RAM*) {}

// Far above the screens' slots, so that screens added later keep theirs.
constexpr int kServiceSlot = 1000;

}  // namespace

void call_in(Phone& p, const std::string& number) {
  p.log().line("CALL IN " + number);
  p.state().modes.calling = true;
  p.tasks().phone_job([&p, number] {
    g_detail = number;
    // g_detail is set just before this call, so the create handler shows the caller's number.
    int id = p.tasks().create_csm(descriptor(kCallKind));
    auto* screen = reinterpret_cast<ScreenCsm*>(p.tasks().find_csm(id));
    // The idle CSM records the call screen's GUI so that end_call can close it.
    if (IDLE_CSM* idle = idle_csm(p); idle && screen) idle->call_gui_id = screen->gui_id;
    p.tasks().post(MMI_CEPID, MSG_INCOMING_CALL, 0, nullptr, nullptr);
  });
}

void end_call(Phone& p) {
  p.state().modes.calling = false;
  IDLE_CSM* idle = idle_csm(p);
  if (!idle || !idle->call_gui_id) return;
  int gui = idle->call_gui_id;
  // Cleared before closing, so screen_onclose finds nothing left to clear.
  idle->call_gui_id = 0;
  p.tasks().close_gui(gui);
}

const CSM_DESC* service_csm_desc(int n) {
  const uintptr_t address = flash::kDescriptors + uintptr_t(kServiceSlot + n) * flash::kDescriptorSlot;
  const CSM_DESC desc = {
      .onMessage = service_onmessage,
      .onCreate = service_oncreate,
      .onClose = service_onclose,
      .datasize = sizeof(CSM_RAM),
      .statesize = 1,
      .states = kStates,
      .maincsm_name = {},
  };
  // Written on every call, at slot kServiceSlot + n.
  flash::write(address, &desc, sizeof desc);
  return reinterpret_cast<const CSM_DESC*>(address);
}

std::vector<PhoneCsmEntry> phone_csm_table() {
  std::vector<PhoneCsmEntry> table;
  for (int i = 0; i < kKindCount; ++i)
    table.push_back({kKinds[i].name, kKinds[i].title, flash::kDescriptors + uintptr_t(i) * flash::kDescriptorSlot,
                     kKinds[i].bearer});
  for (int n = 0; n < kServiceCsms; ++n)
    table.push_back({"", "", flash::kDescriptors + uintptr_t(kServiceSlot + n) * flash::kDescriptorSlot, 0});
  return table;
}

std::vector<std::string> phone_screen_names() {
  std::vector<std::string> names;
  for (const Kind& k : kKinds) names.push_back(k.name);
  return names;
}

bool open_phone_screen(Phone& p, std::string_view name, const std::string& detail) {
  for (int i = 0; i < kKindCount; ++i) {
    if (name != kKinds[i].name) continue;
    p.log().line(std::string("SCREEN ") + kKinds[i].name);
    // Opened as the loader starts a program: on top, outside any handler.
    p.tasks().phone_job([&p, i, detail] {
      g_detail = detail;
      p.tasks().create_csm(descriptor(i));
    });
    return true;
  }
  return false;
}

}  // namespace sim
