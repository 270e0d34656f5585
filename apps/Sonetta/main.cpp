// Sonetta: start, the GUI's life, and the track's name on the idle screen.
#include "frame/idle_hook.h"
#include "menu.h"

// Exists only while the GUI exists; redraw draws nothing while it is null.
static WSHDR* text;  // for the texts of the screen

static void sonetta_gui_create(GUI*) { text = AllocWS(256); }

static void sonetta_gui_close(GUI*) {
  if (text) FreeWS(text);
  text = nullptr;
  // The playlist and switches are written each time the GUI closes.
  SaveParams();
}

static void sonetta_redraw(GUI*) {
  if (!text) return;
  // While a menu is active it replaces the player, drawn over the menu background.
  if (MenuActive) {
    DrawPic(0, 0, PIC_BG_MENU);
    DrawMenu(text);
  } else {
    DrawPlayer(text);
  }
}

static int sonetta_key(GUI*, int key, int msg) {
  int result = 0;
  if (msg == KEY_DOWN) {
    if (!MenuActive) {
      // In player mode keycontrol decides; a nonzero result means the key was handled.
      result = keycontrol(key);
    } else {
      MenuOnKey(key);
      REDRAW();
    }
    // A right soft key that the player did not handle opens the main menu.
    if (!result && !MenuActive && key == RIGHT_SOFT) ShowMainMenu();
  }
  // The screen is redrawn after every key, handled or not.
  DirectRedrawGUI();
  return result;
}

// The track's name on the idle screen, whenever it is what the user sees.
static void DrawOnIdle(void) {
  CSM_RAM* idle = FindCSMbyID(CSM_root()->idle_id);
  void* canvas = idle ? IdleCanvas(idle) : nullptr;
  // Without an idle CSM or its canvas, nothing is drawn.
  if (!canvas) return;
  int icon_width = PicWidth(PIC_IDLE);
  // A skin with no idle picture (width 0) leaves out the icon and draws only the name.
  if (icon_width) {
    DrawCanvas(canvas, 0, int(cfgY), 7, int(cfgY) + icon_width, 1);
    DrawPic(int(cfgX), int(cfgY), PIC_IDLE);
  }
  WSHDR* name = AllocWS(SHOWN_NAME_SIZE);
  if (!name) return;
  // The track's name appears only while statfn is 1; otherwise NOT_LOADED is shown.
  str_2ws(name, statfn == 1 ? showfilename : NOT_LOADED, SHOWN_NAME_SIZE);
  DrawString(name, int(cfgX2), int(cfgY2), ScreenW() - 4, ScreenH() - 4 - GetFontYSIZE(int(pan_f)), int(pan_f),
             TEXT_OUTLINE, GetPaletteAdrByColorIndex(int(pan_c)), GetPaletteAdrByColorIndex(int(pan_c2)));
  FreeWS(name);
}

static int sonetta_message(CSM_RAM*, GBS_MSG*) {
  // Draws on every message the CSM receives and always returns 1.
  DrawOnIdle();
  return 1;
}

// The buffers live as long as the CSM: its handler still draws the name after the GUI is gone.
static void FreeBuffers(void) {
  MenuFree();
  mfree(showfilename);
  mfree(files);
  mfree(filename);
  mfree(curpath);
  // The pointers are set to null so nothing later uses freed buffers.
  showfilename = files = filename = curpath = nullptr;
}

static void sonetta_csm_close(CSM_RAM*) {
  // The counter is stopped before the buffers it might use are freed.
  StopCounter();
  FreeBuffers();
}

const APP_DESC app = {
    .name = "Sonetta",
    .canvas = CANVAS_FIXED,
    .gui_create = sonetta_gui_create,
    .gui_close = sonetta_gui_close,
    .redraw = sonetta_redraw,
    .key = sonetta_key,
    .message = sonetta_message,
    .csm_close = sonetta_csm_close,
};

int main(const char*, const char*) {
  InitConfig();
  // MenuInit returns 0 only when both of its buffers were allocated.
  int menu = MenuInit();
  showfilename = static_cast<char*>(malloc(SHOWN_NAME_SIZE));
  files = static_cast<char*>(malloc(MAX_FILES * PATH_SIZE));
  filename = static_cast<char*>(malloc(PATH_SIZE));
  curpath = static_cast<char*>(malloc(PATH_SIZE));
  // On any failed allocation, whatever was allocated is freed and the start is reported as failed.
  if (menu != 0 || !showfilename || !files || !filename || !curpath) {
    FreeBuffers();
    StartFailed();
    return 0;
  }
  // Cleared so that every playlist entry that LoadParams does not fill stays empty.
  zeromem(files, MAX_FILES * PATH_SIZE);
  filename[0] = 0;
  curpath[0] = 0;
  // The playlist and switches are loaded before the skins and the shown name that depend on them.
  LoadParams();
  LoadSkins();
  UpdateShowName();
  Canvas = RECT{0, 0, 131, 175};
  LockSched();
  StartScreenApp();
  // The GUI id is recorded after StartScreenApp, for the redraw that SkinMenuOnKey requests.
  my_gui_id = MAINGUI_ID;
  UpdateCSMnameOfTrack();
  UnlockSched();
  return 0;
}
