// Loading the menu tree from the menu folder: "mnu\main.mnu" and every menu it names, the
// entry-point list, the item and theme images, and the fallback menu when the files give none.
#include "frame/image.h"
#include "quickfan.h"
#include "settings.h"

MENU* root;
MENU* cmenu;
int mainimg, top_img, btm_img, item_img, button_img, mcursor_img, scursor_img;
const char* font_pen;
const char* font_brush;
const char* sel_font_pen;
const char* sel_font_brush;

// Room for the longest menu folder (127 characters) and "data\images\".
#define FOLDER_PATH_SIZE 144
// A file in a folder: names from a menu line may be long; such paths are cut.
#define FILE_PATH_SIZE 256
#define MESSAGE_SIZE 256
// Menu files open at once on the way from "main.mnu"; one more is a loop.
#define MAX_MENU_DEPTH 16

#define TOP_MENU_FILE "main.mnu"
#define ENTRY_ADDRESS_LENGTH 8

struct ENTRY {
  const char* address;  // hexadecimal text
  const char* name;
};
FW_LAYOUT(ENTRY, 8);

static char menu_images_path[FOLDER_PATH_SIZE];
static ENTRY* entries;
static int nentries;
static char* entries_text;
static char colours[4][4];

static const char* open_menus[MAX_MENU_DEPTH];  // names of the files being loaded, outermost first
static int open_depth;

static void Message(const char* text) { ShowMSG(2, text); }

static char* CopyText(const char* s) {
  char* copy = static_cast<char*>(malloc(strlen(s) + 1));
  if (copy) strcpy(copy, s);
  return copy;
}

static WSHDR* WideText(const char* s) {
  WSHDR* ws = AllocWS(int(strlen(s)) + 8);
  if (ws) wsprintf(ws, "%t", s);
  return ws;
}

// The label of the item at `index` (from 0): "3.Text" with "Numeration" on.
static WSHDR* Label(int index, const char* s) {
  if (!enable_numeration) return WideText(s);
  WSHDR* ws = AllocWS(int(strlen(s)) + 8);
  if (ws) wsprintf(ws, "%d.%t", index + 1, s);
  return ws;
}

// --- images ------------------------------------------------------------------------------------

// "#" and hexadecimal digits: a built-in picture; "X:..." an absolute path; another name of two
// or more characters a file in the images folder; anything shorter no image.
static int LoadImageRef(const char* ref) {
  if (ref[0] == '#') return int(HexToInt(ref + 1) & 0xFFFF);
  if (!ref[0] || !ref[1]) return 0;
  if (ref[1] == ':') return ImageLoadFromFile(ref);
  char path[FILE_PATH_SIZE];
  snprintf(path, sizeof path, "%s%s", menu_images_path, ref);
  return ImageLoadFromFile(path);
}

static void FreeImage(int* img) {
  ImageFree(*img);
  *img = 0;
}

// --- the tree ----------------------------------------------------------------------------------

static MENU* _AllocMenu(int count) {
  if (count < 1 || count > 0x7FFF) return nullptr;
  int size = int(offsetof(MENU, items) + sizeof(MENU_ITEM) * size_t(count));
  MENU* menu = static_cast<MENU*>(malloc(size_t(size)));
  if (!menu) return nullptr;
  zeromem(menu, size);
  menu->count = int16_t(count);
  return menu;
}

static void _FreeMenu(MENU* menu);

static void _FreeCall(CALL_REC* call) {
  if (!call) return;
  for (int i = 0; i < CALL_ARGS; ++i) {
    if (call->types[i] == ARG_STRING) mfree(reinterpret_cast<void*>(call->args[i]));
    if (call->types[i] == ARG_WSTRING && call->args[i]) FreeWS(reinterpret_cast<WSHDR*>(call->args[i]));
  }
  mfree(call);
}

static void _FreeMenuItem(MENU_ITEM* item) {
  if (item->label) FreeWS(item->label);
  ImageFree(item->image);
  switch (item->type) {
    case ITEM_SUBMENU:
      if (item->data) _FreeMenu(static_cast<MENU*>(item->data));
      break;
    case ITEM_FILE:
      if (item->data) FreeWS(static_cast<WSHDR*>(item->data));
      mfree(item->data2);
      break;
    case ITEM_SHORTCUT:
    case ITEM_KEYSEND:
    case ITEM_FOLDER:
      mfree(item->data);
      break;
    case ITEM_CALL:
      _FreeCall(static_cast<CALL_REC*>(item->data));
      break;
  }
}

static void _FreeMenu(MENU* menu) {
  for (int i = 0; i < menu->count; ++i) _FreeMenuItem(&menu->items[i]);
  mfree(menu);
}

// --- the entry-point list ----------------------------------------------------------------------

static void FreeEntries(void) {
  mfree(entries);
  mfree(entries_text);
  entries = nullptr;
  entries_text = nullptr;
  nentries = 0;
}

