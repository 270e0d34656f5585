// The list of matching contacts, built from the address book in the worker task while the user
// types. Every change of clist, cursor and list_state made here happens between LockSched and
// UnlockSched together with the test of list_state that guards it; the interface task reads the
// list without locking (it cannot run while the lock is held).
#include <firmware/entries.h>

#include "dialwell.h"

#define INDEX_PATH "0:\\System\\apo\\addr\\main"
#define RECORD_PATH "0:\\System\\apo\\addr\\%02x\\%02x"
#define INDEX_SIZE 132
#define INDEX_BITMAP 4
#define RECORDS 1024
#define RECORD_HEADER 4
#define PATH_SIZE 128
#define UNPACK_FLAG 40

CLIST* volatile clist;
int cursor;
int cursor_moved;
volatile int list_state;
WSHDR* volatile search_ws;

const int slot_chars[SLOTS] = {0xE100, 0xE102, 0xE101, 0xE103, 0xE104};
int slot_pics[SLOTS];

// The number tags by slot.
static const int kSlotTags[SLOTS] = {45, 42, 44, 43, 94};

static int SlotOfTag(int tag) {
  for (int slot = 0; slot < SLOTS; ++slot)
    if (kSlotTags[slot] == tag) return slot;
  return -1;
}

static int IsNameTag(int tag) { return tag == 35 || tag == 36 || tag == 41; }

static void FreeRecordStrings(CLIST* r) {
  if (r->name) FreeWS(r->name);
  for (WSHDR* number : r->numbers)
    if (number) FreeWS(number);
  if (r->icons) FreeWS(r->icons);
}

void FreeCLIST(void) {
  LockSched();
  CLIST* r = clist;
  clist = nullptr;
  UnlockSched();
  while (r) {
    CLIST* next = r->next;
    FreeRecordStrings(r);
    mfree(r);
    r = next;
  }
}

int ListCount(void) {
  int n = 0;
  for (CLIST* r = clist; r; r = r->next) ++n;
  return n;
}

CLIST* ListAt(int index) {
  CLIST* r = clist;
  for (int i = 0; r && i < index; ++i) r = r->next;
  return index < 0 ? nullptr : r;
}

// Appends up to the string's capacity (a longer field is cut).
static void AppendCut(WSHDR* to, const WSHDR* from) {
  int n = wstrlen(from);
  for (int i = 1; i <= n && wstrlen(to) < to->maxlen; ++i) wsAppendChar(to, from->wsbody[i]);
}

static WSHDR* CopyCut(const WSHDR* from, int capacity) {
  WSHDR* ws = AllocWS(capacity);
  if (ws) AppendCut(ws, from);
  return ws;
}

static const char kNibbleChars[] = "0123456789*#+?>";

static void AppendNumber(WSHDR* to, const PKT_NUM* number) {
  if (number->format == PKT_NUM_INTERNATIONAL) wsAppendChar(to, '+');
  for (int i = 0; i < 2 * number->data_size; ++i) {
    int byte = number->data[i / 2];
    int nibble = i % 2 ? byte >> 4 : byte & 0xF;
    if (nibble == 15 || wstrlen(to) >= to->maxlen) return;
    wsAppendChar(to, kNibbleChars[nibble]);
  }
}

void InsertSorted(CLIST* r) {
  CLIST* volatile* at = &clist;
  int j = 0;
  while (*at && wstrcmp_nocase(r->name, (*at)->name) >= 0) {
    at = &(*at)->next;
    ++j;
  }
  r->next = *at;
  *at = r;
  if (r->next && cursor_moved && cursor >= j) ++cursor;
  int shown = cursor >= 2 ? j >= cursor - 2 && j <= cursor + 2 : j <= 4;
  if (shown) REDRAW();
}

// Reads the record file into `buffer`; its length, or -1 (missing, empty or larger than the
// buffer: skipped).
static int ReadRecord(int index, char* buffer) {
  char path[PATH_SIZE];
  snprintf(path, sizeof path, RECORD_PATH, index / 32, index % 32);
  unsigned int err;
  int f = fopen(path, A_ReadOnly + A_BIN, P_READ, &err);
  if (f == -1) return -1;
  int size = lseek(f, 0, 2, &err, &err);
  int got = -1;
  if (size > RECORD_HEADER && size <= BOOK_BUFFER_SIZE) {
    lseek(f, 0, 0, &err, &err);
    got = fread(f, buffer, size, &err);
  }
  fclose(f, &err);
  return got;
}

