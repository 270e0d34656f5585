// Lockara: start on a file, the screen and its keys.
#include "frame/safe_file.h"
#include "lockara.h"

#define TEXT_BOX_W 119
#define TEXT_BOX_H 160
#define WS_SIZE 128
#define WHITE 0

static const char name_error[] = "\xEE\xF8\xE8\xE1\xEA\xE0 \xE8\xEC\xE5\xED\xE8 \xF4\xE0\xE9\xEB\xE0 \n";
static const char ask_code[] =
    "\xE2\xE2\xE5\xE4\xE8\xF2\xE5 \xEF\xE0\xF0\xEE\xEB\xFC \n \xEA\xEE\xE4\xE8\xF0\xEE\xE2\xEA\xE8 \n";
static const char ask_open[] =
    "\xE2\xE2\xE5\xE4\xE8\xF2\xE5 \xEF\xE0\xF0\xEE\xEB\xFC \n \xEE\xF2\xEA\xF0\xFB\xF2\xE8\xFF \n";
static const char saved[] = "\xF4\xE0\xE9\xEB \xF1\xEE\xF5\xF0\xE0\xED\xB8\xED \n";
static const char press_hash[] =
    "\xED\xE0\xE6\xEC\xE8\xF2\xE5 '#' - \xF3\xE4\xE0\xEB\xE8\xF2\xE5 \xE2\xF0\xE5\xEC\xE5\xED\xED\xFB\xE9 "
    "\xF4\xE0\xE9\xEB \n";
static const char deleted[] = "\xF4\xE0\xE9\xEB \xF3\xE4\xE0\xEB\xE5\xED";
static const char not_deleted[] =
    "\xC2\xCD\xC8\xCC\xC0\xCD\xC8\xC5 \xEE\xF8\xE8\xE1\xEA\xE0 \xF3\xE4\xE0\xEB\xE5\xED\xE8\xFF "
    "\xE2\xF0\xE5\xEC\xE5\xED\xED\xEE\xE3\xEE \xF4\xE0\xE9\xEB\xE0!!!";
static const char restored[] = "\xF4\xE0\xE9\xEB \xE2\xEE\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED";
static const char ask_replace[] =
    "\xF4\xE0\xE9\xEB \xF3\xE6\xE5 \xF1\xF3\xF9\xE5\xF1\xF2\xE2\xF3\xE5\xF2. \xE7\xE0\xEC\xE5\xED\xE8\xF2\xFC?";
static const char no_config[] = "pass couldn't create config!";

// What a failed write tells, by the step that failed (safe_file.h).
static const char* const write_failures[] = {
    "",
    "\xF4\xE0\xE9\xEB \xED\xE5 \xF1\xEE\xE7\xE4\xE0\xED!",                  // not created
    "\xEE\xF8\xE8\xE1\xEA\xE0 \xE7\xE0\xEF\xE8\xF1\xE8 \xF4\xE0\xE9\xEB\xE0!",      // not written
    "\xEE\xF8\xE8\xE1\xEA\xE0 \xE7\xE0\xEA\xF0\xFB\xF2\xE8\xFF \xF4\xE0\xE9\xEB\xE0!",  // not closed
    "\xF4\xE0\xE9\xEB \xED\xE5 \xE7\xE0\xEC\xE5\xED\xB8\xED!",               // not replaced
};
static_assert(sizeof(write_failures) / sizeof(write_failures[0]) == SAFE_NOT_REPLACED + 1, "one text a step");

static int errol;            // 1: the decoded copy was deleted
static int displace_config;  // drive of the settings file, 4 or 0 (-1: neither)
static int s_icon[10];       // picture paths: 1 background, 2 window, 3..9 the state pictures
static const char* unreadable;         // why the file could not be read (REZH_UNREADABLE)
static char original[FILENAME_SIZE];   // the name before kod, to undo it
static WSHDR* ws;

// The path string of a setting is passed to DrawImg as an int in place of a picture number.
static int icon(const char* path) { return int(reinterpret_cast<intptr_t>(path)); }

static void FillIcons(void) {
  s_icon[1] = icon(ICON1);
  s_icon[2] = icon(ICON2);
  s_icon[3] = icon(slovop);
  s_icon[4] = icon(slovo0p);
  s_icon[5] = icon(slovo2p);
  s_icon[6] = icon(slovo3p);
  s_icon[7] = icon(slovo4p);
  s_icon[8] = icon(slovo5p);
  s_icon[9] = icon(slovo6p);
}

