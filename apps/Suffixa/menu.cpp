// The menu of extensions and the two forms.
#include "suffixa.h"

#define TITLE_SIZE 32
#define QUESTION_SIZE 200
#define CENTRE_KEY 0x3D  // what the centre soft key reports
// Each field is a caption item followed by a text item, so field i's text is item 2 + 2i: ALTRUN,
// field 4, is item 10.
#define ITEM_FIRST_TEXT 2  // the editable texts are items 2, 4, ... 10

// Recorded from the menu's key handler; until a key arrives, RefreshMenu does nothing.
static void* menu_gui;
// Allocated once in CreateExtensionMenu and used for every form. Each holds a label, then a value,
// then the text edited so far.
static WSHDR* form_ws[FIELD_COUNT];  // the fields of the form being edited
static int editing = -1;             // section of the edit form; -1 for the new form
// The section's name as it was when the form opened. Save_ext is given it because the Ext field
// itself may have been changed.
static char editing_ext[FIELD_SIZE];
static char title[TITLE_SIZE];
// Kept for Removal, which gets the answer only after the question has been shown.
static char removing[FIELD_SIZE];
static char question[QUESTION_SIZE];

static const char* const labels[FIELD_COUNT] = {"Ext:", "RUN:", "SMALL:", "BIG:", "ALTRUN:"};
// Defaults of the new form: Ext and ALTRUN start empty.
static const char* const new_values[FIELD_COUNT] = {"", "0:\\Zbin\\.elf", "0:\\Zbin\\_SMALL.png", "0:\\Zbin\\_BIG.png",
                                                    ""};

static HEADER_DESC menu_hdr = {{0, 0, 131, 21}, nullptr, 0, LGP_NULL};
static HEADER_DESC form_hdr = {{0, 0, 131, 21}, nullptr, 0, LGP_NULL};
static SOFTKEY_DESC menu_sk[] = {
    {LEFT_SOFT, 0, 0},
    {RIGHT_SOFT, 0, 0},
    {CENTRE_KEY, 0, int32_t(LGP_CONFIRM_PICTURE)},
};
static const SOFTKEYSTAB menu_skt = {menu_sk, 3};
static const int menu_softkeys[] = {0, 1, 2};
static SOFTKEY_DESC save_key = {RIGHT_SOFT, 0, 0};
static const SOFTKEYSTAB no_softkeys = {nullptr, 0};

static int bm_menu_onkey(void* gui, GUI_MSG* msg);
static void bm_menu_ghook(void*, int) {}
static void bm_menu_iconhndl(void* gui, int item);
static const MENU_DESC bm_menu = {8,    bm_menu_onkey, bm_menu_ghook, menu_softkeys, &menu_skt, 0x10, bm_menu_iconhndl,
                                  nullptr, nullptr,   0};

static int ed1_onkey(GUI* data, GUI_MSG* msg);
static void ed1_ghook(GUI* data, int cmd);
static void* ed1_locret(void) { return nullptr; }
static INPUTDIA_DESC ed1_desc = {
    .flag = 1,
    .onkey = ed1_onkey,
    .global_hook = ed1_ghook,
    .locret = ed1_locret,
    .zero = 0,
    .softkeystab = &no_softkeys,
    .rc = {0, 22, 131, 153},
    .font = 4,
    .w100 = 100,
    .w101 = 101,
    .unk44 = {0, 0, 0},
};

// The address of the text, passed as the id that the header and soft key fields take.
static int32_t text_id(const char* text) { return int32_t(reinterpret_cast<intptr_t>(text)); }

static void bm_menu_iconhndl(void* gui, int item) {
  void* it = AllocMenuItem(gui);
  WSHDR* ws = AllocMenuWS(gui, FIELD_SIZE);
  if (!it || !ws) return;
  // An index past the list, or an empty name, shows "Error".
  const char* ext = item < sections_count ? sections[item].field[F_EXT] : "";
  wsprintf(ws, "%t", ext[0] ? ext : "Error");
  SetMenuItemText(gui, it, ws, item);
}

// The item count follows the list. With a non-empty list the cursor moves back onto its last item
// when it sits past it; with an empty list the cursor is left alone.
void RefreshMenu(void) {
  if (!menu_gui) return;
  Menu_SetItemCountDyn(menu_gui, sections_count);
  if (GetCurMenuItem(menu_gui) >= sections_count && sections_count > 0) SetCursorToMenuItem(menu_gui, sections_count - 1);
  RefreshGUI();
}

static void Removal(int answer) {
  // The list is reloaded even after "no". The loader is started only when the removal changed the
  // file.
  if (answer && del_ext(removing)) update_vara();
  load_data();
  RefreshMenu();
}

static int bm_menu_onkey(void* gui, GUI_MSG* msg) {
  menu_gui = gui;
  // Only key-down messages are handled here; everything else goes to the menu.
  if (MsgId(msg->gbsmsg) != KEY_DOWN) return MENU_KEY_DEFAULT;
  int item = GetCurMenuItem(gui);
  int listed = item >= 0 && item < sections_count;
  switch (msg->keys) {
    case LEFT_SOFT:
      if (listed) {
        strcpy(removing, sections[item].field[F_EXT]);
        snprintf(question, QUESTION_SIZE, "Are you sure you want to remove extension %s?", removing);
        ShowDialog_YesNo(1, question, Removal);
      }
      return MENU_KEY_HANDLED;
    case GREEN_BUTTON:
      OpenNewForm();
      return MENU_KEY_HANDLED;
    case CENTRE_KEY:
      if (listed) OpenEditForm(item);
      return MENU_KEY_HANDLED;
    default:
      return MENU_KEY_DEFAULT;
  }
}

