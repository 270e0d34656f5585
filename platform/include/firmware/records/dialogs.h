// Input dialogs and what they share with menus: headers and soft keys.
#pragma once

#include "layout.h"
#include "geometry.h"
#include "tasks.h"
#include "text.h"

// Texts given by number: a value below 0x10000 is a string of the firmware's language pack;
// LGP_NULL, and the firmware's other built-in ids from 0x7FFF0000 to 0x7FFFFFFF, show no text;
// anything else is the address of an 8-bit text.
#define LGP_NULL 0x7FFFFFFF
// A soft key labelled with this shows the firmware's confirm picture.
#define LGP_CONFIRM_PICTURE 0x7FFFC0FBu

// Header of a menu or an input dialog.
struct HEADER_DESC {
  RECT rc;
  const int* icon;  // pictures beside the title, or null
  int32_t lgp_id;   // the title
  int32_t lgp_null; // LGP_NULL (0x7FFF in some programs): not read
};
FW_LAYOUT(HEADER_DESC, 20);
FW_OFFSET(HEADER_DESC, icon, 8);
FW_OFFSET(HEADER_DESC, lgp_id, 12);
FW_OFFSET(HEADER_DESC, lgp_null, 16);

// One soft key: the code a key hook receives in GUI_MSG.keys, and the label.
struct SOFTKEY_DESC {
  int16_t key1;
  int16_t key2;
  int32_t lgp_id;
};
FW_LAYOUT(SOFTKEY_DESC, 8);
FW_OFFSET(SOFTKEY_DESC, key2, 2);
FW_OFFSET(SOFTKEY_DESC, lgp_id, 4);

// A table of soft keys; entry 0 is the left one, 1 the right one, 2 the centre key.
struct SOFTKEYSTAB {
  const SOFTKEY_DESC* desc;
  int32_t n;
};
FW_LAYOUT(SOFTKEYSTAB, 8);
FW_OFFSET(SOFTKEYSTAB, n, 4);

// Positions of the soft keys, for SetSoftKey.
#define SOFTKEY_LEFT 0
#define SOFTKEY_RIGHT 1
#define SOFTKEY_CENTRE 2

// Description of an input dialog (56 bytes). The dialog keeps a pointer to it in its GUI
// record's `definition` word and reads the hooks through that pointer each time.
struct INPUTDIA_DESC {
  int32_t flag;                            // 1
  int (*onkey)(GUI* gui, GUI_MSG* msg);    // key hook: see DIALOG_KEY_* below
  void (*global_hook)(GUI* gui, int cmd);  // DIALOG_HOOK_*
  void* (*locret)(void);                   // kept, not called
  int32_t zero;
  const SOFTKEYSTAB* softkeystab;
  RECT rc;       // the items' area
  int32_t font;  // the items' font
  int32_t w100;  // 100
  int32_t w101;  // 101
  int32_t unk44[3];
};
FW_LAYOUT(INPUTDIA_DESC, 56);
FW_OFFSET(INPUTDIA_DESC, onkey, 4);
FW_OFFSET(INPUTDIA_DESC, global_hook, 8);
FW_OFFSET(INPUTDIA_DESC, locret, 12);
FW_OFFSET(INPUTDIA_DESC, softkeystab, 20);
FW_OFFSET(INPUTDIA_DESC, rc, 24);
FW_OFFSET(INPUTDIA_DESC, font, 32);
FW_OFFSET(INPUTDIA_DESC, w100, 36);

// The key hook's result: what the dialog does after the hook has seen a key message.
#define DIALOG_KEY_DEFAULT 0   // its own handling of the key
#define DIALOG_KEY_HANDLED (-1)  // nothing more; the dialog is drawn again
#define DIALOG_KEY_CLOSE 1     // the dialog closes (any positive value)

// Commands of the global hook.
#define DIALOG_HOOK_UPDATE 7    // about to be drawn; the items may have changed
#define DIALOG_HOOK_UNFOCUS 9   // lost the focus
#define DIALOG_HOOK_FOCUS 10    // got the focus

// One item of an input dialog (44 bytes). ExtractEditControl fills a record whose pWS is the
// dialog's own text of the item; StoreEditControl takes the text back from pWS.
struct EDITCONTROL {
  uint8_t type;  // ECT_*
  uint8_t unk1[3];
  int32_t flags;   // kept as given; programs pass ECF_NORMAL
  int32_t maxlen;  // characters the item holds
  int32_t unk12[7];
  WSHDR* pWS;
};
FW_LAYOUT(EDITCONTROL, 44);
FW_OFFSET(EDITCONTROL, flags, 4);
FW_OFFSET(EDITCONTROL, maxlen, 8);
FW_OFFSET(EDITCONTROL, pWS, 40);

#define ECT_CAPTION 1    // fixed text, never focused
#define ECT_TEXT 3       // editable text
#define ECT_READ_ONLY 4  // fixed text that takes the focus, so that a long list scrolls through it
#define ECF_NORMAL 0x40
