// The call choice: the highlighted contact's number called at once, or chosen in a menu; with
// the right key at the end of the typed digits, an SMS editor for it instead.
#include "dialwell.h"

#define NUMBER_SIZE 40
#define MENU_STYLE 8
#define MENU_FLAGS 0x11
#define KEY_SELECT 0x18
#define KEY_BACK 0x01
#define KEY_CONFIRM 0x3D
#define CAPTION_MAX 64
#define SMS_MAX 1024

// Set by the dialler's key handler before it calls CallChoice: cleared on every key, and 1 for the
// right key at the end of the text. VoiceOrSMS reads it to choose between a voice call and the SMS
// editor.
int sms_mode;
// CallChoice fills these with the contact's present numbers in slot order. Index i is menu item i,
// valid below menu_count.
static char menu_numbers[SLOTS][NUMBER_SIZE];
static int menu_icons[SLOTS][2];  // the slot's picture, then the end of the list
static int menu_count;
static char sms_number[NUMBER_SIZE];
static WSHDR* sms_caption;
static int menu_id, sms_id;  // what is open, to be closed with the daemon

static SOFTKEY_DESC soft_keys[] = {
    {KEY_SELECT, 0, 0},  // labels set at start: addresses are no constants in the image
    {KEY_BACK, 0, 0},
    {KEY_CONFIRM, 0, int32_t(LGP_CONFIRM_PICTURE)},
};
static const SOFTKEYSTAB soft_key_table = {soft_keys, 3};
static const int soft_key_indexes[] = {0, 1, 2};

static HEADER_DESC menu_header = {{0, 0, 0, 0}, nullptr, 0, LGP_NULL};
static HEADER_DESC sms_header = {{0, 0, 0, 0}, nullptr, 0, LGP_NULL};

static void VoiceOrSMS(const char* number);

// Green is turned into Select, so Green, Select and Confirm all act on the highlighted item. The
// index is checked against menu_count before a number is taken.
static int gotomenu_onkey(void* gui, GUI_MSG* msg) {
  if (MsgId(msg->gbsmsg) != KEY_DOWN) return 0;
  if (msg->keys == GREEN_BUTTON) msg->keys = KEY_SELECT;
  if (msg->keys == KEY_SELECT || msg->keys == KEY_CONFIRM) {
    int i = GetCurMenuItem(gui);
    if (i >= 0 && i < menu_count) VoiceOrSMS(menu_numbers[i]);
  }
  return 0;  // the menu stays: Back closes it
}

static void gotomenu_ghook(void*, int) {}

static void gotomenu_itemhandler(void* gui, int item) {
  void* it = AllocMenuItem(gui);
  WSHDR* ws = AllocMenuWS(gui, NUMBER_SIZE);
  if (item >= 0 && item < menu_count) {
    str_2ws(ws, menu_numbers[item], NUMBER_SIZE - 1);
    SetMenuItemIconArray(gui, it, menu_icons[item]);
  }
  SetMenuItemText(gui, it, ws, item);
}

static const MENU_DESC number_menu = {MENU_STYLE,          gotomenu_onkey, gotomenu_ghook, soft_key_indexes,
                                      &soft_key_table,     MENU_FLAGS,     gotomenu_itemhandler,
                                      nullptr,             nullptr,        0};

// Only a pressed green key sends. Control 2 is read as the message, since OpenSmsEditor adds the
// caption first. The text is copied into a string of at least one character, so an empty message
// still gets a valid string. The number comes from the dialog's user pointer, sms_number. Returns
// 1 once sent, and 0 to leave the key to the editor.
static int edsms_onkey(GUI* gui, GUI_MSG* msg) {
  if (MsgId(msg->gbsmsg) != KEY_DOWN || MsgKey(msg->gbsmsg) != GREEN_BUTTON) return 0;
  EDITCONTROL ec;
  if (!ExtractEditControl(gui, 2, &ec) || !ec.pWS) return 0;
  int n = wstrlen(ec.pWS);
  WSHDR* text = AllocWS(n > 0 ? n : 1);
  if (!text) return 0;
  wstrcpy(text, ec.pWS);
  // SendSMS takes the text over.
  SendSMS(text, static_cast<const char*>(EDIT_GetUserPointer(gui)), MMI_CEPID, 0xC1, 6);
  return 1;
}

static void edsms_ghook(GUI*, int) {}
static void* edsms_locret(void) { return nullptr; }

static INPUTDIA_DESC sms_desc = {
    .flag = 1,
    .onkey = edsms_onkey,
    .global_hook = edsms_ghook,
    .locret = edsms_locret,
    .zero = 0,
    .softkeystab = &soft_key_table,
    .rc = {0, 0, 0, 0},
    .font = 8,
    .w100 = 100,
    .w101 = 101,
    .unk44 = {0, 0, 0},
};