static void CopyTexts(GUI* data) {
  for (int i = 0; i < FIELD_COUNT; ++i) {
    EDITCONTROL ec;
    // The stride of 2 skips the caption items and reads only the texts.
    if (ExtractEditControl(data, ITEM_FIRST_TEXT + 2 * i, &ec)) wstrcpy(form_ws[i], ec.pWS);
  }
}

static void ed1_ghook(GUI* data, int cmd) {
  if (cmd == DIALOG_HOOK_UPDATE) {
    // On each update the right soft key is set back to "Save ext" and the edited texts are copied.
    SetSoftKey(data, &save_key, SOFTKEY_RIGHT);
    CopyTexts(data);
  }
  if (cmd == DIALOG_HOOK_FOCUS) DisableIDLETMR();
}

static int ed1_onkey(GUI* data, GUI_MSG* msg) {
  // Only a right soft key press saves. Any other key is left to the dialog.
  if (MsgId(msg->gbsmsg) != KEY_DOWN || msg->keys != RIGHT_SOFT) return DIALOG_KEY_DEFAULT;
  CopyTexts(data);
  static EXT_SECTION s;
  // Each value is cut to FIELD_SIZE - 1 characters as it is converted.
  for (int i = 0; i < FIELD_COUNT; ++i) ws_2str(form_ws[i], s.field[i], FIELD_SIZE - 1);
  int saved = editing < 0 ? Save_new_ext(&s) : Save_ext(editing_ext, &s);
  // A failed save keeps the form open with its texts. Only a successful save reloads the list and
  // closes the form.
  if (!saved) return DIALOG_KEY_HANDLED;
  load_data();
  RefreshMenu();
  return DIALOG_KEY_CLOSE;
}

static void CreateMainMenu(const char* const values[FIELD_COUNT]) {
  form_hdr.rc = menu_hdr.rc;
  form_hdr.lgp_id = text_id(title);
  save_key.lgp_id = text_id("Save ext");
  // The form fills the screen between the header and the soft keys, at the screen's size when it
  // opens.
  ed1_desc.rc = RECT{0, int16_t(HeaderH() + 1), int16_t(ScreenW() - 1), int16_t(ScreenH() - SoftkeyH() - 1)};
  void* eq = AllocEQueue(malloc_adr(), mfree_adr());
  // With no queue, no form opens.
  if (!eq) return;
  for (int i = 0; i < FIELD_COUNT; ++i) {
    EDITCONTROL ec;
    wsprintf(form_ws[i], "%t", labels[i]);
    PrepareEditControl(&ec);
    ConstructEditControl(&ec, ECT_CAPTION, ECF_NORMAL, form_ws[i], FIELD_SIZE - 1);
    AddEditControlToEditQend(eq, &ec, malloc_adr());
    wsprintf(form_ws[i], "%t", values[i]);
    PrepareEditControl(&ec);
    ConstructEditControl(&ec, ECT_TEXT, ECF_NORMAL, form_ws[i], FIELD_SIZE - 1);
    AddEditControlToEditQend(eq, &ec, malloc_adr());
  }
  CreateInputTextDialog(&ed1_desc, &form_hdr, eq, 1, nullptr);
}

void OpenNewForm(void) {
  editing = -1;
  strcpy(title, "New ext");
  CreateMainMenu(new_values);
}

void OpenEditForm(int index) {
  const EXT_SECTION* s = &sections[index];
  // A field holds at most 127 characters, so saving such a section would write its values back
  // cut.
  if (s->too_long) {
    ShowMSG(1, "Too long to edit here!");
    return;
  }
  editing = index;
  strcpy(editing_ext, s->field[F_EXT]);
  snprintf(title, TITLE_SIZE, "Edit ext: %s", s->field[F_EXT]);
  const char* values[FIELD_COUNT];
  for (int i = 0; i < FIELD_COUNT; ++i) values[i] = s->field[i];
  CreateMainMenu(values);
}

int CreateExtensionMenu(void) {
  for (int i = 0; i < FIELD_COUNT; ++i)
    if (!(form_ws[i] = AllocWS(FIELD_SIZE))) return 0;
  menu_hdr.rc = RECT{0, 0, int16_t(ScreenW() - 1), int16_t(HeaderH())};
  menu_hdr.lgp_id = text_id("Suffixa");
  menu_sk[0].lgp_id = text_id("Remove");
  menu_sk[1].lgp_id = text_id("Close");
  // The menu starts with one item for each section read at start-up.
  return CreateMenu(0, 0, &bm_menu, &menu_hdr, 0, sections_count, nullptr, 0);
}

void FreeForms(void) {
  for (int i = 0; i < FIELD_COUNT; ++i) {
    if (form_ws[i]) FreeWS(form_ws[i]);
    // Nulled after freeing, so a second call frees nothing again.
    form_ws[i] = nullptr;
  }
  menu_gui = nullptr;
}
