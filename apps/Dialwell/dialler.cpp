// The patched dialler: its key handler, hook and number drawing are ours while it is on top; the
// list is drawn as a five-row box over its lower part, and the number moves into a fixed
// rectangle above it.
#include "dialwell.h"

#define PALETTE_TEXT_BACKGROUND 23
#define FONT_ROW 2
#define FONT_HIGHLIGHT 3
#define ROWS 5
#define SCRATCH_CAPACITY 256
// These are timer delays in ticks, and main.cpp counts 216 ticks a second. A scrolling name
// therefore pauses one second at each end and advances one step every eighth of a second.
#define SCROLL_PAUSE 216
#define SCROLL_STEP 27
#define NUMBER_LIMIT 39

int IS_DIAL;
static GUI* patched_gui;
// The dialler's own definition, kept so UnpatchLiveDialler can restore it. The dialler runs on
// ed_desc_copy, whose key handler and hook are replaced.
static const void* own_desc;
static DIALLER_DESC ed_desc_copy;
static int (*old_ed_onkey)(GUI*, GUI_MSG*);
static void (*old_ed_ghook)(GUI*, int);
static DIALLER_NUMBER* patched_item;
static const DIALLER_NUMBER_METHODS* own_methods;
static DIALLER_NUMBER_METHODS ed_methods_copy;
static void (*old_ed_redraw)(void*);
static const RECT ed_rect = {6, 40, 126, 100};
static GBSTMR scroll_tmr;
static int scroll_max, scroll_pos;
static WSHDR* typed;    // what search_ws points at while the dialler is patched
static WSHDR* scratch;  // a row's name with its marks
static const char clBlack[4] = {0, 0, 0, 0x64};

static IDLE_CSM* IdleCsm(void) { return reinterpret_cast<IDLE_CSM*>(FindCSMbyID(CSM_root()->idle_id)); }

int IdleGuiOnTop(void) {
  IDLE_CSM* idle = IdleCsm();
  return idle && IsGuiOnTop(idle->gui_id);
}

int DiallerOnTop(void) {
  IDLE_CSM* idle = IdleCsm();
  return idle && idle->dialler_id && IsGuiOnTop(idle->dialler_id);
}

void StopScrolling(void) {
  GBS_DelTimer(&scroll_tmr);
  scroll_max = scroll_pos = 0;
}

// Example with scroll_max 3: positions 1 and 2 follow at SCROLL_STEP, and 3 is held for
// SCROLL_PAUSE. Then the name returns to 0 and is held there for SCROLL_PAUSE again.
static void scroll_timer_proc(GBSTMR*) {
  if (!scroll_max) return;
  if (scroll_pos >= scroll_max) {
    scroll_pos = 0;
    GBS_StartTimerProc(&scroll_tmr, SCROLL_PAUSE, scroll_timer_proc);
  } else {
    ++scroll_pos;
    GBS_StartTimerProc(&scroll_tmr, scroll_pos == scroll_max ? SCROLL_PAUSE : SCROLL_STEP, scroll_timer_proc);
  }
  REDRAW();
}

static int TypedLength(void) { return search_ws ? wstrlen(search_ws) : 0; }

// The number into the fixed rectangle above the list, unless no list can show.
static void RectOverride(GUI* gui) {
  if (search_ws) {
    int n = TypedLength();
    if (n >= SEARCH_MAX_TYPED || (n == 1 && !ENA_ONECHAR_SEARCH)) return;
  }
  DIALLER_DISPLAY* display = reinterpret_cast<DIALLER_GUI*>(gui)->display;
  if (!display) return;
  if (display->number_rect) *display->number_rect = ed_rect;
  auto* frame = static_cast<DIALLER_FRAME*>(GetDataOfItemByID(display, DIALLER_ITEM));
  if (frame && frame->rect) *frame->rect = ed_rect;
}

static void DrawHighlighted(const CLIST* r, int y, int right) {
  int w = Get_WS_width(r->icons, FONT_HIGHLIGHT);
  // Example: a 140-pixel name and 10-pixel icons in a row ending at 129 overflow by 25. This
  // starts the timer if it was idle, while a name that fits stops it.
  int overflow = Get_WS_width(r->name, FONT_HIGHLIGHT) + w + 4 - right;
  if (overflow < 0) {
    StopScrolling();
  } else {
    if (!scroll_max) GBS_StartTimerProc(&scroll_tmr, SCROLL_PAUSE, scroll_timer_proc);
    scroll_max = overflow;
  }
  int bottom = y + GetFontYSIZE(FONT_HIGHLIGHT) + 3;
  const char* background = GetPaletteAdrByColorIndex(PALETTE_TEXT_BACKGROUND);
  DrawRectangle(2, y + 2, right, bottom, 0, COLOR_SELECTED_BRD, COLOR_SELECTED_BG);
  DrawScrollString(r->name, 3, y + 4, right - 2 - w, bottom, scroll_pos + 1, FONT_HIGHLIGHT, 0x80, COLOR_SELECTED,
                   background);
  DrawString(r->icons, right - 1 - w, y + 4, right - 2, bottom, FONT_HIGHLIGHT, 0x80, COLOR_SELECTED, background);
}