// A negative InitConfig result shows no_config. The icons are filled again because a reload may
// change the path settings.
static void LoadSettings(void) {
  displace_config = InitConfig();
  if (displace_config < 0) ShowMSG(1, no_config);
  FillIcons();
}

static const char* StateText(void) {
  switch (rezh) {
    case REZH_CODE: return ask_code;
    case REZH_DECODE: return ask_open;
    case REZH_SAVED: return saved;
    case REZH_DECODED: return press_hash;
    case REZH_DELETED: return errol == 1 ? deleted : not_deleted;
    case REZH_UNREADABLE: return unreadable;
    default: return name_error;
  }
}

// The state's picture at its position.
static void DrawStatePicture(void) {
  switch (rezh) {
    case REZH_CODE: DrawImg(int(px1), int(py1), s_icon[3]); break;
    case REZH_DECODE: DrawImg(int(px2), int(py2), s_icon[5]); break;
    case REZH_SAVED: DrawImg(int(px3), int(py3), s_icon[6]); break;
    case REZH_DECODED: DrawImg(int(px4), int(py4), s_icon[7]); break;
    case REZH_DELETED:
      if (errol == 1)
        DrawImg(int(px5), int(py5), s_icon[8]);
      else
        DrawImg(int(px6), int(py6), s_icon[9]);
      break;
    default: DrawImg(int(px0), int(py0), s_icon[4]); break;
  }
}

// Nothing is drawn while ws is null, which is the case before gui_create and after gui_close. In
// picture mode the state picture replaces the state text; the code line is drawn in both modes.
static void DrawScreen(GUI*) {
  if (!ws) return;
  // Where a picture is missing nothing of the screen beneath shows through.
  DrawRectangle(Canvas.x, Canvas.y, Canvas.x2, Canvas.y2, 0, GetPaletteAdrByColorIndex(WHITE),
                GetPaletteAdrByColorIndex(WHITE));
  DrawImg(int(bx), int(by), s_icon[1]);
  DrawImg(int(winx), int(winy), s_icon[2]);
  if (rezh == REZH_CODE || rezh == REZH_DECODE) {
    // Shows the digits while coding and the stars of parol2 while decoding.
    wsprintf(ws, " %t", rezh == REZH_CODE ? parol : parol2);
    DrawString(ws, int(px), int(py), int(px) + TEXT_BOX_W, int(py) + TEXT_BOX_H, int(foont2), 0,
               GetPaletteAdrByColorIndex(int(colr1)), GetPaletteAdrByColorIndex(int(colr2)));
  }
  if (vid == VID_PICT) {
    DrawStatePicture();
    return;
  }
  wsprintf(ws, "%t", StateText());
  DrawString(ws, int(tx), int(ty), int(tx) + TEXT_BOX_W, int(ty) + TEXT_BOX_H, int(foont1), 0,
             GetPaletteAdrByColorIndex(int(color_text1)), GetPaletteAdrByColorIndex(int(color_text2)));
}

// Back to the input's content and name, after a refused or failed write.
static void UndoKod(void) {
  // A second XOR with the same key restores the bytes. In code mode rzs is taken again from the
  // restored content. In decode mode the next Code call recomputes it after decoding.
  xor_code();
  strcpy(filename, original);
  if (rezh == REZH_CODE) tip();
}

static void Save(void) {
  // On failure the code and the state are kept, so the user can press green again. The index into
  // write_failures is bounded by its static_assert.
  int failed = writefile(filename);
  if (failed != SAFE_OK) {
    UndoKod();
    ShowMSG(1, write_failures[failed]);
    return;
  }
  rezh = rezh == REZH_CODE ? REZH_SAVED : REZH_DECODED;
}

static void OnReplaceAnswer(int answer) {
  if (answer)
    Save();
  else
    UndoKod();
  DirectRedrawGUI();
}

