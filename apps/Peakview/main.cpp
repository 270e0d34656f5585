// Peakview: the phone's figures (battery, network, memory, processor, disks, GPRS) as one
// read-only input dialog, computed once when it opens; to see new figures the program is started
// again.
#include "frame/dialog_items.h"
#include "frame/frame.h"

// Also the name the program's task carries, which the tests look for to tell whether it still
// runs.
#define TITLE "Peakview v0.1b"
#define SEPARATOR "====================="
// Twelve characters hold any 32-bit int in decimal: "-2147483648" is eleven, plus the ending zero.
#define NUMBER_SIZE 12

// Allocated by screen_create and freed by csm_close; every caption and value is formatted into it
// in turn, just before its AddDialogItem.
static WSHDR* ews;

static int ed1_onkey(GUI*, GUI_MSG*) { return DIALOG_KEY_DEFAULT; }
// The items never change.
static void ed1_ghook(GUI*, int) {}
static void* ed1_locret(void) { return nullptr; }

static const SOFTKEYSTAB menu_skt = {.desc = nullptr, .n = 0};

// The title's pointer goes in lgp_id: a value at or above 0x10000 is taken as the address of a
// text, not a language-pack number.
static const HEADER_DESC ed1_hdr = {
    .rc = {0, 0, 131, 21},
    .icon = nullptr,
    .lgp_id = int32_t(reinterpret_cast<intptr_t>(TITLE)),
    .lgp_null = LGP_NULL,
};

static const INPUTDIA_DESC ed1_desc = {
    .flag = 1,
    .onkey = ed1_onkey,
    .global_hook = ed1_ghook,
    .locret = ed1_locret,
    .zero = 0,
    .softkeystab = &menu_skt,
    .rc = {0, 22, 131, 153},
    .font = 4,
    .w100 = 100,
    .w101 = 101,
    .unk44 = {0, 0, 0},
};

static void* eq;

static void Caption(const char* text) {
  wsprintf(ews, "%t", text);
  AddDialogItem(eq, ECT_CAPTION, ews);
}

// The value formatted into ews.
static void Value(void) { AddDialogItem(eq, ECT_READ_ONLY, ews); }

// Kilobytes as kilobytes below 1000, else as megabytes of 1000 KB with two decimals.
static void DriveFormat(int kb) {
  // 12345 KB gives 12 and 345 / 10 = 34, so "12,34 Mb"; 999 KB stays "999 Kb", and 1000 KB already
  // shows as "1,00 Mb".
  if (kb < 1000)
    wsprintf(ews, "%d Kb", kb);
  else
    wsprintf(ews, "%d,%02d Mb", kb / 1000, kb % 1000 / 10);
}

// Always megabytes, even below one: 950 KB shows as "0,95 Mb".
static void RamFormat(int kb) { wsprintf(ews, "%d,%02d Mb", kb / 1000, kb % 1000 / 10); }

static void Disk(const char* title, int disk) {
  unsigned int err;
  Caption(title);
  Caption("Free Space:");
  // Byte counts become KB here; err is not looked at.
  DriveFormat(GetFreeFlexSpace(disk, &err) / 1024);
  Value();
  Caption("Total Space:");
  DriveFormat(GetTotalFlexSpace(disk, &err) / 1024);
  Value();
  Caption(SEPARATOR);
}

static void Items(void) {
  Caption("SYSTEM INFO");
  Caption("Voltage:");
  int mv = GetAkku(0, 9);
  // 4123 mV gives "4,12V": the last digit of the remainder is dropped.
  wsprintf(ews, "%d,%02dV", mv / 1000, mv % 1000 / 10);
  Value();
  Caption("Accu temp:");
  // Tenths of a degree: a reading of 3000 gives 285, shown as "28,5°C".
  int t = GetAkku(1, 3) - 2715;
  wsprintf(ews, "%d,%d\xB0" "C", t / 10, t % 10);
  Value();
  Caption("Accu Cap:");
  wsprintf(ews, "%d%%", *RamCap());
  Value();
  Caption("Network:");
  const NET_CELL* serving = static_cast<const NET_CELL*>(RamNet());
  // '-' before the level for a channel below 255, '=' from 255 on.
  wsprintf(ews, "%c%ddB", serving->ch < 255 ? '-' : '=', serving->power);
  Value();
  Caption("Free Ram Space:");
  RamFormat(GetFreeRamAvail() / 1024);
  Value();
  Caption(SEPARATOR);

  Caption("CPU INFO");
  Caption("Cpu Clock:");
  wsprintf(ews, "%d", GetCPUClock());
  Value();
  Caption("Cpu Load:");
  char load[NUMBER_SIZE];
  // The number goes through a narrow buffer so that "%t" can put it into the wide string.
  sprintf(load, "%d", GetCPULoad());
  wsprintf(ews, "%t%%", load);
  Value();
  Caption(SEPARATOR);

  Disk("DRIVER 0 INFO", 0);
  Disk("DRIVER 1 INFO", 1);
  Disk("DRIVER 2 INFO", 2);

  Caption("GPRS INFO");
  Caption("Trafic used:");
  DriveFormat(*GetGPRSTrafficPointer() / 1024);
  Value();
}

static int create_ed(void) {
  // Without a queue no dialog is made and 0 goes back to screen_create.
  eq = AllocEQueue(malloc_adr(), mfree_adr());
  if (!eq) return 0;
  Items();
  return CreateInputTextDialog(&ed1_desc, &ed1_hdr, eq, 1, 0);
}

static int screen_create(void) {
  // When the allocation fails, no dialog is created.
  ews = AllocWS(256);
  return ews ? create_ed() : 0;
}

static void csm_close(CSM_RAM*) {
  // Reset to null so that a later call finds nothing to free.
  if (ews) FreeWS(ews);
  ews = nullptr;
}

const APP_DESC app = {
    .name = TITLE,
    .canvas = CANVAS_FIXED,
    .screen_create = screen_create,
    .csm_close = csm_close,
};

int main(const char*, const char*) {
  // StartScreenApp runs with the scheduler locked.
  LockSched();
  StartScreenApp();
  UnlockSched();
  return 0;
}