// Lines of eight hexadecimal characters, a separator and the name; ";" starts a comment. Shorter
// lines are skipped: there is no name after them.
static void LoadEntries(const char* folder) {
  char path[FILE_PATH_SIZE];
  snprintf(path, sizeof path, "%sentrypoints.txt", folder);
  int len, count;
  entries_text = ReadFile(path, &len);
  char** lines = ParseTextFile(entries_text, &count);
  if (lines) entries = static_cast<ENTRY*>(malloc(sizeof(ENTRY) * size_t(count)));
  if (entries) {
    for (int i = 0; i < count; ++i) {
      char* line = lines[i];
      if (line[0] == ';' || strlen(line) <= ENTRY_ADDRESS_LENGTH) continue;
      line[ENTRY_ADDRESS_LENGTH] = 0;
      entries[nentries++] = ENTRY{line, line + ENTRY_ADDRESS_LENGTH + 1};
    }
  }
  mfree(lines);
}

static const char* _FindEntry(const char* name) {
  for (int i = 0; i < nentries; ++i)
    if (!strcmp(entries[i].name, name)) return entries[i].address;
  return nullptr;
}

// --- menu files --------------------------------------------------------------------------------

static char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// File names as the file system compares them: ASCII letters without case.
static bool SameFileName(const char* a, const char* b) {
  for (; UpperAscii(*a) == UpperAscii(*b); ++a, ++b)
    if (!*a) return true;
  return false;
}

static bool IsOpenMenu(const char* name) {
  for (int i = 0; i < open_depth; ++i)
    if (SameFileName(open_menus[i], name)) return true;
  return false;
}

// CALL and ENTRY arguments: "#" a number, "W" a wide string, any other first character an 8-bit
// string of the rest; an empty field is no argument.
static bool ReadCallArgs(CALL_REC* call, char** fields, int count) {
  for (int i = 0; i < count; ++i) {
    const char* field = fields[i];
    if (!field[0]) continue;
    if (field[0] == '#') {
      call->args[i] = HexToInt(field + 1);
      call->types[i] = ARG_NUMBER;
      continue;
    }
    bool wide = field[0] == 'W';
    void* value = wide ? static_cast<void*>(WideText(field + 1)) : static_cast<void*>(CopyText(field + 1));
    if (!value) return false;
    call->args[i] = uint32_t(reinterpret_cast<uintptr_t>(value));
    call->types[i] = wide ? ARG_WSTRING : ARG_STRING;
  }
  return true;
}

static MENU* LoadMenuFromFile(const char* folder, const char* name);

// What went wrong with a line: the error text and its detail; no text when the load failed
// without a message of this file (memory, or a submenu that showed its own).
struct LINE_ERROR {
  const char* text;
  const char* detail;
  char number[12];
};

static bool Fail(LINE_ERROR* error, const char* text, const char* detail) {
  error->text = text;
  error->detail = detail;
  return false;
}

static bool WrongCount(LINE_ERROR* error, int count) {
  snprintf(error->number, sizeof error->number, "%d", count);
  return Fail(error, "Wrong chunk count ", error->number);
}

// Fills the item of line `index` from its fields; false on an error.
static bool LoadItem(MENU* menu, int index, char* line, const char* folder, LINE_ERROR* error) {
  char* f[MAX_FIELDS];
  int n = ParseLine(line, f, '|');
  if (n < 3) return WrongCount(error, n);
  MENU_ITEM* item = &menu->items[index];
  item->label = Label(index, f[0]);
  if (!item->label) return false;
  item->image = LoadImageRef(f[1]);
  const char* kind = f[2];
  if (!strcmp(kind, "FILE")) {
    if (n != 4 && n != 5) return WrongCount(error, n);
    item->type = ITEM_FILE;
    item->data = WideText(f[3]);
    if (n == 5) item->data2 = CopyText(f[4]);
    return item->data && (n == 4 || item->data2);
  }
  if (!strcmp(kind, "SUBMENU")) {
    if (n != 4) return WrongCount(error, n);
    if (open_depth == MAX_MENU_DEPTH || IsOpenMenu(f[3])) return Fail(error, "Menu loop ", f[3]);
    MENU* child = LoadMenuFromFile(folder, f[3]);
    if (!child) return false;
    child->parent = menu;
    item->type = ITEM_SUBMENU;
    item->data = child;
    return true;
  }
  if (!strcmp(kind, "ROOTMENU")) {
    if (n != 4) return WrongCount(error, n);
    item->type = ITEM_ROOTMENU;
    return true;
  }
  int text_kind = !strcmp(kind, "SHORTCUT") ? ITEM_SHORTCUT
                  : !strcmp(kind, "KEYSEND") ? ITEM_KEYSEND
                  : !strcmp(kind, "FOLDER")  ? ITEM_FOLDER
                                             : ITEM_LABEL;
  if (text_kind != ITEM_LABEL) {
    if (n != 4) return WrongCount(error, n);
    item->type = uint8_t(text_kind);
    item->data = CopyText(f[3]);
    return item->data != nullptr;
  }
  bool entry = !strcmp(kind, "ENTRY");
  if (entry || !strcmp(kind, "CALL")) {
    if (n < 4 || n > 4 + CALL_ARGS) return WrongCount(error, n);
    const char* address = f[3];
    if (entry && !(address = _FindEntry(f[3]))) return Fail(error, "Unknown entry ", f[3]);
    auto* call = static_cast<CALL_REC*>(malloc(sizeof(CALL_REC)));
    if (!call) return false;
    zeromem(call, sizeof(CALL_REC));
    call->addr = HexToInt(address);
    item->type = ITEM_CALL;
    item->data = call;
    return ReadCallArgs(call, f + 4, n - 4);
  }
  return Fail(error, "Wrong link type ", kind);
}

