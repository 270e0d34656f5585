// The skin: a folder of pictures and the layout file "skins.dat" that places them and the texts.
#include "sonetta.h"

unsigned int POS_X[9], POS_Y[6], STR[22];
unsigned int cfgX, cfgY, cfgX2, cfgY2, pan_c, pan_c2, pan_f;

static const char* const pic_names[PIC_COUNT] = {
    "bg_menu.png", "bg.png", "stop.png", "play.png", "vol_fon.png", "vol_item.png",
    "repeaton.png", "repeatoff.png", "shuffleon.png", "shuffleoff.png", "idle.png",
};
// Empty until a skin was read: no picture is drawn from a path that was never made.
static char PIC[PIC_COUNT][PIC_PATH_SIZE];

#define SKIN_FILE_SIZE 55

// The layout file's fields in their order: each value fills the low bytes of its variable.
struct SkinField {
  unsigned int* value;
  uint8_t count;
  uint8_t size;
};
static const SkinField skin_fields[] = {
    {POS_X, 9, 1}, {POS_Y, 6, 1}, {STR, 22, 1}, {&cfgX, 1, 3},  {&cfgY, 1, 3},   {&cfgX2, 1, 3},
    {&cfgY2, 1, 3}, {&pan_c, 1, 2}, {&pan_c2, 1, 2}, {&pan_f, 1, 2},
};

void pic_load(void) {
  for (int i = 0; i < PIC_COUNT; ++i) snprintf(PIC[i], PIC_PATH_SIZE, "%s%s", PATH, pic_names[i]);
}

void LoadSkins(void) {
  char path[PIC_PATH_SIZE];
  snprintf(path, sizeof path, "%sskins.dat", PATH);
  unsigned int err;
  int f = fopen(path, A_ReadOnly | A_BIN, P_READ, &err);
  if (f == -1) return;
  uint8_t data[SKIN_FILE_SIZE];
  int got = fread(f, data, SKIN_FILE_SIZE, &err);
  fclose(f, &err);
  // Fields in the order of the file; one the file is too short for keeps its value.
  int at = 0;
  for (const SkinField& field : skin_fields)
    for (int i = 0; i < field.count; ++i, at += field.size) {
      if (at + field.size > got) continue;
      unsigned int v = 0;
      for (int b = field.size - 1; b >= 0; --b) v = v << 8 | data[at + b];
      field.value[i] = v;
    }
  pic_load();
}

void DrawPic(int x, int y, int pic) {
  if (PIC[pic][0]) DrawImg(x, y, int(reinterpret_cast<intptr_t>(PIC[pic])));
}

int PicWidth(int pic) { return PIC[pic][0] ? GetImgWidth(int(reinterpret_cast<intptr_t>(PIC[pic]))) : 0; }
