// Reading the organizer: the five earliest appointments not yet ended, in start order, turned
// into the display lines.
#include "orbix.h"

// The index holds 4 leading bytes and then 128 bitmap bytes, one bit for each of the 1024 possible
// records.
#define RECORD_BUFFER 65536
#define INDEX_SIZE 132
// The first 4 bytes of each record file are skipped before unpacking.
#define RECORD_HEADER 4
#define TAG_TEXT 17
#define TAG_TYPE 25
#define TAG_START 22
#define TAG_END 26

MS_LINE ms_app[MS_LINES];
int time_length;
int text_length;
int skip_empty_app;

// The class code of the last kind-3 item, kept from one record to the next as the firmware's
// records are written: a record without one takes the previous record's.
static int app_class;

// The setting is capped at the number of display lines, so 8 gives 5.
int ShownLines(void) { return MAX_APP_SHOWED > MS_LINES ? MS_LINES : int(MAX_APP_SHOWED); }

// Returns 1 when the record's start lies before the given moment. CheckEndDate does the same with
// the record's end.
int CheckDate(const APP* r, int year, int month, int day, int hour, int min) {
  return EarlierMoment(r->year, r->month, r->day, r->hour, r->min, year, month, day, hour, min);
}

int CheckEndDate(const APP* r, int year, int month, int day, int hour, int min) {
  return EarlierMoment(r->end_year, r->end_month, r->end_day, r->end_hour, r->end_min, year, month, day, hour, min);
}

static const char* TypeLabel(int cls) {
  switch (cls) {
    case 2:
      return "VOICE";
    case 4:
      return "MEET";
    case 8:
      return "HOLI";
    case 16:
      return "BIRTH";
    case 32:
      return "CALL";
    default:
      return "";
  }
}

// A class is a single bit from 1 to 32. An item with any other value drops the whole record.
static bool KnownClass(int cls) {
  return cls == 1 || cls == 2 || cls == 4 || cls == 8 || cls == 16 || cls == 32;
}

// Copies src into dst, cut at dst's capacity.
static void CopyCut(WSHDR* dst, const WSHDR* src) {
  CutWSTR(dst, 0);
  int n = wstrlen(src);
  if (n > dst->maxlen) n = dst->maxlen;
  // Characters sit at wsbody[1..n]. Anything beyond dst's maxlen is dropped.
  for (int i = 1; i <= n; ++i) wsAppendChar(dst, src->wsbody[i]);
}

static WSHDR* CopyOf(const WSHDR* src) {
  // The copy is allocated to the source's exact length. A null source gives an empty string of
  // size 0.
  int n = src ? wstrlen(src) : 0;
  WSHDR* ws = AllocWS(n);
  if (ws && src) CopyCut(ws, src);
  return ws;
}

static void FreeApp(APP* a) {
  if (a->text) FreeWS(a->text);
  if (a->type) FreeWS(a->type);
  mfree(a);
}

// Copies the record, its text and label into strings sized to fit.
void AppCopy(APP* to, const APP* from) {
  // The chain link survives the struct copy. The old strings are freed first, and fresh copies
  // replace the copied pointers, so no two records share a string.
  APP* next = to->next;
  if (to->text) FreeWS(to->text);
  if (to->type) FreeWS(to->type);
  *to = *from;
  to->next = next;
  to->text = CopyOf(from->text);
  to->type = CopyOf(from->type);
}

// Puts the record into slot `index` of the chain: the slots from there move one down, the last
// one drops out.
void AppAppend(APP* slot, const APP* record, int index) {
  APP* from_here[APP_SLOTS];
  int n = 0;
  // Collects the slot and the slots after it, at most APP_SLOTS - index of them. At index 2, that
  // is slots 2, 3 and 4.
  for (APP* s = slot; s && n < APP_SLOTS - index; s = s->next) from_here[n++] = s;
  // Copying from the back moves each record one slot down. The last slot's old record is
  // overwritten, and so dropped.
  for (int j = n - 1; j > 0; --j) AppCopy(from_here[j], from_here[j - 1]);
  AppCopy(slot, record);
}

static void Offer(APP* head, const APP* r, const TDate& date, const TTime& time) {
  int y = int(date.year), mo = date.month, d = date.day, h = time.hour, mi = time.min;
  // A record that has already started is dropped once it has ended. Until then, it is kept only
  // when current appointments are shown.
  if (CheckDate(r, y, mo, d, h, mi)) {
    if (CheckEndDate(r, y, mo, d, h, mi)) return;
    if (!ENA_SHOW_CUR_APP) return;
  }
  int index = 0;
  // The record goes before the first slot that is empty or starts later, so records with equal
  // starts keep their reading order. If all 5 slots start earlier, the record is not kept.
  for (APP* slot = head->next; slot; slot = slot->next, ++index)
    if (!slot->year || CheckDate(r, slot->year, slot->month, slot->day, slot->hour, slot->min)) {
      AppAppend(slot, r, index);
      return;
    }
}