// Fills `r` from the unpacked entry; 1 when a name or a number matches the digits.
static int TakeItems(CLIST* r, const AB_UNPRES* entry, const WSHDR* digits) {
  int matched = 0;
  for (int i = 0; i < entry->number_of_records; ++i) {
    const AB_UNPRES_ITEM& item = entry->record_list[i];
    if (item.no_data == 1 || !item.data) continue;
    int kind = GetTypeOfAB_UNPRES_ITEM(item.item_type);
    if (kind == AB_KIND_TEXT && IsNameTag(item.item_type)) {
      const WSHDR* field = static_cast<const WSHDR*>(item.data);
      if (SEARCH_METHOD == SEARCH_OLD) {
        if (r->name) FreeWS(r->name);
        r->name = CopyCut(field, NAME_CAPACITY);
      } else if (SEARCH_METHOD == SEARCH_NEW) {
        if (!r->name) {
          r->name = CopyCut(field, NAME_CAPACITY);
        } else {
          if (wstrlen(r->name) < NAME_CAPACITY) wsAppendChar(r->name, ',');
          if (wstrlen(r->name) < NAME_CAPACITY) wsAppendChar(r->name, ' ');
          AppendCut(r->name, field);
        }
      } else {
        continue;
      }
      if (r->name && CompareStrT9(r->name, digits, T9_NAME)) matched = 1;
    } else if (kind == AB_KIND_NUMBER) {
      int slot = SlotOfTag(item.item_type);
      if (slot < 0) continue;
      WSHDR* number = AllocWS(NUMBER_CAPACITY);
      if (!number) continue;
      AppendNumber(number, static_cast<const PKT_NUM*>(item.data));
      if (r->numbers[slot]) {
        FreeWS(r->numbers[slot]);  // a later item of the slot replaces it, and keeps its pictogram
      } else if (r->icons) {
        wsAppendChar(r->icons, slot_chars[slot]);
      }
      r->numbers[slot] = number;
      if (CompareStrT9(number, digits, T9_NUMBER)) matched = 1;
    }
  }
  return matched;
}

// A nameless contact shows and sorts by its first number.
static void NameByNumber(CLIST* r) {
  for (WSHDR* number : r->numbers)
    if (number) {
      r->name = CopyCut(number, NAME_CAPACITY);
      return;
    }
}

void ReadBook(char* buffer, int (*each)(const AB_UNPRES* entry, void* data), void* data) {
  unsigned int err;
  int f = fopen(INDEX_PATH, A_ReadOnly + A_BIN, P_READ, &err);
  if (f == -1) return;
  unsigned char index[INDEX_SIZE];
  int got = fread(f, index, INDEX_SIZE, &err);
  fclose(f, &err);
  if (got < INDEX_SIZE) return;
  for (int i = 0; i < RECORDS; ++i) {
    if (!(index[INDEX_BITMAP + i / 8] & (1 << (i % 8)))) continue;
    int size = ReadRecord(i, buffer);
    if (size < 0) continue;
    AB_UNPRES entry;
    zeromem(&entry, sizeof entry);
    UnpackABentry(&entry, buffer + RECORD_HEADER, size - RECORD_HEADER, UNPACK_FLAG);
    int stop = each(&entry, data);
    FreeUnpackABentry(&entry, mfree_adr());
    if (stop) return;
  }
}

// One record of the build: matched against the digits and inserted; 1 once the build is cancelled.
static int BuildFrom(const AB_UNPRES* entry, void* digits) {
  CLIST r;
  zeromem(&r, sizeof r);
  r.icons = AllocWS(ICONS_CAPACITY);
  int matched = TakeItems(&r, entry, static_cast<const WSHDR*>(digits));
  if (matched && !r.name) NameByNumber(&r);
  if (!r.name) matched = 0;
  if (list_state != LIST_BUILDING) {  // cancelled by a typed key
    FreeRecordStrings(&r);
    return 1;
  }
  if (!matched) {
    FreeRecordStrings(&r);
    return 0;
  }
  CLIST* kept = static_cast<CLIST*>(malloc(sizeof(CLIST)));
  LockSched();
  int still = list_state == LIST_BUILDING;
  if (kept && still) {
    *kept = r;
    InsertSorted(kept);
  }
  UnlockSched();
  if (!kept || !still) {
    FreeRecordStrings(&r);
    if (kept) mfree(kept);
  }
  return 0;
}

void ConstructList(void) {
  WSHDR* digits = AllocWS(SEARCH_CAPACITY);
  FreeCLIST();
  LockSched();
  if (search_ws && digits) wstrcpy(digits, search_ws);
  if (list_state == LIST_QUEUED) list_state = LIST_BUILDING;
  UnlockSched();
  char* buffer = static_cast<char*>(malloc(BOOK_BUFFER_SIZE));
  if (buffer && digits) ReadBook(buffer, BuildFrom, digits);
  if (buffer) mfree(buffer);
  LockSched();
  int complete = list_state == LIST_BUILDING;
  if (complete) list_state = LIST_COMPLETE;
  UnlockSched();
  if (!complete) FreeCLIST();
  REDRAW();
  if (digits) FreeWS(digits);
}
