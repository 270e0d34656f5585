// Records exchanged with the firmware. Their layouts are fixed (32-bit words, little-endian),
// so they use fixed-width fields and no enums; the static_asserts hold in both builds.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define FW_LAYOUT(type, size) static_assert(sizeof(type) == (size), #type " size")
#define FW_OFFSET(type, field, off) static_assert(offsetof(type, field) == (off), #type "." #field)

// Rectangle: left, top, right, bottom.
struct RECT {
  int16_t x;
  int16_t y;
  int16_t x2;
  int16_t y2;
};
FW_LAYOUT(RECT, 8);
FW_OFFSET(RECT, x2, 4);

// Wide string header. The body holds the length in its first unit, then the characters.
// A static header keeps the markers 0x55AACCCC / 0x3333AA55 in the two words after the body.
struct WSHDR {
  uint16_t* wsbody;
  uint32_t ws_malloc;
  uint32_t ws_mfree;
  int32_t isbodyallocated;
  uint16_t maxlen;
  uint16_t unk1;
};
FW_LAYOUT(WSHDR, 20);
FW_OFFSET(WSHDR, ws_malloc, 4);
FW_OFFSET(WSHDR, isbodyallocated, 12);
FW_OFFSET(WSHDR, maxlen, 16);

#define WSHDR_MARK1 0x55AACCCCu
#define WSHDR_MARK2 0x3333AA55u

// Message record of the interface task (SGOLD layout).
struct GBS_MSG {
  int16_t pid_from;
  int16_t msg;
  int32_t submess;
  void* data0;
  void* data1;
};
FW_LAYOUT(GBS_MSG, 16);
FW_OFFSET(GBS_MSG, msg, 2);
FW_OFFSET(GBS_MSG, submess, 4);
FW_OFFSET(GBS_MSG, data0, 8);
FW_OFFSET(GBS_MSG, data1, 12);

// What a GUI key method receives.
struct GUI_MSG {
  int16_t unk0;
  int16_t keys;
  GBS_MSG* gbsmsg;
};
FW_LAYOUT(GUI_MSG, 8);
FW_OFFSET(GUI_MSG, gbsmsg, 4);

// Linked list head as the firmware keeps it.
struct LLQ {
  void* first;
  void* last;
  void (*data_mfree)(void*);
};
FW_LAYOUT(LLQ, 12);

struct CSM_RAM;

// CSM descriptor with its name header (44 bytes).
struct CSM_DESC {
  int (*onMessage)(CSM_RAM*, GBS_MSG*);
  void (*onCreate)(CSM_RAM*);
  void (*onClose)(CSM_RAM*);
  int32_t datasize;
  int32_t statesize;
  const int* states;
  WSHDR maincsm_name;
};
FW_LAYOUT(CSM_DESC, 44);
FW_OFFSET(CSM_DESC, onCreate, 4);
FW_OFFSET(CSM_DESC, onClose, 8);
FW_OFFSET(CSM_DESC, datasize, 12);
FW_OFFSET(CSM_DESC, statesize, 16);
FW_OFFSET(CSM_DESC, states, 20);
FW_OFFSET(CSM_DESC, maincsm_name, 24);

// CSM instance record: the firmware's part (40 bytes, a background daemon's whole record).
struct CSM_RAM {
  CSM_RAM* next;
  CSM_RAM* prev;
  const CSM_DESC* constr;
  int32_t id;
  int32_t state;
  int32_t unk1;
  int32_t unk2;
  LLQ gui_ll;
};
FW_LAYOUT(CSM_RAM, 40);
FW_OFFSET(CSM_RAM, constr, 8);
FW_OFFSET(CSM_RAM, id, 12);
FW_OFFSET(CSM_RAM, state, 16);
FW_OFFSET(CSM_RAM, unk1, 20);
FW_OFFSET(CSM_RAM, gui_ll, 28);

// Instance record of a CSM that owns a GUI (44 bytes).
struct MAIN_CSM {
  CSM_RAM csm;
  int32_t gui_id;
};
FW_LAYOUT(MAIN_CSM, 44);
FW_OFFSET(MAIN_CSM, gui_id, 40);

#define CSM_STATE_CLOSE (-3)

// The CSM queue: the CSM whose message is being processed, then the list of CSMs, bottom first.
struct CSMQ {
  int32_t id;
  CSM_RAM* current_msg_processing_csm;
  LLQ csm;
  int32_t cmd_csm;
};
FW_LAYOUT(CSMQ, 24);
FW_OFFSET(CSMQ, current_msg_processing_csm, 4);
FW_OFFSET(CSMQ, csm, 8);

