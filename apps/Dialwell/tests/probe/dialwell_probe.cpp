// A test program: Dialwell's matching, sorting, 8-bit mapping and balance parsing without its
// start-up. The tests switch the search options in the block and call the functions; the bench
// times the build against reading the book alone.
#include "../../balance.h"
#include "../../dialwell.h"

#define PROBE_API extern "C" __attribute__((visibility("default")))
#define PROBE_CAPACITY 256

const APP_DESC app = {.name = "DialwellProbe"};

int main(const char*, const char*) { return 0; }

static WSHDR* Wide(const uint16_t* text, int n) {
  WSHDR* ws = AllocWS(PROBE_CAPACITY);
  for (int i = 0; i < n; ++i) wsAppendChar(ws, text[i]);
  return ws;
}

PROBE_API void probe_options(int wsearch, int num_wsearch, int onechar) {
  dialwell_config.ENA_WSEARCH.value = unsigned(wsearch);
  dialwell_config.ENA_NUM_WSEARCH.value = unsigned(num_wsearch);
  dialwell_config.ENA_ONECHAR_SEARCH.value = unsigned(onechar);
}

// The match, and in `out` the text as the match left it (marks included); its length in *out_n.
PROBE_API int probe_t9(const uint16_t* text, int n, const uint16_t* digits, int d, int mode, uint16_t* out, int* out_n) {
  WSHDR* t = Wide(text, n);
  WSHDR* k = Wide(digits, d);
  int result = CompareStrT9(t, k, mode);
  *out_n = wstrlen(t);
  for (int i = 0; i < *out_n; ++i) out[i] = t->wsbody[i + 1];
  FreeWS(t);
  FreeWS(k);
  return result;
}

PROBE_API int probe_compare(const uint16_t* a, int na, const uint16_t* b, int nb) {
  WSHDR* x = Wide(a, na);
  WSHDR* y = Wide(b, nb);
  int result = wstrcmp_nocase(x, y);
  FreeWS(x);
  FreeWS(y);
  return result;
}

PROBE_API int probe_char16to8(int c) { return char16to8(c); }

PROBE_API int probe_amounts(const char* text, const char* const* patterns, int count, int* current, int* max,
                            int* changed) {
  return ReadAmounts(text, patterns, count, current, max, changed);
}

PROBE_API void probe_imsi(const unsigned char* imsi, char* key, int* cc, int* nc, int* has_network) {
  imsi2str(imsi, key);
  *has_network = GetCC_NCfromIMSI(imsi, cc, nc);
}

PROBE_API void probe_unload(void) { SUBPROC(reinterpret_cast<void*>(ElfKiller)); }

// The build over the address book for `digits` with the search method, as the dialler queues
// it; the number of contacts listed.
PROBE_API int probe_build(const uint16_t* digits, int n, int method) {
  dialwell_config.SEARCH_METHOD.value = unsigned(method);
  WSHDR* typed = Wide(digits, n);
  search_ws = typed;
  list_state = LIST_QUEUED;
  ConstructList();
  int listed = ListCount();
  FreeCLIST();
  list_state = LIST_IDLE;
  search_ws = nullptr;
  FreeWS(typed);
  return listed;
}

static int CountRecord(const AB_UNPRES*, void* count) {
  ++*static_cast<int*>(count);
  return 0;
}

// The address book read and unpacked as the build reads it, nothing matched; the records read.
PROBE_API int probe_read_book(void) {
  int records = 0;
  char* buffer = static_cast<char*>(malloc(BOOK_BUFFER_SIZE));
  if (buffer) ReadBook(buffer, CountRecord, &records);
  mfree(buffer);
  return records;
}

static WSHDR** names;
static int name_count;

// Names kept in memory for probe_match_insert: `count` texts one after another, their lengths
// in `lengths`.
PROBE_API void probe_names(const uint16_t* text, const int* lengths, int count) {
  names = static_cast<WSHDR**>(malloc(count * int(sizeof(WSHDR*))));
  name_count = count;
  for (int i = 0; i < count; ++i) {
    names[i] = Wide(text, lengths[i]);
    text += lengths[i];
  }
}

// Matching and sorted insertion alone over the names in memory; the number listed.
PROBE_API int probe_match_insert(const uint16_t* digits, int n) {
  WSHDR* typed = Wide(digits, n);
  cursor = 0;
  cursor_moved = 0;
  for (int i = 0; i < name_count; ++i) {
    if (!CompareStrT9(names[i], typed, T9_NAME)) continue;
    auto* r = static_cast<CLIST*>(malloc(sizeof(CLIST)));
    zeromem(r, sizeof *r);
    r->name = AllocWS(NAME_CAPACITY);
    wstrcpy(r->name, names[i]);
    r->icons = AllocWS(ICONS_CAPACITY);
    LockSched();
    InsertSorted(r);
    UnlockSched();
  }
  int listed = ListCount();
  FreeCLIST();
  FreeWS(typed);
  return listed;
}

PROBE_API void probe_names_free(void) {
  for (int i = 0; i < name_count; ++i) FreeWS(names[i]);
  mfree(names);
  names = nullptr;
  name_count = 0;
}