static void DrawRow(const CLIST* r, int y, int right) {
  // The marks are made on a scratch copy, so CompareStrT9 in T9_MARK mode never gets the list's
  // own string.
  wstrcpy(scratch, r->name);
  CompareStrT9(scratch, search_ws, T9_MARK);
  DrawString(scratch, 3, y + 4, right - 1, y + GetFontYSIZE(FONT_ROW) + 3, FONT_ROW, 0x80, COLOR_NOTSELECTED,
             GetPaletteAdrByColorIndex(PALETTE_TEXT_BACKGROUND));
}

static void my_ed_redraw(void* data) {
  // The dialler draws itself first and the box goes over it. Nothing is added without a list or
  // typed text, or once the text reaches SEARCH_MAX_TYPED.
  old_ed_redraw(data);
  if (!clist || !search_ws || TypedLength() >= SEARCH_MAX_TYPED) return;
  int h = GetFontYSIZE(FONT_ROW) + 1;
  // Example: a 176-pixel screen, 18-pixel soft keys and a 14-pixel row font give h = 15. The box
  // then runs from 78 to 156, room for ROWS rows.
  int top = ScreenH() - SoftkeyH() - ROWS * h - 5;
  int bottom = ScreenH() - SoftkeyH() - 2;
  int sw = ScreenW();
  DrawRectangle(1, top, sw - 2, bottom, 0, COLOR_MENU_BRD, COLOR_MENU_BK);
  int n = ListCount();
  int right = sw - 3;
  if (n >= ROWS + 1 && COLOR_SCROLLBAR[3]) {
    right = sw - 6;
    DrawLine(sw - 4, top + 2, sw - 4, bottom - 2, 0, clBlack);
    int span = bottom - top - 4;
    int y1 = top + 2 + cursor * span / n;
    DrawRectangle(sw - 5, y1, sw - 3, y1 + span / n + 1, 0, COLOR_SCROLLBAR, COLOR_SCROLLBAR);
  }
  // From the third contact on, the window starts two before the cursor, so the highlight sits on
  // the middle row. Before that, the list starts at its head.
  int highlighted = cursor < 2 ? cursor : 2;
  const CLIST* r = ListAt(cursor < 2 ? 0 : cursor - 2);
  for (int k = 0; k < ROWS && r; ++k, r = r->next) {
    int y = top + k * h;
    if (k == highlighted)
      DrawHighlighted(r, y, right);
    else
      DrawRow(r, y, right);
  }
}

static void my_ed_ghook(GUI* gui, int cmd) {
  // Only the first hook call after PatchDialler does this: the number item's methods become a copy
  // with our redraw, and the state moves to LIST_WANTED. If the item is not found yet, the next
  // call tries again.
  if (list_state == LIST_PATCHED) {
    auto* item = static_cast<DIALLER_NUMBER*>(GetDataOfItemByID(gui, DIALLER_ITEM));
    if (item && item->methods) {
      own_methods = item->methods;
      ed_methods_copy = *own_methods;
      old_ed_redraw = ed_methods_copy.redraw;
      ed_methods_copy.redraw = my_ed_redraw;
      item->methods = &ed_methods_copy;
      patched_item = item;
      list_state = LIST_WANTED;
    }
  }
  old_ed_ghook(gui, cmd);
  if (cmd == DIALOG_HOOK_UPDATE) {
    EDITCONTROL ec;
    if (ExtractEditControl(gui, DIALLER_NUMBER_CONTROL, &ec) && ec.pWS) {
      // The build reads our copy: it may run after the dialler (and its text) are gone.
      LockSched();
      CutWSTR(typed, 0);
      int n = wstrlen(ec.pWS);
      for (int i = 1; i <= n && i <= SEARCH_CAPACITY; ++i) wsAppendChar(typed, ec.pWS->wsbody[i]);
      search_ws = typed;
      UnlockSched();
      // A build starts only from LIST_WANTED, so one already queued or running is not queued
      // twice.
      if (n < SEARCH_MAX_TYPED && list_state == LIST_WANTED) {
        cursor = 0;
        list_state = LIST_QUEUED;
        SUBPROC(reinterpret_cast<void*>(ConstructList));
      }
    }
  }
  RectOverride(gui);
}

// Keys that change the typed text: digits, '*', '#', and both soft keys (this dialler erases with
// the right one).
static int IsTypedKey(int key) {
  return (key >= '0' && key <= '9') || key == '*' || key == '#' || key == LEFT_SOFT || key == RIGHT_SOFT;
}

static int OwnHandling(GUI* gui, GUI_MSG* msg) {
  int result = old_ed_onkey(gui, msg);
  RectOverride(gui);
  return result;
}