// Every control starts with what sms_caption holds at this moment, limited to `max` characters.
// The order of steps in OpenSmsEditor depends on this.
static int AddControl(void* eq, int kind, int max) {
  EDITCONTROL ec;
  PrepareEditControl(&ec);
  ConstructEditControl(&ec, kind, ECF_NORMAL, sms_caption, max);
  return AddEditControlToEditQend(eq, &ec, malloc_adr());
}

// The number is copied into sms_number because the dialog keeps it as its user pointer, while the
// next CallChoice refills menu_numbers. If the queue cannot be allocated, nothing opens and sms_id
// is left as it was.
static void OpenSmsEditor(const char* number) {
  strcpy(sms_number, number);
  wsprintf(sms_caption, "SMS to %s:", sms_number);
  void* eq = AllocEQueue(malloc_adr(), mfree_adr());
  if (!eq) return;
  AddControl(eq, ECT_CAPTION, CAPTION_MAX);
  CutWSTR(sms_caption, 0);  // the text starts empty
  AddControl(eq, ECT_TEXT, SMS_MAX);
  sms_header.rc = {0, 0, int16_t(ScreenW() - 1), int16_t(HeaderH() - 1)};
  // Example: a 132 by 176 screen with a 20-pixel header and an 18-pixel soft key bar gives a
  // header of {0, 0, 131, 19}. It also gives a text area of {0, 21, 131, 157}, between the header
  // and the soft keys.
  sms_desc.rc = {0, int16_t(HeaderH() + 1), int16_t(ScreenW() - 1), int16_t(ScreenH() - SoftkeyH() - 1)};
  sms_id = CreateInputTextDialog(&sms_desc, &sms_header, eq, 1, sms_number);
}

static void VoiceOrSMS(const char* number) {
  if (sms_mode)
    OpenSmsEditor(number);
  else
    MakeVoiceCall(number, 0x10, 0x2FFF);
}

// Works on the contact under the cursor. Returns CALL_CHOICE_NOT_TAKEN when there is no list, no
// such contact or no number, so the dialler handles the key. Returns 1 when a lone number was
// handled at once, and 0 when the menu opened. Example: numbers in slots 0 and 2 give two items,
// and the menu opens on item 1.
int CallChoice(void) {
  StopScrolling();
  const CLIST* r = clist ? ListAt(cursor) : nullptr;
  if (!r) return CALL_CHOICE_NOT_TAKEN;
  menu_count = 0;
  int first = 0;
  for (int slot = 0; slot < SLOTS; ++slot) {
    if (!r->numbers[slot]) continue;
    if (slot == 2) first = menu_count;  // the mobile
    ws_2str(r->numbers[slot], menu_numbers[menu_count], NUMBER_SIZE - 1);
    menu_icons[menu_count][0] = slot_pics[slot];
    menu_icons[menu_count][1] = 0;
    ++menu_count;
  }
  if (!menu_count) return CALL_CHOICE_NOT_TAKEN;
  // With ENA_ONENUMBER set, a single number is still offered in the menu.
  if (menu_count == 1 && !ENA_ONENUMBER) {
    VoiceOrSMS(menu_numbers[0]);
    return 1;
  }
  menu_header.rc = {0, 0, int16_t(ScreenW() - 1), int16_t(HeaderH() - 1)};
  menu_id = CreateMenu(0, 0, &number_menu, &menu_header, first, menu_count, nullptr, 0);
  return 0;
}

// Returns 0 when sms_caption cannot be allocated; main then frees what was taken and ends the
// daemon.
int CallChoiceStart(void) {
  soft_keys[0].lgp_id = int32_t(reinterpret_cast<intptr_t>("Select"));
  soft_keys[1].lgp_id = int32_t(reinterpret_cast<intptr_t>("Back"));
  menu_header.lgp_id = int32_t(reinterpret_cast<intptr_t>("Select number..."));
  sms_header.lgp_id = int32_t(reinterpret_cast<intptr_t>("Write SMS"));
  sms_caption = AllocWS(SMS_MAX);
  return sms_caption != nullptr;
}

// A menu or editor still open would call into an image that is gone: it closes first.
void CallChoiceClose(void) {
  // Only dialogs that still exist are closed. The ids are then cleared, so a second call does
  // nothing.
  if (sms_id && FindGUIbyId(sms_id, nullptr)) GeneralFunc_flag1(sms_id, 1);
  if (menu_id && FindGUIbyId(menu_id, nullptr)) GeneralFunc_flag1(menu_id, 1);
  sms_id = menu_id = 0;
}

void CallChoiceFree(void) {
  if (sms_caption) FreeWS(sms_caption);
  sms_caption = nullptr;
}
