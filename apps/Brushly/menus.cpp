// The menus over the canvas: main, colours, the channel editor, picture and tools.
#include "brushly.h"

// IsChoice takes SK_SELECT and SK_CONFIRM as choosing an item; SK_BACK is also watched in the
// picture menu.
#define SK_SELECT 0x18
#define SK_BACK 0x01
#define SK_CONFIRM 0x3D
// Each label string has room for this many characters.
#define LABEL_SIZE 30
// A long press changes a picture side by this much, and a press by 1.
#define SIZE_STEP 5
// A long press changes a channel by this much, and a press by 1.
#define CHANNEL_STEP 10
// The inset of the channel editor's preview from the screen's left and right sides.
#define PREVIEW_INSET 20

static const char txt_select[] = "\xE2\xFB\xE1\xEE\xF0";  // "select"
static const char txt_back[] = "\xED\xE0\xE7\xE0\xE4";    // "back"
static const char txt_save[] = "\xF1\xEE\xF5\xF0.";       // "save"
static const char about_text[] =
    "Brushly v0.03.1b\n\xCF\xF0\xEE\xF1\xF2\xEE\xE9 \xF0\xE5\xE4\xE0\xEA\xF2\xEE\xF0 "
    "\xEA\xE0\xF0\xF2\xE8\xED\xEE\xEA";  // "a simple picture editor"

// The order matches mm_onkey's cases 0 to 5.
static const char* const mmitem[6] = {
    "\xF6\xE2\xE5\xF2\xE0",                          // colours
    "\xEA\xE0\xF0\xF2\xE8\xED\xEA\xE0",              // picture
    "\xE8\xED\xF1\xF2\xF0\xF3\xEC\xE5\xED\xF2\xFB",  // tools
    "\xF1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC",          // save
    "\xEE \xFD\xEB\xFC\xF4\xE5",                     // about
    "\xE2\xFB\xF5\xEE\xE4",                          // exit
};
// The chosen index becomes ednm: 0 is COL_1, 1 is COL_2, 2 is COL_BACK.
static const char* const colmitem[3] = {"\xF6\xE2\xE5\xF2 1", "\xF6\xE2\xE5\xF2 2", "\xF4\xEE\xED"};
static const char* const scmitem[3] = {"red", "green", "blue"};
// Indexed by pic_mod: PIC_MOD_8, PIC_MOD_16, PIC_MOD_32.
static const char* const pictype[3] = {"8\xE1\xE8\xF2", "16\xE1\xE8\xF2", "24\xE1\xE8\xF2+\xE0\xEB\xFC\xF4\xE0"};
static const char* const picmitem[2] = {"\xF8\xE8\xF0\xE8\xED\xE0", "\xE2\xFB\xF1\xEE\xF2\xE0"};  // width, height

static const int menusoftkeys[3] = {0, 1, 2};
// The two tables differ only in the first label, which patch_header sets; the channel editor and
// the picture menu use save_skt.
static SOFTKEY_DESC menu_sk[3] = {{SK_SELECT, 0, 0}, {SK_BACK, 0, 0}, {SK_CONFIRM, 0, int32_t(LGP_CONFIRM_PICTURE)}};
static SOFTKEY_DESC save_sk[3] = {{SK_SELECT, 0, 0}, {SK_BACK, 0, 0}, {SK_CONFIRM, 0, int32_t(LGP_CONFIRM_PICTURE)}};
static const SOFTKEYSTAB menu_skt = {menu_sk, 3};
static const SOFTKEYSTAB save_skt = {save_sk, 3};

// The headers and softkeys take the text's address in their 32-bit id field.
static int32_t Text(const char* s) { return int32_t(reinterpret_cast<intptr_t>(s)); }

// Headers: the rectangle follows the screen, the title is an 8-bit text.
static HEADER_DESC mm_hdr, colm_hdr, scm_hdr, picm_hdr, instm_hdr;

// Called before each CreateMenu; it also resets every softkey label, so the labels never depend on
// which menu opened first.
static void patch_header(HEADER_DESC* hdr, const char* title) {
  hdr->rc = RECT{0, 0, int16_t(ScreenW() - 1), int16_t(HeaderH() - 1)};
  hdr->icon = nullptr;
  hdr->lgp_id = Text(title);
  hdr->lgp_null = 0x7FFF;
  menu_sk[0].lgp_id = Text(txt_select);
  menu_sk[1].lgp_id = save_sk[1].lgp_id = Text(txt_back);
  save_sk[0].lgp_id = Text(txt_save);
}

// An item and the string of its label; false when the menu has no room.
static bool NewItem(void* gui, void** it, WSHDR** ws) {
  *it = AllocMenuItem(gui);
  *ws = AllocMenuWS(gui, LABEL_SIZE);
  // Both allocations are tried; if either fails the item is left without a text.
  return *it && *ws;
}

