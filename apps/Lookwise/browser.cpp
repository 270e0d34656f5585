// The folder walk: the drive list, folder listings and going up.
#include "lookwise.h"

char* cpath;

void ShowFileMenu(void) {
  icur = 0;
  inum = 0;
  AddItem("0:", 0, 0, DirEnum);
  AddItem("4:", 0, 0, DirEnum);
  CallBackFunc = nullptr;
}

// Opens `name` below cpath, or the parent folder for "..".
static void EnterFolder(const char* name) {
  if (!cpath) return;
  if (name[0] == '.' && name[1] == '.') {
    if (cpath[2] == '\\' && cpath[3] == 0) {
      cpath[0] = 0;
      ShowFileMenu();
      return;
    }
    *strrchr(cpath, '\\') = 0;
    *strrchr(cpath, '\\') = 0;
    name = "";
  }
  // Refuse a folder whose path would not fit.
  if (strlen(cpath) + strlen(name) + sizeof("\\*.*") > CPATH_SIZE) {
    ShowMSG(1, "Path too long!");
    return;
  }
  strcat(cpath, name);
  strcat(cpath, "\\");

  char mask[CPATH_SIZE];
  sprintf(mask, "%s*.*", cpath);
  icur = 0;
  inum = 0;
  AddItem("..", 0, 0, DirEnum);

  DIR_ENTRY de;
  unsigned int err;
  char path[CPATH_SIZE + sizeof(de.file_name)];
  if (FindFirstFile(&de, mask, &err)) {
    do {
      snprintf(path, sizeof(path), "%s%s", cpath, de.file_name);
      AddItem(de.file_name, 1, 0, isdir(path, &err) ? DirEnum : FileOnClick);
    } while (FindNextFile(&de, &err));
  }
  FindClose(&de, &err);
  CallBackFunc = FolderUp;
}

// Phone paths are 8-bit text, so the label goes back to 8-bit text.
void DirEnum(void) {
  char name[256];
  ws_2str(menu[icur].ws, name, sizeof(name) - 1);
  EnterFolder(name);
}

void FolderUp(void) { EnterFolder(".."); }