static int my_ed_onkey(GUI* gui, GUI_MSG* msg) {
  sms_mode = 0;
  int m = MsgId(msg->gbsmsg);
  int key = MsgKey(msg->gbsmsg);
  int pressed = m == KEY_DOWN || m == LONG_PRESS;
  if (key == RIGHT_BUTTON && m == KEY_DOWN) {
    EDITCONTROL ec;
    // The right key counts only with the edit cursor after the last character: for "123", length
    // 3, the position is 4. Otherwise, or when CallChoice leaves it, the dialler handles the key.
    if (ExtractEditControl(gui, DIALLER_NUMBER_CONTROL, &ec) && EDIT_GetCursorPos(gui) - 1 == wstrlen(ec.pWS)) {
      sms_mode = 1;
      int taken = CallChoice();
      if (taken != CALL_CHOICE_NOT_TAKEN) return taken;
    }
    return OwnHandling(gui, msg);
  }
  if (key == GREEN_BUTTON) {
    int taken = CallChoice();
    return taken != CALL_CHOICE_NOT_TAKEN ? taken : OwnHandling(gui, msg);
  }
  // Up and Down only move the cursor, which stays between 0 and the last contact (0 on an empty
  // list), and -1 is returned.
  if (key == UP_BUTTON || key == DOWN_BUTTON) {
    msg->keys = 0;  // the dialler never sees them
    if (pressed) {
      // A cursor the user placed is kept on its contact by InsertSorted as contacts are inserted
      // before it. Typing clears this.
      cursor_moved = 1;
      StopScrolling();
      if (key == UP_BUTTON) {
        if (cursor) --cursor;
      } else {
        int n = ListCount();
        if (cursor < n - 1)
          ++cursor;
        else if (!n)
          cursor = 0;
      }
    }
    RectOverride(gui);
    return -1;
  }
  // Enter calls the typed digits as they are, whatever contact is highlighted. At most
  // NUMBER_LIMIT characters are taken.
  if (key == ENTER_BUTTON) {
    EDITCONTROL ec;
    char number[NUMBER_LIMIT + 1];
    if (ExtractEditControl(gui, DIALLER_NUMBER_CONTROL, &ec)) {
      ws_2str(ec.pWS, number, NUMBER_LIMIT);
      MakeVoiceCall(number, 0x10, 0x2FFF);
    }
    RectOverride(gui);
    return 0;
  }
  if (IsTypedKey(key) && m == KEY_DOWN) {
    cursor_moved = 0;
    StopScrolling();
    // Any state from LIST_COMPLETE up becomes LIST_WANTED. A running build then sees it is no
    // longer LIST_BUILDING, stops, and its partial list is freed. The next update hook queues a
    // new build.
    if (list_state >= LIST_COMPLETE) list_state = LIST_WANTED;
  }
  return OwnHandling(gui, msg);
}

void PatchDialler(void) {
  if (!DiallerOnTop()) return;
  GUI* gui = GetTopGUI();
  if (!gui || list_state != LIST_IDLE || IS_DIAL) return;
  own_desc = gui->definition;
  memcpy(&ed_desc_copy, own_desc, sizeof ed_desc_copy);
  old_ed_onkey = ed_desc_copy.onkey;
  old_ed_ghook = ed_desc_copy.global_hook;
  ed_desc_copy.onkey = my_ed_onkey;
  ed_desc_copy.global_hook = my_ed_ghook;
  gui->definition = &ed_desc_copy;
  patched_gui = gui;
  patched_item = nullptr;
  scroll_pos = 0;
  list_state = LIST_PATCHED;
  IS_DIAL = 1;
}

// The dialler still open is pointed back at its own records, so that nothing calls into an
// image that is gone.
static void UnpatchLiveDialler(void) {
  IDLE_CSM* idle = IdleCsm();
  // Restores only if the idle screen's dialler id still resolves to the very GUI that was patched.
  if (!patched_gui || !idle || !idle->dialler_id || FindGUIbyId(idle->dialler_id, nullptr) != patched_gui) return;
  patched_gui->definition = const_cast<void*>(own_desc);
  if (patched_item) patched_item->methods = own_methods;
}

void ResetDialler(void) {
  IS_DIAL = 0;
  // LIST_IDLE also makes a build in the worker task stop at its next record and discard its list.
  list_state = LIST_IDLE;
  search_ws = nullptr;
  patched_gui = nullptr;
  patched_item = nullptr;
  FreeCLIST();
  StopScrolling();
}

int DiallerStart(void) {
  typed = AllocWS(SEARCH_CAPACITY);
  scratch = AllocWS(SCRATCH_CAPACITY);
  return typed && scratch;
}

void DiallerClose(void) {
  UnpatchLiveDialler();
  ResetDialler();
}

void DiallerFree(void) {
  if (typed) FreeWS(typed);
  if (scratch) FreeWS(scratch);
  typed = scratch = nullptr;
}