// A label of a text in `fmt` ("%t", "<%t>").
static void SetItem(void* gui, int item, const char* fmt, const char* text) {
  void* it;
  WSHDR* ws;
  if (!NewItem(gui, &it, &ws)) return;
  wsprintf(ws, fmt, text);
  SetMenuItemText(gui, it, ws, item);
}

// A value with its name: "<%d %t>".
static void SetValueItem(void* gui, int item, int value, const char* name) {
  void* it;
  WSHDR* ws;
  if (!NewItem(gui, &it, &ws)) return;
  wsprintf(ws, "<%d %t>", value, name);
  SetMenuItemText(gui, it, ws, item);
}

static int IsChoice(GUI_MSG* msg) {
  // Only a key down counts, so a long press never chooses.
  return MsgId(msg->gbsmsg) == KEY_DOWN && (msg->keys == SK_SELECT || msg->keys == SK_CONFIRM);
}

// No extra drawing for any menu but the channel editor.
static void menu_ghook(void*, int) {}

// --- tools -------------------------------------------------------------------------------------
static void instm_iconhndl(void* gui, int item) { SetItem(gui, item, "%t", instmitem[item]); }

// As the other handlers use it, 1 closes the menu, -1 keeps it open and 0 leaves the key to the
// menu.
static int instm_onkey(void* gui, GUI_MSG* msg) {
  if (!IsChoice(msg)) return 0;
  inst_type = uint8_t(GetCurMenuItem(gui));
  return 1;
}

static const MENU_DESC instm = {8, instm_onkey, menu_ghook, menusoftkeys, &menu_skt, 0x10, instm_iconhndl,
                                nullptr, nullptr, 0};

void create_instm(void) {
  patch_header(&instm_hdr, "\xE8\xED\xF1\xF2\xF0\xF3\xEC\xE5\xED\xF2\xFB");  // tools
  CreateMenu(0, 0, &instm, &instm_hdr, 0, 4, nullptr, nullptr);
}

// --- the channel editor ------------------------------------------------------------------------
static void scm_iconhndl(void* gui, int item) { SetValueItem(gui, item, edcl[item], scmitem[item]); }

// Select stores the edited colour through colset and closes the editor; the confirm key is used up
// without storing.
static int scm_onkey(void* gui, GUI_MSG* msg) {
  int id = MsgId(msg->gbsmsg);
  if (id == KEY_DOWN && msg->keys == SK_SELECT) {
    colset();
    return 1;
  }
  if (id == KEY_DOWN && msg->keys == SK_CONFIRM) return -1;
  // Other message ids give step 0, so they fall through to return 0.
  int step = id == KEY_DOWN ? 1 : id == LONG_PRESS ? CHANNEL_STEP : 0;
  int sign = msg->keys == '4' ? -1 : msg->keys == '6' ? 1 : 0;
  if (step && sign) {
    int channel = GetCurMenuItem(gui);
    // Channels wrap as uint8_t: 0 - 1 gives 255, and 250 + 10 gives 4.
    edcl[channel] = uint8_t(edcl[channel] + sign * step);
    RefreshGUI();
  }
  return 0;
}

// After each draw, a rectangle filled with edcl previews the colour being edited.
static void scm_ghook(void*, int cmd) {
  if (cmd != MENU_HOOK_DRAWN) return;
  DrawRectangle(PREVIEW_INSET, scr_h - sk_h - 40, scr_w - PREVIEW_INSET - 1, scr_h - sk_h - 10, 0,
                GetPaletteAdrByColorIndex(0), reinterpret_cast<const char*>(edcl));
}

static const MENU_DESC scm = {8, scm_onkey, scm_ghook, menusoftkeys, &save_skt, 0x10, scm_iconhndl,
                              nullptr, nullptr, 0};

// On every opening, whatever the slot, the current background is kept in COL_SAVED_BACK so that
// cangefon can find the old background's pixels after the new one is stored.
static void create_scm(void) {
  for (int i = 0; i < 3; ++i) {
    edcl[i] = COL[ednm][i];
    COL[COL_SAVED_BACK][i] = COL[COL_BACK][i];
  }
  patch_header(&scm_hdr, "\xE2\xFB\xE1\xEE\xF0 \xF6\xE2\xE5\xF2\xE0");  // colour choice
  CreateMenu(0, 0, &scm, &scm_hdr, 0, 3, nullptr, nullptr);
}

// --- colours -----------------------------------------------------------------------------------
static void colm_iconhndl(void* gui, int item) { SetItem(gui, item, "%t", colmitem[item]); }

static int colm_onkey(void* gui, GUI_MSG* msg) {
  if (!IsChoice(msg)) return 0;
  ednm = uint8_t(GetCurMenuItem(gui));
  create_scm();
  // The colour menu stays open under the editor, so leaving the editor comes back here.
  return -1;
}

static const MENU_DESC colm = {8, colm_onkey, menu_ghook, menusoftkeys, &menu_skt, 0x10, colm_iconhndl,
                               nullptr, nullptr, 0};