static APP* NewApp(void) {
  APP* a = static_cast<APP*>(malloc(sizeof(APP)));
  // Zeroing gives a null link, null strings and year 0, which marks the slot as empty.
  if (a) zeromem(a, sizeof(APP));
  return a;
}

// The work record is reused for every record, so a record that lacks an item must not inherit the
// previous record's value.
static void ClearRecord(APP* r) {
  CutWSTR(r->text, 0);
  CutWSTR(r->type, 0);
  r->year = r->month = r->day = r->hour = r->min = 0;
  r->end_year = r->end_month = r->end_day = r->end_hour = r->end_min = 0;
}

// The year comes from the first byte of the datetime plus the base.
static void SetMoment(const AB_DATETIME* when, int* year, int* month, int* day, int* hour, int* min) {
  *year = reinterpret_cast<const uint8_t*>(when)[0] + AB_YEAR_BASE;
  *month = when->month;
  *day = when->day;
  *hour = when->hour;
  *min = when->min;
}

// Fills the work record from the entry's items; false when its class drops it.
static bool ReadItems(const AB_UNPRES* entry, APP* r) {
  for (int i = 0; i < entry->number_of_records; ++i) {
    const AB_UNPRES_ITEM* item = entry->record_list + i;
    // Items flagged as having no data, or with no data pointer, are skipped.
    if (item->no_data == 1 || !item->data) continue;
    switch (GetTypeOfAB_UNPRES_ITEM(item->item_type)) {
      case AB_KIND_BYTES:
        app_class = *static_cast<const uint8_t*>(item->data);
        if (!KnownClass(app_class)) return false;
        break;
      case AB_KIND_TEXT:
        if (item->item_type == TAG_TEXT) CopyCut(r->text, static_cast<const WSHDR*>(item->data));
        // The label follows app_class as it stands when this item is read. A class item later in
        // the same record does not change it.
        if (item->item_type == TAG_TYPE) wsprintf(r->type, "%t", TypeLabel(app_class));
        break;
      case AB_KIND_DATETIME: {
        auto* when = static_cast<const AB_DATETIME*>(item->data);
        if (item->item_type == TAG_START) SetMoment(when, &r->year, &r->month, &r->day, &r->hour, &r->min);
        if (item->item_type == TAG_END)
          SetMoment(when, &r->end_year, &r->end_month, &r->end_day, &r->end_hour, &r->end_min);
        break;
      }
      default:
        break;  // numbers and the rest play no part
    }
  }
  return true;
}

// Reads record i into the buffer; its length after the header, or -1.
static int ReadRecord(int i, char* buffer) {
  char path[128];
  // Record i lives in folder i/32, file i%32, both named in two hex digits. Record 37 is "01\\05".
  snprintf(path, sizeof path, "0:\\System\\apo\\app\\%02x\\%02x", i / 32, i % 32);
  unsigned int err;
  int f = fopen(path, A_ReadOnly | A_BIN, P_READ, &err);
  if (f == -1) return -1;
  // Seeking to the end gives the size. The rewind is needed before reading.
  int size = lseek(f, 0, 2, &err, &err);
  int got = -1;
  // A record larger than the buffer is skipped.
  if (size >= RECORD_HEADER && size <= RECORD_BUFFER) {
    lseek(f, 0, 0, &err, &err);
    got = fread(f, buffer, size, &err);
  }
  fclose(f, &err);
  // Returns the byte count past the header. A read shorter than the header gives -1.
  return got >= RECORD_HEADER ? got - RECORD_HEADER : -1;
}

static void ScanRecords(APP* head, APP* work, char* buffer) {
  unsigned int err;
  int f = fopen("0:\\System\\apo\\app\\main", A_ReadOnly | A_BIN, P_READ, &err);
  if (f == -1) return;
  uint8_t index[INDEX_SIZE];
  int got = fread(f, index, INDEX_SIZE, &err);
  fclose(f, &err);
  if (got != INDEX_SIZE) return;
  TDate date;
  TTime time;
  GetDateTime(&date, &time);
  for (int i = 0; i < 1024; ++i) {
    // Record i is present when bit i%8, counting from the low bit, is set in byte 4+i/8. Record 10
    // is bit 2 of byte 5.
    if (!(index[4 + i / 8] >> (i % 8) & 1)) continue;
    int size = ReadRecord(i, buffer);
    if (size < 0) continue;
    AB_UNPRES entry;
    zeromem(&entry, sizeof entry);
    UnpackABentry(&entry, buffer + RECORD_HEADER, size, 40);
    ClearRecord(work);
    bool kept = ReadItems(&entry, work);
    // The work record already holds copies of the text, so the entry can be freed before Offer
    // uses the record.
    FreeUnpackABentry(&entry, mfree_adr());
    if (kept) Offer(head, work, date, time);
  }
}

