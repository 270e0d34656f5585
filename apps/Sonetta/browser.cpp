// The file browser: the drives, their folders, and WAV files added to the playlist.
#include "menu.h"

char* curpath;

#define MAX_LISTED (MAX_ITEMS - 1)  // entries after ".."
#define MASK_SIZE (PATH_SIZE + 4)
#define PATH_TOO_LONG "Path too long!"

// A name with a dot among its first 200 characters counts as a file, any other as a folder.
static int IsFile(const char* name) {
  for (int i = 0; i < 200 && name[i]; ++i)
    if (name[i] == '.') return 1;
  return 0;
}

// A name ending in "wav", in any case.
static int IsMFile(const char* name) {
  int n = int(strlen(name));
  if (n < 3) return 0;
  const char* end = name + n - 3;
  return (end[0] | 0x20) == 'w' && (end[1] | 0x20) == 'a' && (end[2] | 0x20) == 'v';
}

static int BrowserOnKey(int key);

static void ShowDrives(void) {
  ClearMenu();
  AddMenuItem("  Files Menu", 0, 1);
  AddMenuItem("0:", 0, 0);
  AddMenuItem("1:", 0, 0);
  AddMenuItem("2:", 0, 0);
  AddMenuItem("4:", 0, 0);
  ShowMenu("0:\\            Open", BrowserOnKey);
}

void ShowFileBrowser(void) {
  curpath[0] = 0;
  ShowDrives();
}

static void EnumFolder(const char* entry) {
  char name[ITEM_SIZE];
  strcpy(name, entry);
  int len = int(strlen(curpath));
  if (name[0] == '.') {
    if (len >= 2 && curpath[len - 2] == ':') {
      curpath[0] = 0;
      ShowDrives();
      return;
    }
    // Up one level: cut at the backslash before the last folder's name.
    curpath[len - 1] = 0;
    char* cut = curpath;
    for (char* p = curpath; *p; ++p)
      if (*p == '\\') cut = p;
    *cut = 0;
    name[0] = 0;
    len = int(strlen(curpath));
  }
  if (len + strlen(name) + 1 > PATH_SIZE - 1) {
    ShowMSG(1, PATH_TOO_LONG);
    return;
  }
  strcat(curpath, name);
  strcat(curpath, "\\");
  char mask[MASK_SIZE];
  snprintf(mask, sizeof mask, "%s*.*", curpath);

  ClearMenu();
  AddMenuItem("..", 0, 0);
  DIR_ENTRY de;
  unsigned int err;
  zeromem(&de, sizeof de);
  if (FindFirstFile(&de, mask, &err)) {
    do AddMenuItem(de.file_name, IsFile(de.file_name), 0);
    while (NumOfItems <= MAX_LISTED && FindNextFile(&de, &err));
  }
  FindClose(&de, &err);
  ShowMenu(ButtonsText, BrowserOnKey);
}

static void AddToPlaylist(const char* name) {
  if (numfiles >= MAX_FILES) {
    ShowMSG(1, "Playlist is full");
    return;
  }
  if (strlen(curpath) + strlen(name) > PATH_SIZE - 1) {
    ShowMSG(1, PATH_TOO_LONG);
    return;
  }
  sprintf(PlaylistEntry(numfiles), "%s%s", curpath, name);
  ++numfiles;
}

static int BrowserOnKey(int key) {
  if (key == LEFT_SOFT) {
    EnumFolder(MenuItem(0));
  } else if (key == RIGHT_SOFT || key == ENTER_BUTTON) {
    if (MenuItemType(Selected) != 1) {
      EnumFolder(MenuItem(Selected));
    } else if (IsMFile(MenuItem(Selected))) {
      AddToPlaylist(MenuItem(Selected));
      return 0;
    }
  } else if (key == RED_BUTTON) {
    ShowMainMenu();
    return 0;
  }
  // The soft-key line follows the highlighted entry.
  if (MenuItemType(Selected) != 1)
    ButtonsText = "Back          Open";
  else if (IsMFile(MenuItem(Selected)))
    ButtonsText = "Back           Add";
  else
    ButtonsText = "Back";
  return 0;
}