// Green key: code or decode, asking before an existing file is replaced.
static void Code(void) {
  // The name is saved before kod changes its extension. In code mode tip must run before kod,
  // because the coded extension depends on the kind of the plain content.
  strcpy(original, filename);
  if (rezh == REZH_CODE) tip();
  kod();
  FSTATS fs;
  unsigned int err;
  // When the output exists, the state and the changed buffer stay as they are until
  // OnReplaceAnswer receives the answer.
  if (GetFileStats(filename, &fs, &err) != -1)
    ShowDialog_YesNo(1, ask_replace, OnReplaceAnswer);
  else
    Save();
}

static void OpenPath(const char* path) {
  WSHDR* p = AllocWS(FILENAME_SIZE);
  if (!p) return;
  str_2ws(p, path, FILENAME_SIZE - 1);
  ExecuteFile(p, nullptr, nullptr);
  FreeWS(p);
}

// Opens the decoded file with the program the phone associates with its extension.
static void Options(void) { OpenPath(filename); }

// The settings file in the settings editor; the settings are read again after.
static void Opt(void) {
  char path[32];
  // Drive 4 is used only when InitConfig reported 4. Both 0 and -1 lead to drive 0.
  sprintf(path, "%u:\\ZBin\\etc\\duro_01.bcfg", displace_config == 4 ? 4u : 0u);
  OpenPath(path);
  // The settings are read again after ExecuteFile returns, so edits made in the editor take
  // effect.
  LoadSettings();
}

static void delet(void) {
  unsigned int err;
  // errol is 1 only when unlink succeeds. Otherwise the deleted state shows not_deleted and its
  // picture.
  errol = unlink(filename, &err) == 0 ? 1 : 0;
}

static int lockara_key(GUI*, int key, int msg) {
  // Returning 1 closes the program. Only KEY_DOWN and LONG_PRESS act. The name-error and
  // unreadable states close on any key, before the down key is checked.
  if (msg == KEY_DOWN || msg == LONG_PRESS) {
    if (rezh == REZH_NAME_ERROR || rezh == REZH_UNREADABLE) return 1;
    if (key == DOWN_BUTTON) {
      Opt();
    } else if (rezh == REZH_CODE || rezh == REZH_DECODE) {
      if (key >= '0' && key <= '9') pass(key - '0');
      if (key == LEFT_SOFT) pass2();
      if (key == GREEN_BUTTON) Code();
      // In the entry states, only these two keys close the program; any other key redraws the
      // screen.
      if (key == RIGHT_SOFT || key == RED_BUTTON) return 1;
    } else if (rezh == REZH_DECODED) {
      if (key == RIGHT_SOFT || key == RED_BUTTON) {
        // The right soft key and the red key pass different first arguments to ShowMSG with the
        // same text, then close.
        ShowMSG(key == RIGHT_SOFT ? 2 : 1, restored);
        return 1;
      }
      if (key == GREEN_BUTTON) Options();
      if (key == '#') {
        delet();
        // Deletes the decoded copy and moves to REZH_DELETED. The coded file is never touched.
        rezh = REZH_DELETED;
      }
    } else if (key == RIGHT_SOFT || key == RED_BUTTON) {
      return 1;
    }
  }
  // Redraws after every message that does not close, including key releases.
  DirectRedrawGUI();
  return 0;
}

static void lockara_gui_create(GUI*) { ws = AllocWS(WS_SIZE); }

static void lockara_gui_close(GUI*) {
  if (ws) FreeWS(ws);
  ws = nullptr;
}

const APP_DESC app = {
    .name = "Rivi_1_dud_001",
    .canvas = CANVAS_FIXED,
    .gui_create = lockara_gui_create,
    .gui_close = lockara_gui_close,
    .redraw = DrawScreen,
    .key = lockara_key,
};

int main(const char*, const char* fname) {
  LoadSettings();
  // A null or too long fname leaves filename empty. len2 is then 0, and rezhim gives
  // REZH_NAME_ERROR.
  if (fname && strlen(fname) < FILENAME_SIZE) strcpy(filename, fname);
  len2 = int(strlen(filename));
  rezh = rezhim();
  if (rezh != REZH_NAME_ERROR) {
    // The file is read only for a recognised name. tip sets rzs only after the whole file was
    // read.
    unreadable = readfile(filename);
    if (unreadable)
      rezh = REZH_UNREADABLE;
    else
      tip();
  }
  Canvas = RECT{0, 0, 131, 175};
  StartScreenApp();
  return 0;
}
