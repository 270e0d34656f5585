// Regista: registers the extension of the file it was started on in the association list, with
// the program chosen in its form; the green key opens the file with that program at once.
#include "frame/extension_list.h"
#include "settings.h"

// main refuses a path of PATH_SIZE characters or more, so filetostart and ext, whose text comes
// from that path, always fit with their closing zero.
#define PATH_SIZE 256  // a 255-byte path
// "0:\ZBin\img\" + extension + icon name + ".png"
#define ICON_SIZE (12 + PATH_SIZE + 64 + 4)
#define WS_SIZE 1024
#define RUN_SIZE 256
// The fixed text around the four values ("\r\n[", "]\r\n", "RUN=", "\r\nSMALL=", "\r\nBIG=") comes
// to 24 characters, within the 32 added here.
#define SECTION_SIZE (2 * ICON_SIZE + PATH_SIZE + RUN_SIZE + 32)
// The position of the open-with edit field, the second item CreateMainMenu adds after the
// read-only information text.
#define ITEM_RUN 2

// The file Regista was started on; it is shown in the form and passed to the program when the
// green key is pressed.
static char filetostart[PATH_SIZE];
static char ext[PATH_SIZE];
// Built in regista_create from ext and the icon-name settings, so get_ext must run before the
// screen is created.
static char small_icon[ICON_SIZE];
static char big_icon[ICON_SIZE];
static WSHDR* _file;  // the open-with program being edited
static WSHDR* ews;    // the information text
// Holds the starting text of the open-with field, the StartFile setting.
static WSHDR* ws;

// The rectangle is reset to the real screen size in CreateMainMenu.
static HEADER_DESC ed1_hdr = {{0, 0, 131, 21}, nullptr, 0, LGP_NULL};
static SOFTKEY_DESC save_key = {RIGHT_SOFT, 0, 0};
static const SOFTKEYSTAB no_softkeys = {nullptr, 0};

static int ed1_onkey(GUI* data, GUI_MSG* msg);
static void ed1_ghook(GUI* data, int cmd);
static void* ed1_locret(void) { return nullptr; }

// Its rc is replaced in CreateMainMenu by the area between the header and the soft-key row.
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

// The text after the last "." of the file's name (the part after the last "\"); empty when the
// name has no dot.
static void get_ext(const char* path) {
  // A path with no backslash is taken whole as the name.
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\') name = p + 1;
  const char* dot = nullptr;
  // The last dot wins, and only dots in the name count: "archive.tar.gz" gives "gz", while
  // "0:\a.b\file" gives an empty ext.
  for (const char* p = name; *p; ++p)
    if (*p == '.') dot = p;
  strcpy(ext, dot ? dot + 1 : "");
}

static void Save_ext(void) {
  char run[RUN_SIZE];
  // Takes at most RUN_SIZE - 1 characters, the same limit given to the edit field.
  ws_2str(_file, run, RUN_SIZE - 1);
  // The extension is checked before the program path, so a name with no usable extension reports
  // only that error.
  if (!ExtensionNameOk(ext)) {
    ShowDialog_Error(1, "Can't register this extension!", nullptr);
    return;
  }
  if (!run[0] || !ListValueOk(run)) {
    ShowDialog_Error(1, "Bad program path!", nullptr);
    return;
  }
  // Static, so the buffer of SECTION_SIZE bytes does not sit on the stack.
  static char section[SECTION_SIZE];
  // The section starts with a line break so that it begins on a line of its own after the list's
  // last line. Saving again appends another identical section, because nothing checks for one
  // already there.
  int len = snprintf(section, SECTION_SIZE, "\r\n[%s]\r\nRUN=%s\r\nSMALL=%s\r\nBIG=%s", ext, run, small_icon, big_icon);
  int result = AppendToList(section, len);
  // APPEND_NOT_OPENED is the only result reported as an open failure; every other result other
  // than APPEND_OK counts as a write failure.
  if (result == APPEND_NOT_OPENED) {
    ShowDialog_Error(1, "Can't open extension.cfg!", nullptr);
  } else if (result != APPEND_OK) {
    ShowDialog_Error(1, "Can't fwrite extension.cfg!", nullptr);
  } else {
    // The fixed words take 34 characters and ext is shorter than PATH_SIZE, so the message fits in
    // PATH_SIZE + 40.
    char done[PATH_SIZE + 40];
    snprintf(done, sizeof done, "Extension %s was successfully added!", ext);
    ShowMSG(1, done);
  }
}

static void CopyRun(GUI* data) {
  EDITCONTROL ec;
  // If the field can't be read, _file keeps its previous text.
  if (ExtractEditControl(data, ITEM_RUN, &ec)) wstrcpy(_file, ec.pWS);
}