static void ShowLineError(const char* path, int index, const LINE_ERROR* error) {
  char text[MESSAGE_SIZE];
  snprintf(text, sizeof text, "%s at %d: %s %s", path, index, error->text, error->detail);
  Message(text);
}

// One menu file and, recursively, every menu it names; nothing when any of them fails.
static MENU* LoadMenuFromFile(const char* folder, const char* name) {
  char path[FILE_PATH_SIZE];
  snprintf(path, sizeof path, "%s%s", folder, name);
  int len;
  char* text = ReadFile(path, &len);
  if (!text) {
    char message[MESSAGE_SIZE];
    snprintf(message, sizeof message, "Cant open mnu file `%s`", path);
    Message(message);
    return nullptr;
  }
  int count;
  char** lines = ParseTextFile(text, &count);
  MENU* menu = lines ? _AllocMenu(count) : nullptr;
  if (!lines && !count) Message("Empty file.User!Lets jump from the roof...");
  if (menu) {
    open_menus[open_depth++] = name;
    for (int i = 0; i < count; ++i) {
      LINE_ERROR error = {};
      if (LoadItem(menu, i, lines[i], folder, &error)) continue;
      if (error.text) ShowLineError(path, i, &error);
      _FreeMenu(menu);
      menu = nullptr;
      break;
    }
    --open_depth;
  }
  mfree(lines);
  mfree(text);
  return menu;
}

// Three plain labels that read as one sentence: an error occurred while loading the menu.
static MENU* LoadDummyMenu(void) {
  static const char* const lines[] = {"\xEE\xF8\xE8\xE1\xEA\xE0 \xE2\xEE ", "\xE2\xF0\xE5\xEC\xFF \xE7\xE0\xE3-",
                                      "\xF0\xF3\xE7\xEA\xE8 Quickfan."};
  const int count = int(sizeof lines / sizeof lines[0]);
  MENU* menu = _AllocMenu(count);
  if (!menu) return nullptr;
  for (int i = 0; i < count; ++i) {
    menu->items[i].label = WideText(lines[i]);
    if (!menu->items[i].label) {
      _FreeMenu(menu);
      return nullptr;
    }
  }
  return menu;
}

// --- the whole menu ------------------------------------------------------------------------------

// Up to eight hexadecimal digits, alpha blue green red from the left; empty is no colour.
static const char* Colour(char* colour, const char* text) {
  if (!text[0]) return nullptr;
  unsigned int value = HexToInt(text);
  for (int i = 0; i < 4; ++i) colour[i] = char(value >> (8 * i));
  return colour;
}

static void LoadTheme(void) {
  mainimg = LoadImageRef(mainimg_path);
  top_img = LoadImageRef(top_img_path);
  btm_img = LoadImageRef(btm_img_path);
  item_img = LoadImageRef(item_img_path);
  button_img = LoadImageRef(button_img_path);
  if (enable_cursor) {
    mcursor_img = LoadImageRef(mcursor_img_path);
    scursor_img = LoadImageRef(scursor_img_path);
  }
}

int Menu_Load(void) {
  Menu_Hide();
  font_pen = Colour(colours[0], cfont_color);
  font_brush = Colour(colours[1], cfont_border);
  sel_font_pen = Colour(colours[2], sel_cfont_color);
  sel_font_brush = Colour(colours[3], sel_cfont_border);
  LoadEntries(menu_app_path);
  snprintf(menu_images_path, sizeof menu_images_path, "%sdata\\images\\", menu_app_path);
  char folder[FOLDER_PATH_SIZE];
  snprintf(folder, sizeof folder, "%smnu\\", menu_app_path);
  open_depth = 0;
  root = LoadMenuFromFile(folder, TOP_MENU_FILE);
  if (!root) root = LoadDummyMenu();
  FreeEntries();
  cmenu = root;
  if (!root) return -1;
  LoadTheme();
  return 0;
}

void Menu_Free(void) {
  Menu_Hide();
  if (root) _FreeMenu(root);
  root = cmenu = nullptr;
  FreeImage(&mainimg);
  FreeImage(&top_img);
  FreeImage(&btm_img);
  FreeImage(&item_img);
  FreeImage(&button_img);
  FreeImage(&mcursor_img);
  FreeImage(&scursor_img);
}
