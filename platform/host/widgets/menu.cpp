// The menu's life and keys: opening, the GUI methods, the hooks, its items.
#include "widgets/menu.h"

#include <algorithm>
#include <map>
#include <vector>

#include <firmware/constants.h>

#include "family/family.h"
#include "phone.h"
#include "screen/screen.h"
#include "tasks/tasks.h"
#include "text/wide.h"
#include "widgets/gui_kinds.h"
#include "widgets/key_handler.h"
#include "widgets/menu_internal.h"

namespace sim {

// Required because a Menu is reached from a pointer to its first member `gui` by reinterpret_cast,
// in `of` and for the GUI pointer passed to the hooks.
static_assert(std::is_standard_layout_v<Menu>);

namespace {

// Every GUI these methods receive is the `gui` member at the start of a Menu.
Menu& of(GUI* gui) { return *reinterpret_cast<Menu*>(gui); }

void call_hook(Menu& m, int cmd) {
  if (auto hook = m.desc().ghook) Phone::current().call(hook, static_cast<void*>(&m.gui), cmd);
}

// Soft keys by the key that presses them; -1 for other keys.
int soft_position(int key) {
  switch (key) {
    case LEFT_SOFT: return SOFTKEY_LEFT;
    case RIGHT_SOFT: return SOFTKEY_RIGHT;
    case ENTER_BUTTON: return SOFTKEY_CENTRE;
    default: return -1;
  }
}

// Wraps at both ends: with 5 items, step +1 from 4 gives 0, and step -1 from 0 gives 4. A cursor
// at or past the count, left by set_menu_count or set_menu_cursor, counts as the last item.
// Example: cursor 9 and count 5 give 3 going up and 0 going down.
void move_cursor(Menu& m, int step) {
  if (m.count <= 0) {
    m.cursor = 0;
    return;
  }
  int at = std::min(m.cursor, m.count - 1);
  if (step > 0) m.cursor = m.cursor >= m.count - 1 ? 0 : at + 1;
  if (step < 0) m.cursor = at <= 0 ? m.count - 1 : at - 1;
}

void on_redraw(GUI* gui) {
  Menu& m = of(gui);
  draw_menu(Phone::current(), m);
  // Told after the drawing, so the program can draw over the menu.
  call_hook(m, MENU_HOOK_DRAWN);
}

void on_create(GUI* gui, void* (*)(int)) { gui->state = GUI_STATE_CREATED; }

void on_close(GUI* gui, void (*)(void*)) {
  Menu& m = of(gui);
  gui->state = GUI_STATE_CLOSED;
  // told_focus makes sure the hook hears 9 at most once after each 10, whether closing or
  // unfocusing comes first.
  if (m.told_focus) {
    m.told_focus = 0;
    call_hook(m, MENU_HOOK_UNFOCUS);
  }
}

void on_focus(GUI* gui, void* (*)(int), void (*)(void*)) {
  Menu& m = of(gui);
  gui->state = GUI_STATE_FOCUSED;
  m.told_focus = 1;
  call_hook(m, MENU_HOOK_FOCUS);
}

void on_unfocus(GUI* gui, void (*)(void*)) {
  Menu& m = of(gui);
  // Only a focused GUI drops back to created; a closed one stays closed.
  if (gui->state == GUI_STATE_FOCUSED) gui->state = GUI_STATE_CREATED;
  if (m.told_focus) {
    m.told_focus = 0;
    call_hook(m, MENU_HOOK_UNFOCUS);
  }
}

int on_key(GUI* gui, GUI_MSG* msg) {
  Phone& phone = Phone::current();
  Menu& m = of(gui);
  // The key code is the low byte of submess. `keys` gets the soft-key table entry's key1 when the
  // key has one shown, otherwise the key itself.
  int key = msg->gbsmsg->submess & 0xFF;
  int what = msg->gbsmsg->msg;
  int position = soft_position(key);
  const SOFTKEY_DESC* soft = position < 0 ? nullptr : menu_soft_key(m, position);
  msg->keys = int16_t(soft ? soft->key1 : key);
  // Saved before the handler runs, because the handler may close the menu; after that, `m` must
  // not be used until find_gui has found the id again.
  int id = m.id;
  int result = MENU_KEY_DEFAULT;
  if (auto hook = m.desc().onkey) result = call_key_handler(phone, hook, gui, msg);
  // The handler may have closed the menu itself.
  if (!phone.tasks().find_gui(id)) return 0;
  if (result > 0) return 1;
  if (result < 0) {
    phone.tasks().pend_redraw();
    return 0;
  }
  // Releases (and any other message) get none of the menu's own handling.
  if (what != KEY_DOWN && what != LONG_PRESS) return 0;
  switch (key) {
    case UP_BUTTON: move_cursor(m, -1); break;
    case DOWN_BUTTON: move_cursor(m, 1); break;
    case RIGHT_SOFT:
    // Same result as a positive handler result.
    case RED_BUTTON: return 1;
    default: return 0;
  }
  phone.tasks().pend_redraw();
  return 0;
}

void on_destroy(GUI* gui, void (*)(void*)) {
  Menu& m = of(gui);
  Heap& heap = Phone::current().heap();
  // free_made reads m.state, so the state is deleted after it, and the record itself is released
  // last.
  free_made(heap, m);
  delete m.state;
  heap.release(&m);
}

// menu_of recognises a menu by the address of this table.
const GUI_METHODS kMenuMethods = {
    .OnRedraw = on_redraw,
    .onCreate = on_create,
    .onClose = on_close,
    .onFocus = on_focus,
    .onUnfocus = on_unfocus,
    .OnKey = on_key,
    .slot6 = nullptr,
    .onDestroy = on_destroy,
    .method8 = nullptr,
    .method9 = nullptr,
    .slot10 = nullptr,
};

const GuiKind kMenuKind{.name = "menu", .methods = &kMenuMethods, .item = nullptr, .described_by_program = true};
const GuiKindEntry kMenuEntry(kMenuKind);

constexpr uint32_t kItemMagic = 0x4D49544D;  // "MTIM"

// An item passes only if it is a heap block of the record's size, carries the magic, and was made
// by this menu for the current drawing. An item kept from an earlier drawing has been freed and
// faults here.
MenuItemRecord& item_of(Phone& phone, Menu& m, void* item, const char* service) {
  auto* record = static_cast<MenuItemRecord*>(item);
  const HeapBlock* block = phone.heap().find(item);
  if (!block || block->size != sizeof(MenuItemRecord) || record->magic != kItemMagic ||
      std::find(m.state->made.begin(), m.state->made.end(), item) == m.state->made.end())
    phone.fault(std::string(service) + " with an item that is not this menu's (AllocMenuItem)");
  return *record;
}

}  // namespace

const SOFTKEY_DESC* menu_soft_key(const Menu& m, int position) {
  const MENU_DESC& d = m.desc();
  const SOFTKEYSTAB* table = d.softkeystab;
  if (!table || !table->desc) return nullptr;
  // Without a softkeys array, the position itself is the table entry. An entry outside the table
  // gives no key.
  int entry = d.softkeys ? d.softkeys[position] : position;
  return entry >= 0 && entry < table->n ? &table->desc[entry] : nullptr;
}

void free_made(Heap& heap, Menu& m) {
  for (void* block : m.state->made) heap.release(block);
  // Cleared after releasing, so a second call releases nothing twice.
  m.state->made.clear();
}

int open_menu(Phone& phone, const MENU_DESC* desc, const HEADER_DESC* header, int first, int count,
              void* user_pointer) {
  Heap& heap = phone.heap();
  // The record goes on the phone's heap, while MenuState lives on the host heap through new;
  // on_destroy frees both.
  auto* m = static_cast<Menu*>(heap.alloc(sizeof(Menu), 0, BlockKind::Phone));
  if (!m) return 0;
  *m = Menu{};
  m->state = new MenuState;
  const Screen& screen = phone.screen();
  m->canvas = RECT{0, 0, int16_t(screen.width() - 1), int16_t(screen.height() - 1)};
  m->gui.canvas = &m->canvas;
  m->gui.methods = &kMenuMethods;
  m->gui.definition = const_cast<MENU_DESC*>(desc);
  m->header = header;
  m->user_pointer = user_pointer;
  m->count = std::max(count, 0);
  // Example: a count of 3 with first item 5 starts the cursor at 0. A negative count is taken as
  // 0.
  m->cursor = first >= 0 && first < m->count ? first : 0;
  m->id = phone.tasks().create_gui(&m->gui);
  return m->id;
}

Menu& menu_of(Phone& phone, void* gui, const char* service) {
  const HeapBlock* block = phone.heap().find(gui);
  if (!block || block->kind != BlockKind::Phone || block->size != sizeof(Menu) ||
      static_cast<GUI*>(gui)->methods != &kMenuMethods)
    phone.fault(std::string(service) + " on a GUI that is not a menu");
  return of(static_cast<GUI*>(gui));
}

void* alloc_menu_item(Phone& phone, Menu& m) {
  auto* item = static_cast<MenuItemRecord*>(phone.heap().alloc(sizeof(MenuItemRecord), 0, BlockKind::Phone));
  if (!item) return nullptr;
  *item = MenuItemRecord{nullptr, nullptr, -1, kItemMagic};
  m.state->made.push_back(item);
  return item;
}

WSHDR* alloc_menu_ws(Phone& phone, Menu& m, int capacity) {
  WSHDR* ws = ws_alloc(phone.heap(), capacity, 0);
  if (ws) m.state->made.push_back(ws);
  return ws;
}

// The icon list is read from the record here, so SetMenuItemIconArray has to come before
// SetMenuItemText for the pictures to show. The text is copied into the row, so freeing the
// strings after the drawing leaves the row intact.
void set_menu_item_text(Phone& phone, Menu& m, void* item, WSHDR* text, int index) {
  MenuItemRecord& record = item_of(phone, m, item, "SetMenuItemText");
  record.text = text;
  record.index = index;
  if (index < 0 || index >= m.count) return;  // nothing past the count is shown
  MenuRow& row = m.state->rows[index];
  row.text = text ? ws_text(text) : std::u16string();
  row.icons.clear();
  // The icon list ends at its first 0.
  for (const int* icon = record.icons; icon && *icon; ++icon) row.icons.push_back(*icon);
}

void set_menu_item_icons(Phone& phone, Menu& m, void* item, const int* icons) {
  item_of(phone, m, item, "SetMenuItemIconArray").icons = icons;
}

// Choices are never cleared by draw_menu, so they hold across drawings until set again.
void set_menu_item_icon(Menu& m, int index, int icon) { m.state->icon_choice[index] = icon; }

int menu_cursor(const Menu& m) { return m.cursor; }

// Not capped at the count; draw_menu clamps it when choosing the rows.
void set_menu_cursor(Phone& phone, Menu& m, int index) {
  m.cursor = std::max(index, 0);
  phone.tasks().pend_redraw();
}

void set_menu_count(Phone& phone, Menu& m, int count) {
  // The cursor is left as it is, even past the new count.
  m.count = std::max(count, 0);
  phone.tasks().pend_redraw();
}

void* menu_user_pointer(const Menu& m) { return m.user_pointer; }

}  // namespace sim