void create_colm(void) {
  patch_header(&colm_hdr, "\xEC\xE5\xED\xFE \xF6\xE2\xE5\xF2\xEE\xE2");  // colour menu
  CreateMenu(0, 0, &colm, &colm_hdr, 0, 3, nullptr, nullptr);
}

// --- picture -----------------------------------------------------------------------------------
static uint16_t pic_ww, pic_hh;
static uint8_t pic_modd;

static void picm_iconhndl(void* gui, int item) {
  // Rows 0 and 1 show width and height, row 2 the display mode.
  if (item < 2)
    SetValueItem(gui, item, item ? pic_hh : pic_ww, picmitem[item]);
  else
    SetItem(gui, item, "<%t>", pictype[pic_modd]);
}

// Sides stay within 1..255; a picture from a file keeps its size.
static void ChangeSide(uint16_t* side, int by) {
  if (opened) return;
  // From 3, minus 5 gives 1; from 253, plus 5 gives 255.
  int v = *side + by;
  *side = uint16_t(v < 1 ? 1 : v > PIC_MAX ? PIC_MAX : v);
}

// A failed allocation leaves the picture as it was, and the menu open.
static int ConfirmPicture(void) {
  uint16_t w = pic_w, h = pic_h;
  uint8_t mode = pic_mod;
  // crpic reads the globals, so the new values go there first and the old ones come back on
  // failure.
  pic_w = pic_ww;
  pic_h = pic_hh;
  pic_mod = pic_modd;
  if (crpic() != 0) {
    pic_w = w;
    pic_h = h;
    pic_mod = mode;
    ShowMSG(1, NOT_ENOUGH_MEMORY);
    return -1;
  }
  // From now on the back key closes the menu without asking to exit.
  startt = 0;
  // The cursor moves inside a smaller picture: at width 39, x 39 becomes 38.
  if (cur_x >= pic_w) cur_x = uint16_t(pic_w - 1);
  if (cur_y >= pic_h) cur_y = uint16_t(pic_h - 1);
  return 1;
}

static int picm_onkey(void* gui, GUI_MSG* msg) {
  int id = MsgId(msg->gbsmsg);
  if (IsChoice(msg)) return ConfirmPicture();
  int step = id == KEY_DOWN ? 1 : id == LONG_PRESS ? SIZE_STEP : 0;
  int sign = msg->keys == '4' ? -1 : msg->keys == '6' ? 1 : 0;
  if (step && sign) {
    switch (GetCurMenuItem(gui)) {
      case 0: ChangeSide(&pic_ww, sign * step); break;
      case 1: ChangeSide(&pic_hh, sign * step); break;
      // The display mode wraps through three: from 0, minus 1 gives (0 + 3 - 1) % 3 = 2.
      default: pic_modd = uint8_t((pic_modd + 3 + sign) % 3);
    }
    RefreshGUI();
    return -1;
  }
  // Before the first picture the menu is left only by exiting.
  if (startt && id == KEY_DOWN && (msg->keys == SK_BACK || msg->keys == RED_BUTTON)) {
    AskExit();
    return -1;
  }
  return 0;
}

static const MENU_DESC picm = {8, picm_onkey, menu_ghook, menusoftkeys, &save_skt, 0x10, picm_iconhndl,
                               nullptr, nullptr, 0};

// The menu starts from the picture's current size and mode.
void create_picm(void) {
  pic_ww = pic_w;
  pic_hh = pic_h;
  pic_modd = pic_mod;
  patch_header(&picm_hdr, "\xEC\xE5\xED\xFE \xEA\xE0\xF0\xF2\xE8\xED\xEA\xE8");  // picture menu
  CreateMenu(0, 0, &picm, &picm_hdr, 0, 3, nullptr, nullptr);
}

// --- main --------------------------------------------------------------------------------------
static void mm_iconhndl(void* gui, int item) { SetItem(gui, item, "%t", mmitem[item]); }

static int mm_onkey(void* gui, GUI_MSG* msg) {
  if (!IsChoice(msg)) return 0;
  switch (GetCurMenuItem(gui)) {
    case 0: create_colm(); break;
    case 1: create_picm(); break;
    case 2: create_instm(); break;
    case 3: saveBMP(); break;
    case 4: ShowMSG(1, about_text); break;
    case 5: AskExit(); break;
  }
  // Every choice returns -1, so the main menu stays under a submenu, a saved message or the about
  // text.
  return -1;
}

static const MENU_DESC mm = {8, mm_onkey, menu_ghook, menusoftkeys, &menu_skt, 0x10, mm_iconhndl,
                             nullptr, nullptr, 0};

void create_mm(void) {
  patch_header(&mm_hdr, "\xC3\xEB\xE0\xE2\xED\xEE\xE5 \xEC\xE5\xED\xFE");  // main menu
  CreateMenu(0, 0, &mm, &mm_hdr, 0, 6, nullptr, nullptr);
}
