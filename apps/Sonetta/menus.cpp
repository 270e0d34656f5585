// The main menu, the playlist, the skin menu and the two text screens.
#include "menu.h"

#define BUTTONS_SELECT "Cancel     Select"
// DrawButtons skips the leading spaces; with no left word, "OK" is drawn at the right end.
#define BUTTONS_OK "                    OK"

static void ShowPlaylist(int selected);
static void ShowSkinMenu(void);
static void ShowText(const char* heading, const char* const* lines, int count);

// Items of the main menu, by position.
enum { MAIN_PLAYLIST, MAIN_ADD, MAIN_SKINS, MAIN_REPEAT, MAIN_RANDOM, MAIN_THANKS, MAIN_ABOUT };

static int MainMenuOnKey(int key) {
  // Left soft or red closes the menu and returns to the player.
  if (key == LEFT_SOFT || key == RED_BUTTON) {
    MenuActive = 0;
    return 0;
  }
  if (key != RIGHT_SOFT && key != ENTER_BUTTON) return 0;
  // Cleared first; each item that opens another screen sets it again through ShowMenu, so an empty
  // playlist just closes the menu.
  MenuActive = 0;
  switch (Selected) {
    case MAIN_PLAYLIST:
      if (numfiles) ShowPlaylist(0);
      break;
    case MAIN_ADD:
      ShowFileBrowser();
      break;
    case MAIN_SKINS:
      ShowSkinMenu();
      break;
    case MAIN_REPEAT:
      rep = !rep;
      // Rebuilding the menu shows the new state, but ClearMenu resets Selected to 0, so the cursor
      // is then moved to the next item.
      ShowMainMenu();
      Selected = MAIN_RANDOM;
      break;
    case MAIN_RANDOM:
      randomplay = !randomplay;
      ShowMainMenu();
      Selected = MAIN_THANKS;
      break;
    case MAIN_THANKS: {
      static const char* const thanks[] = {
          "----------------------", "  everyone who tried",  "  the early builds,",
          "  the skin painters",    "  and the listeners", "----------------------",
      };
      ShowText(" Thanks to:", thanks, 6);
      break;
    }
    case MAIN_ABOUT: {
      static const char* const about[] = {
          "    Version: 0.4", "  WAV player of the", "  phone suite", "", "  PCM WAV: 8 or 16 bit,",
          "  mono or stereo,", "  playlist, skins,", "  name on the idle.",
      };
      ShowText("  Sonetta", about, 8);
      break;
    }
  }
  return 0;
}

void ShowMainMenu(void) {
  ClearMenu();
  AddMenuItem("  Main Menu", 0, 1);
  AddMenuItem("  PlayList", 0, 0);
  AddMenuItem("  Add files...", 0, 0);
  AddMenuItem("  Skins", 0, 0);
  AddMenuItem(rep ? "  Repeat [On]" : "  Repeat [Off]", 0, 0);
  AddMenuItem(randomplay ? "  Random [On]" : "  Random [Off]", 0, 0);
  AddMenuItem("  Thanks", 0, 0);
  AddMenuItem("  About", 0, 0);
  ShowMenu(BUTTONS_SELECT, MainMenuOnKey);
}

// Removes entry i; the current track keeps its place in the list (or the next one takes it).
static void DeleteEntry(int i) {
  // Later entries move up by one, and the freed last slot is zeroed.
  for (int k = i; k + 1 < numfiles; ++k) memcpy(PlaylistEntry(k), PlaylistEntry(k + 1), PATH_SIZE);
  --numfiles;
  zeromem(PlaylistEntry(numfiles), PATH_SIZE);
  // For example, with 3 entries playing entry 2, deleting entry 2 leaves 2 entries playing entry
  // 1; deleting entry 0 instead moves the current track from 2 to 1.
  if (currentfile > i || (currentfile == i && currentfile == numfiles)) --currentfile;
  // Deleting the only entry would otherwise leave currentfile at -1.
  if (currentfile < 0) currentfile = 0;
}

static int PlaylistOnKey(int key) {
  if (key == LEFT_SOFT) {
    // Kept so that the same position, or the new last entry, is highlighted after the list is
    // rebuilt.
    int deleted = Selected;
    DeleteEntry(deleted);
    if (!numfiles) {
      MenuActive = 0;
      return 0;
    }
    ShowPlaylist(deleted < numfiles ? deleted : numfiles - 1);
  } else if (key == RIGHT_SOFT || key == ENTER_BUTTON) {
    MenuActive = 0;
    // Each entry holds at most PATH_SIZE bytes with its zero, the size of filename.
    strcpy(filename, PlaylistEntry(Selected));
    UpdateShowName();
    currentfile = Selected;
    // The current track is stopped before the chosen one starts.
    stopf();
    playf();
  } else if (key == RED_BUTTON) {
    ShowMainMenu();
  }
  return 0;
}

static void ShowPlaylist(int selected) {
  ClearMenu();
  AddMenuItem("  PlayList", 0, 1);
  // Only the file names are listed; the full paths stay in the playlist.
  for (int i = 0; i < numfiles; ++i) AddMenuItem(ExtractFileName(PlaylistEntry(i)), 0, 0);
  // Set after ClearMenu, which resets Selected to 0.
  Selected = int8_t(selected);
  ShowMenu("Delete        Play", PlaylistOnKey);
}

static int SkinMenuOnKey(int key) {
  if (key == LEFT_SOFT || key == RED_BUTTON) {
    MenuActive = 0;
  } else if ((key == RIGHT_SOFT || key == ENTER_BUTTON) && Selected == 0) {
    // The settings file in use, so that the settings editor shows what the player reads.
    WSHDR* path = AllocWS(128);
    if (path) {
      // Falls back to the default path when no settings file was recorded.
      str_2ws(path, successed_config_filename ? successed_config_filename : "0:\\ZBin\\etc\\Sonetta.bcfg", 128);
      ExecuteFile(path, nullptr, nullptr);
      FreeWS(path);
    }
  } else if ((key == RIGHT_SOFT || key == ENTER_BUTTON) && Selected == 1) {
    // The settings, skins and pictures are reloaded together under the scheduler lock, then the
    // GUI is redrawn with the new skin.
    LockSched();
    InitConfig();
    LoadSkins();
    pic_load();
    UnlockSched();
    DirectRedrawGUI_ID(my_gui_id);
    MenuActive = 0;
  }
  return 0;
}

static void ShowSkinMenu(void) {
  ClearMenu();
  AddMenuItem("  Skins", 0, 1);
  AddMenuItem("  Select skins...", 0, 0);
  AddMenuItem("  To apply!", 0, 0);
  ShowMenu(BUTTONS_SELECT, SkinMenuOnKey);
}

static int TextOnKey(int key) {
  // Only right soft or red closes a text screen; up and down still move through its lines.
  if (key == RIGHT_SOFT || key == RED_BUTTON) MenuActive = 0;
  return 0;
}

static void ShowText(const char* heading, const char* const* lines, int count) {
  ClearMenu();
  AddMenuItem(heading, 0, 1);
  for (int i = 0; i < count; ++i) AddMenuItem(lines[i], 0, 0);
  // Set after ClearMenu, which turns the cursor on, so text screens show no highlight.
  ShowCursor = 0;
  ShowMenu(BUTTONS_OK, TextOnKey);
}