// c counts the lines to draw and is lowered by one for each remote line when remote lines are
// hidden.
static void Line(MS_LINE* line, const APP* r, int& c, const TDate& date, const TTime& time) {
  int y = int(date.year), mo = date.month, d = date.day, h = time.hour, mi = time.min;
  CutWSTR(line->text, 0);
  if (r->text) CopyCut(line->text, r->text);
  if (ENA_SHOW_APP_TYPE && r->type && wstrlen(r->type)) {
    wsAppendChar(line->text, ' ');
    wsAppendChar(line->text, '/');
    wstrcat(line->text, r->type);
    wsAppendChar(line->text, '/');
  }
  // Minutes are padded to two digits and hours are not, as in 9:05.
  auto clock = [&](int hour, int min) { wsprintf(line->date, min < 10 ? "%d:0%d" : "%d:%d", hour, min); };
  // Today's records show their start time. Other days show day/month, as in 15/6.
  if (r->year == y && r->month == mo && r->day == d) {
    clock(r->hour, r->min);
    line->cls = CLASS_TODAY;
  } else {
    wsprintf(line->date, "%d/%d", r->day, r->month);
    line->cls = CLASS_OTHER_DAY;
  }
  // A current appointment shows its end time instead and is drawn in the current colour.
  if (ENA_SHOW_CUR_APP && CheckDate(r, y, mo, d, h, mi) && !CheckEndDate(r, y, mo, d, h, mi)) {
    clock(r->end_hour, r->end_min);
    line->cls = CLASS_CURRENT;
  }
  // The record is remote when it does not start before now plus MAX_DAY_BEFORE days at the same
  // hour and minute. On 2009-06-30 with 2, that moment is 7/2.
  if (MAX_DAY_BEFORE > 0) {
    int fd = d, fm = mo, fy = y;
    getNextDay(&fd, &fm, &fy, int(MAX_DAY_BEFORE));
    if (!CheckDate(r, fy, fm, fd, h, mi)) {
      line->cls = CLASS_REMOTE;
      if (!ENA_SHOW_RMT_APP && c > 0) --c;
    }
  }
}

static int Width(const WSHDR* ws) { return Get_WS_width(ws, int(TXT_FONT)) + 1; }

void PrepareRedrawMS(const APP* head) {
  TDate date;
  TTime time;
  GetDateTime(&date, &time);
  int shown = ShownLines();
  int c = 0;
  int k = 0;
  for (const APP* r = head->next; r && k < APP_SLOTS; r = r->next, ++k) {
    MS_LINE* line = &ms_app[k];
    Line(line, r, c, date, time);
    // Column widths are the widest among the shown lines only. ScanOrganizer resets them before
    // each scan.
    if (k < shown) {
      if (Width(line->date) > time_length) time_length = Width(line->date);
      if (Width(line->text) > text_length) text_length = Width(line->text);
    }
    // Only filled slots count toward the lines to draw.
    if (r->year) ++c;
  }
  // Shown 5 with 3 filled gives 2, and RedrawScreen then draws 3 lines.
  skip_empty_app = c < shown ? shown - c : 0;
  // Earliest lowest: the lines drawn, reversed, so that empty slots stay out of them.
  if (ENA_BOTTOM_ALLIGN == EARLIERS_DOWN)
    for (int a = 0, b = shown - skip_empty_app - 1; a < b; ++a, --b) {
      // Swapping whole lines moves the string pointers, so no text is copied.
      MS_LINE t = ms_app[a];
      ms_app[a] = ms_app[b];
      ms_app[b] = t;
    }
}

void ScanOrganizer(void) {
  time_length = 0;
  text_length = 0;
  APP* head = NewApp();
  if (!head) return;
  bool whole = true;
  APP* last = head;
  // Builds 5 slots after the head and stops at the first failed allocation.
  for (int i = 0; i < APP_SLOTS && whole; ++i) {
    last->next = NewApp();
    whole = last->next != nullptr;
    if (whole) last = last->next;
  }
  APP* work = NewApp();
  char* buffer = static_cast<char*>(malloc(RECORD_BUFFER));
  if (work) {
    work->text = AllocWS(APP_TEXT_SIZE);
    work->type = AllocWS(APP_TEXT_SIZE);
  }
  // Records are read only when every allocation has succeeded. Otherwise the slots stay empty.
  if (whole && work && work->text && work->type && buffer) ScanRecords(head, work, buffer);
  if (buffer) mfree(buffer);
  // A partial chain is not turned into lines.
  if (whole)
    PrepareRedrawMS(head);
  else
    skip_empty_app = ShownLines();  // no memory: nothing to draw
  if (work) FreeApp(work);
  // Frees the head and every slot, including those of a chain cut short.
  while (head) {
    APP* next = head->next;
    FreeApp(head);
    head = next;
  }
}