static int ed1_onkey(GUI* data, GUI_MSG* msg) {
  // Only key presses are handled; every other message is left to the dialog.
  if (MsgId(msg->gbsmsg) != KEY_DOWN) return DIALOG_KEY_DEFAULT;
  if (msg->keys == RIGHT_SOFT) {
    CopyRun(data);
    // Saving leaves the form open, so the user can save again or press green.
    Save_ext();
    return DIALOG_KEY_HANDLED;
  }
  if (msg->keys == GREEN_BUTTON) {
    CopyRun(data);
    // Runs the chosen program with the started file as its parameter.
    ExecuteFile(_file, nullptr, filetostart);
    return DIALOG_KEY_CLOSE;
  }
  return DIALOG_KEY_DEFAULT;
}

// Each update copies the field into _file, so _file follows what is typed.
static void ed1_ghook(GUI* data, int cmd) {
  if (cmd == DIALOG_HOOK_UPDATE) {
    SetSoftKey(data, &save_key, SOFTKEY_RIGHT);
    CopyRun(data);
  }
  if (cmd == DIALOG_HOOK_FOCUS) DisableIDLETMR();
}

static int AddItem(void* eq, int type, WSHDR* text, int maxlen) {
  EDITCONTROL ec;
  PrepareEditControl(&ec);
  ConstructEditControl(&ec, type, ECF_NORMAL, text, maxlen);
  return AddEditControlToEditQend(eq, &ec, malloc_adr());
}

static int CreateMainMenu(void) {
  // Stretches the header across the screen, whatever its width.
  ed1_hdr.rc.x2 = int16_t(ScreenW() - 1);
  ed1_hdr.rc.y2 = int16_t(HeaderH());
  // The header and soft-key texts are given as the addresses of their strings.
  ed1_hdr.lgp_id = int32_t(reinterpret_cast<intptr_t>("Regista"));
  save_key.lgp_id = int32_t(reinterpret_cast<intptr_t>("Save ext"));
  ed1_desc.rc = RECT{0, int16_t(HeaderH() + 1), int16_t(ScreenW() - 1), int16_t(ScreenH() - SoftkeyH() - 1)};
  void* eq = AllocEQueue(malloc_adr(), mfree_adr());
  if (!eq) return 0;
  // Five labelled rows separated by "\r"; the last label has no value because the edit field below
  // it holds the program.
  wsprintf(ews, "%t: %s\r%t: %s\r%t: %s\r%t: %s\r%t:", "Open", filetostart, "Ext", ext, "Small icon", small_icon,
           "Big icon", big_icon, "Open with");
  AddItem(eq, ECT_READ_ONLY, ews, WS_SIZE);
  // The open-with field starts with the StartFile setting.
  wsprintf(ws, "%t", StartFile);
  AddItem(eq, ECT_TEXT, ws, RUN_SIZE - 1);
  return CreateInputTextDialog(&ed1_desc, &ed1_hdr, eq, 1, nullptr);
}

static int regista_create(void) {
  _file = AllocWS(RUN_SIZE);
  ews = AllocWS(WS_SIZE);
  ws = AllocWS(RUN_SIZE);
  // If any buffer is missing, no form is built.
  if (!_file || !ews || !ws) return 0;
  // For example, ext "jpeg" with small_icon_name "_SMALL" gives "0:\ZBin\img\jpeg_SMALL.png".
  snprintf(small_icon, ICON_SIZE, "%s%s%s%s", "0:\\ZBin\\img\\", ext, small_icon_name, ".png");
  snprintf(big_icon, ICON_SIZE, "%s%s%s%s", "0:\\ZBin\\img\\", ext, big_icon_name, ".png");
  return CreateMainMenu();
}

static void FreeText(WSHDR** w) {
  // Setting the pointer to null means a second call frees nothing.
  if (*w) FreeWS(*w);
  *w = nullptr;
}

static void maincsm_onclose(CSM_RAM*) {
  FreeText(&_file);
  FreeText(&ews);
  FreeText(&ws);
}

const APP_DESC app = {
    .name = "Regista",
    .canvas = CANVAS_FIXED,
    .screen_create = regista_create,
    .csm_close = maincsm_onclose,
};

int main(const char*, const char* path) {
  // A missing, empty or too long argument ends the program with an error before any screen is
  // made.
  if (!path || !path[0] || strlen(path) >= PATH_SIZE) {
    ShowDialog_Error(1, "Can't open file!", nullptr);
    SUBPROC(reinterpret_cast<void*>(ElfKiller));
    return 0;
  }
  // The extension and path must be stored and the settings loaded before StartScreenApp, because
  // regista_create reads all of them.
  get_ext(path);
  strcpy(filetostart, path);
  InitConfig();
  LockSched();
  StartScreenApp();
  UnlockSched();
  return 0;
}