struct CSMROOT {
  int32_t unk0;
  int32_t idle_id;
  CSMQ* csm_q;
};
FW_LAYOUT(CSMROOT, 12);
FW_OFFSET(CSMROOT, idle_id, 4);
FW_OFFSET(CSMROOT, csm_q, 8);

struct GUI;

// GUI method table, called by slot.
struct GUI_METHODS {
  void (*OnRedraw)(GUI*);
  void (*onCreate)(GUI*, void* (*)(int));
  void (*onClose)(GUI*, void (*)(void*));
  void (*onFocus)(GUI*, void* (*)(int), void (*)(void*));
  void (*onUnfocus)(GUI*, void (*)(void*));
  int (*OnKey)(GUI*, GUI_MSG*);
  void* slot6;
  void (*onDestroy)(GUI*, void (*)(void*));
  int (*method8)(void);
  int (*method9)(void);
  void* slot10;
};
FW_LAYOUT(GUI_METHODS, 44);
FW_OFFSET(GUI_METHODS, OnKey, 20);
FW_OFFSET(GUI_METHODS, onDestroy, 28);

// GUI record (SGOLD layout, 60 bytes).
struct GUI {
  RECT* canvas;
  const GUI_METHODS* methods;
  void* definition;
  uint8_t state;
  uint8_t unk13[3];
  int32_t color1;
  void* item_first;
  void* item_last;
  void (*data_mfree)(void*);
  int32_t unk32[3];
  int32_t flag30;
  int32_t unk48[3];
};
FW_LAYOUT(GUI, 60);
FW_OFFSET(GUI, methods, 4);
FW_OFFSET(GUI, state, 12);
FW_OFFSET(GUI, data_mfree, 28);
FW_OFFSET(GUI, flag30, 44);

#define GUI_STATE_CLOSED 0
#define GUI_STATE_CREATED 1
#define GUI_STATE_FOCUSED 2

// Timer record; the firmware keeps its own state in it.
struct GBSTMR {
  int32_t param[6];
};
FW_LAYOUT(GBSTMR, 24);

// Directory entry filled by FindFirstFile / FindNextFile.
struct DIR_ENTRY {
  uint8_t unk0[40];
  uint32_t file_size;
  uint16_t file_attr;
  uint8_t unk46[123];
  char file_name[256];  // up to 255 bytes and the zero
  uint8_t unk425[15];
};
FW_LAYOUT(DIR_ENTRY, 440);
FW_OFFSET(DIR_ENTRY, file_size, 40);
FW_OFFSET(DIR_ENTRY, file_attr, 44);
FW_OFFSET(DIR_ENTRY, file_name, 169);

// File status record filled by GetFileStats.
struct FSTATS {
  uint32_t unk0;
  uint32_t size;
  uint32_t unk8[8];
};
FW_LAYOUT(FSTATS, 40);
FW_OFFSET(FSTATS, size, 4);

struct TDate {
  uint32_t year;
  uint8_t month;
  uint8_t day;
  uint8_t unk6[2];
};
FW_LAYOUT(TDate, 8);
FW_OFFSET(TDate, month, 4);
FW_OFFSET(TDate, day, 5);

struct TTime {
  uint8_t hour;
  uint8_t min;
  uint8_t sec;
  uint8_t unk3;
  uint32_t millisec;
};
FW_LAYOUT(TTime, 8);
FW_OFFSET(TTime, min, 1);
FW_OFFSET(TTime, sec, 2);

// Image record: a handle below 0x10000 is a built-in picture number instead.
struct IMGHDR {
  uint8_t w;
  uint8_t h;
  uint16_t bpnum;
  uint8_t* bitmap;
};
FW_LAYOUT(IMGHDR, 8);
FW_OFFSET(IMGHDR, bpnum, 2);
FW_OFFSET(IMGHDR, bitmap, 4);

struct DRWOBJ;

// --- Input dialogs ----------------------------------------------------------------------------
// Texts given by number: a value below 0x10000 is a string of the firmware's language pack;
// LGP_NULL, and the firmware's other built-in ids from 0x7FFF0000 to 0x7FFFFFFF, show no text;
// anything else is the address of an 8-bit text.
#define LGP_NULL 0x7FFFFFFF

// Header of a menu or an input dialog.
struct HEADER_DESC {
  RECT rc;
  const int* icon;  // pictures beside the title, or null
  int32_t lgp_id;   // the title
  int32_t lgp_null; // LGP_NULL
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

// --- LZMA decoder -----------------------------------------------------------------------------
// What the 5-byte property block of an LZMA stream says.
struct LZMA_PROPS {
  uint8_t lc;  // literal-context bits
  uint8_t lp;  // literal-position bits
  uint8_t pb;  // position bits
  uint8_t unk3;
  uint32_t dict_size;
};
FW_LAYOUT(LZMA_PROPS, 8);
FW_OFFSET(LZMA_PROPS, pb, 2);
FW_OFFSET(LZMA_PROPS, dict_size, 4);

#define LZMA_PROPS_SIZE 5
// Bytes of probability tables the decoder needs, allocated by the caller.
#define LZMA_PROBS_SIZE(props) (2 * (1846 + (768 << ((props).lc + (props).lp))))

// Decoder state: the properties and the caller's probability tables.
struct LZMA_STATE {
  LZMA_PROPS props;
  uint16_t* probs;
};
FW_LAYOUT(LZMA_STATE, 12);
FW_OFFSET(LZMA_STATE, probs, 8);

// --- Configuration blocks ---------------------------------------------------------------------
// A block is a run of records without gaps: each a 44-byte header, then its value, padded with
// zeros to a multiple of 4. The settings file (.bcfg) is the block's bytes unchanged.
struct CFG_HDR {
  uint32_t type;
  char name[32];  // 8-bit text, code page 1251, zero-terminated, rest zero
  uint32_t min;
  uint32_t max;
};
FW_LAYOUT(CFG_HDR, 44);
FW_OFFSET(CFG_HDR, name, 4);
FW_OFFSET(CFG_HDR, min, 36);
FW_OFFSET(CFG_HDR, max, 40);

// Record types and their values.
#define CFG_UINT 1      // unsigned 32-bit, min..max
#define CFG_TEXT 2      // max + 1 bytes of zero-terminated text; length min..max (min 0: may be empty)
#define CFG_INT 3       // signed 32-bit, min..max
#define CFG_STRING 4    // as CFG_TEXT: the suite keeps names, codes and patterns in this one
#define CFG_CHOICE 5    // 32-bit index, then max labels of CFG_LABEL_SIZE bytes; max = number of choices
#define CFG_POSITION 7  // unsigned 32-bit x, then y
#define CFG_COLOUR 8    // red, green, blue, alpha (0..100)
#define CFG_LEVEL 9     // no value; named (min 1, max 0) opens a level, unnamed (0, 0) closes one
#define CFG_CHECK 11    // 32-bit, 0 off, 1 on
#define CFG_TIME 12     // CFG_TIME_VALUE
#define CFG_RECT 14     // RECT, each coordinate min..max

#define CFG_LABEL_SIZE 32

struct CFG_TIME_VALUE {
  uint8_t hour;
  uint8_t min;
  uint8_t zero[6];
};
FW_LAYOUT(CFG_TIME_VALUE, 8);
FW_OFFSET(CFG_TIME_VALUE, min, 1);

// Bytes of a record's value (padding included) after its header; -1 for an unknown type.
constexpr int64_t cfg_value_size(uint32_t type, uint32_t max) {
  switch (type) {
    case CFG_UINT:
    case CFG_INT:
    case CFG_CHECK:
    case CFG_COLOUR:
      return 4;
    case CFG_TEXT:
    case CFG_STRING:
      return (int64_t(max) + 1 + 3) / 4 * 4;
    case CFG_CHOICE:
      return 4 + int64_t(max) * CFG_LABEL_SIZE;
    case CFG_POSITION:
    case CFG_TIME:
    case CFG_RECT:
      return 8;
    case CFG_LEVEL:
      return 0;
    default:
      return -1;
  }
}

// --- Idle screen ------------------------------------------------------------------------------
// What GetDataOfItemByID gives for the idle screen's item 2: its drawing record. DrawCanvas on
// the canvas repaints the wallpaper.
struct IDLE_DRAWING {
  int32_t unk0[5];
  void* canvas;
};
FW_LAYOUT(IDLE_DRAWING, 24);
FW_OFFSET(IDLE_DRAWING, canvas, 20);
#define IDLE_DRAWING_ITEM 2

// --- NewSGOLD layouts -------------------------------------------------------------------------
// The newer phone family keeps the same records with other layouts. A program built for both
// families fills or reads the layout of the family it runs on (isnewsgold).

// Message record: 32-bit sender and id.
struct GBS_MSG_NSG {
  int32_t pid_from;
  int32_t msg;
  int32_t submess;
  void* data0;
  void* data1;
};
FW_LAYOUT(GBS_MSG_NSG, 20);
FW_OFFSET(GBS_MSG_NSG, msg, 4);
FW_OFFSET(GBS_MSG_NSG, submess, 8);
FW_OFFSET(GBS_MSG_NSG, data0, 12);
FW_OFFSET(GBS_MSG_NSG, data1, 16);

// The GUI-destroyed message of the newer family.
#define MSG_GUI_DESTROYED_NSG 0x640E

// CSM descriptor: four zero words between the create and the close handler (60 bytes).
struct CSM_DESC_NSG {
  int (*onMessage)(CSM_RAM*, GBS_MSG*);
  void (*onCreate)(CSM_RAM*);
  int32_t zero[4];
  void (*onClose)(CSM_RAM*);
  int32_t datasize;
  int32_t statesize;
  const int* states;
  WSHDR maincsm_name;
};
FW_LAYOUT(CSM_DESC_NSG, 60);
FW_OFFSET(CSM_DESC_NSG, onCreate, 4);
FW_OFFSET(CSM_DESC_NSG, zero, 8);
FW_OFFSET(CSM_DESC_NSG, onClose, 24);
FW_OFFSET(CSM_DESC_NSG, datasize, 28);
FW_OFFSET(CSM_DESC_NSG, statesize, 32);
FW_OFFSET(CSM_DESC_NSG, states, 36);
FW_OFFSET(CSM_DESC_NSG, maincsm_name, 40);

// GUI record (64 bytes): one more word before the release function.
struct GUI_NSG {
  RECT* canvas;
  const GUI_METHODS* methods;
  void* definition;
  uint8_t state;
  uint8_t unk13[3];
  int32_t color1;
  int32_t color2;
  void* item_first;
  void* item_last;
  void (*data_mfree)(void*);
  int32_t unk36[3];
  int32_t flag30;
  int32_t unk52[3];
};
FW_LAYOUT(GUI_NSG, 64);
FW_OFFSET(GUI_NSG, methods, 4);
FW_OFFSET(GUI_NSG, state, 12);
FW_OFFSET(GUI_NSG, data_mfree, 32);
FW_OFFSET(GUI_NSG, flag30, 48);

// --- Pictures ---------------------------------------------------------------------------------
// Pixel formats of an image record (IMGHDR.bpnum). Rows run top to bottom without padding.
#define IMG_RGB332 5          // 1 byte a pixel: red 3 bits (7-5), green 3 (4-2), blue 2 (1-0)
#define IMG_RGB565 8          // 2 bytes a pixel, little-endian: red 5 bits, green 6, blue 5
#define IMG_PACKED565 0x88    // 8 reserved bytes, then the packed pixel stream of a GPF file
#define IMG_RGB332_CLEAR 0xC0     // the transparent value of format 5
#define IMG_RGB565_CLEAR 0xE000   // the transparent value of formats 8 and 0x88

// A drawing object: DrawObject draws what the SetPropTo_ services made of it, in the colours
// SetColor gave it.
struct DRWOBJ {
  uint8_t kind;  // DRWOBJ_PICTURE, or 0 before any SetPropTo_
  uint8_t unk1[3];
  RECT rc;       // the area drawn; the picture is clipped to it
  IMGHDR* img;
  char pen[4];
  char brush[4];
};
FW_LAYOUT(DRWOBJ, 24);
FW_OFFSET(DRWOBJ, rc, 4);
FW_OFFSET(DRWOBJ, img, 12);
FW_OFFSET(DRWOBJ, pen, 16);
FW_OFFSET(DRWOBJ, brush, 20);

#define DRWOBJ_PICTURE 5  // made by SetPropTo_Obj5

// PNG decoder state (libpng 1.2's layout). Programs touch only its start: the buffer that their
// setjmp fills and to which the decoder returns on an error.
struct PNG_STRUCT {
  int jmpbuf[64];
};
FW_LAYOUT(PNG_STRUCT, 256);

// --- Sound --------------------------------------------------------------------------------------
// Options of PlayFile: the count word 1, the volume level 0..6 at 12 and the word 1 at 16; the
// rest zero.
struct PLAYFILE_OPT {
  uint16_t count;
  uint16_t zero2;
  uint32_t zero4;
  uint32_t zero8;
  uint32_t volume;
  uint32_t one;
  uint32_t zero20;
};
FW_LAYOUT(PLAYFILE_OPT, 24);
FW_OFFSET(PLAYFILE_OPT, zero4, 4);
FW_OFFSET(PLAYFILE_OPT, volume, 12);
FW_OFFSET(PLAYFILE_OPT, one, 16);

// A length query of SoundPlayLength: the kind 0x2000, the file's full path as a wide string
// (a local header over the caller's body); the phone fills the length in milliseconds, 0 for a
// file it cannot play.
struct SOUND_LENGTH {
  uint16_t kind;
  uint16_t zero2;
  WSHDR path;
  uint32_t ms;
  uint32_t zero28[2];
};
FW_LAYOUT(SOUND_LENGTH, 36);
FW_OFFSET(SOUND_LENGTH, path, 4);
FW_OFFSET(SOUND_LENGTH, ms, 24);
