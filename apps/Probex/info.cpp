// The Info page: phone data in nine sub-pages, chosen by j mod 9 (nothing for a negative j).
#include "probex.h"

#define HARDWARE_CODE 0xA0000210
#define HASH 0xA0000238
#define IMEI 0xA000065C
#define BUILD_DATE 0xA0000800
#define BUILD_TIME 0xA0000808
#define CORE_VERSION 0xA0000890
// Bytes read from HASH and printed as eight pairs.
#define HASH_SIZE 16

// An 8-bit text of the flash, which fills its field without a zero when it is as long as the
// field: copied into `out`, one byte longer, and ended there.
static char* FlashText(char* out, uint32_t address, int size) {
  // out must hold size + 1 bytes: the text may fill its field without a terminator, so one is
  // written after the copy.
  memcpy(out, reinterpret_cast<const void*>(address), size);
  out[size] = 0;
  return out;
}

// The sub-pages' shared text area, starting below the frame's title bar, which ends at y 18.
static void Body(WSHDR* ws) { Text(ws, 2, 25, 128, 172, 7, 0, PAL_GREEN, PAL_CLEAR); }

static void About(WSHDR* ws) {
  wsprintf(ws, "Probex\n system tester\n\n firmware, screen,\n keys and phone state\n\n build %t %t", probex_build_date,
           probex_build_time);
  Body(ws);
}

static void Identity(WSHDR* ws) {
  // Each buffer is one byte longer than its field, for FlashText's terminator.
  char hardware[5 + 1], imei[16 + 1], core[16 + 1], date[8 + 1], time[8 + 1];
  uint8_t hash[HASH_SIZE];
  FlashText(hardware, HARDWARE_CODE, 5);
  FlashText(imei, IMEI, 16);
  FlashText(core, CORE_VERSION, 16);
  FlashText(date, BUILD_DATE, 8);
  FlashText(time, BUILD_TIME, 8);
  // Copied byte by byte from flash into a local array before formatting.
  for (int i = 0; i < HASH_SIZE; i++) hash[i] = reinterpret_cast<const uint8_t*>(HASH)[i];
  wsprintf(ws,
           "General info\n%t: %s[%s]-%s\n IMEI: %s HASH: "
           "%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X \nBCORE vers: %s\n%t%s %s",
           T_HANDSET, Get_Phone_Info(9), hardware, Get_Phone_Info(7), imei, hash[0], hash[1], hash[2], hash[3],
           hash[4], hash[5], hash[6], hash[7], hash[8], hash[9], hash[10], hash[11], hash[12], hash[13], hash[14],
           hash[15], core, T_BUILD, date, time);
  Body(ws);
}

static const char* Band(int channel) {
  // Channels 0-127 are GSM, 128-254 EGSM, and 255 and up DCS: channel 700 is DCS.
  if (channel < 128) return "GSM (GSM 900)";
  if (channel < 255) return "EGSM (GSM 900)";
  return "DCS (GSM 1800)";
}

// Entry 0 is the serving cell and the others are its neighbours, NET_CELLS in all.
static const NET_CELL* Cells(void) { return static_cast<const NET_CELL*>(RamNet()); }

static void ServingCell(WSHDR* ws) {
  const NET_CELL& c = Cells()[0];
  // RXAM adds c1 for a channel below 255, else c2: level 62 with c1 10 on channel 60 gives 72.
  int rxam = c.power + (c.ch < 255 ? c.c1 : c.c2);
  wsprintf(ws, "Network: \n RX: %d  RXAM: %d\n  [%d-%d]:%d \n C1:%d C2:%d ??: %d \n %s", c.power, rxam, c.cell1,
           c.cell2, c.ch, c.c1, c.c2, c.unk10, Band(c.ch));
  Body(ws);
}

// One line a cell, and in the top-left box a bar a cell: the stronger (the smaller the level),
// the taller.
static void Neighbours(WSHDR* ws) {
  const NET_CELL* cells = Cells();
  wsprintf(ws, "Neighbours");
  Text(ws, 2, 25, 128, 37, 7, 0, PAL_GREEN, PAL_CLEAR);
  for (int k = 0; k < NET_CELLS; k++) {
    const NET_CELL& c = cells[k];
    const char* unit = c.power < 100 ? "dB" : "d";
    if (k == 0)
      wsprintf(ws, "M[%d%s]:%i-%i-%i", c.power, unit, c.cell1, c.cell2, c.ch);
    else
      wsprintf(ws, "%d[%d%s]:%i-%i-%i", k, c.power, unit, c.cell1, c.cell2, c.ch);
    // Rows 13 pixels apart below the heading: cell 2's row starts at y 64.
    int top = 38 + 13 * k;
    Text(ws, 2, top, 128, top + 12, 7, 0, PAL_GREEN, PAL_CLEAR);
  }
  // Clears the top-left box before the bars are drawn.
  Box(1, 1, 32, 17, PAL_BLACK, PAL_BLACK);
  for (int k = 0; k < NET_CELLS; k++) {
    const NET_CELL& c = cells[k];
    // A cell with level 0 gets no bar.
    if (c.power == 0) continue;
    int colour = c.ch < 255 ? PAL_RED : PAL_GREEN;
    // The bar's top is 16 - (110 - level) / 4: level 62 gives 4, a bar 12 pixels high, while level
    // 100 gives 14. Bars are red below channel 255, green from 255 on, and 5 pixels apart from x
    // 2.
    Box(2 + 5 * k, 16 - (110 - c.power) / 4, 5 + 5 * k, 16, colour, colour);
  }
}

// Tenths of a degree, the same reading Peakview shows: 3000 gives 285.
static int Temperature(void) { return GetAkku(1, 3) - 2715; }

static void Battery(WSHDR* ws) {
  int capacity = *RamCap();
  // Fahrenheit from tenths: 285 gives 9 * 285 / 50 + 32 = 51 + 32 = 83. The temperature is read
  // three times.
  wsprintf(ws, T_BATTERY, GetAkku(0, 2), capacity, GetAkku(0, 3), GetAkku(0, 1), Temperature() / 10,
           Temperature() % 10, 9 * Temperature() / 50 + 32);
  Body(ws);
  // A battery's outline, with its tip at x 36-37.
  Box(2, 4, 35, 14, PAL_GREEN, PAL_CLEAR);
  Box(36, 6, 37, 12, PAL_GREEN, PAL_CLEAR);
  // The fill grows by 3 pixels for each full 10 %: 55 % gives 3 * 5 + 3 = 18, so x 4 to 18; 100 %
  // reaches 33, inside the outline's 35.
  Box(4, 6, 3 * (capacity / 10) + 3, 12, PAL_GREEN, PAL_GREEN);
}

static const char* RamComment(int free) {
  // Steps of 100000 bytes: 972800 free gives 9, T_RAM_GAME; anything below 200000 or from 2200000
  // on gets T_RAM_ODD.
  switch (free / 100000) {
    case 2:
    case 3: return T_RAM_ALIVE;
    case 4: return T_RAM_DISASTER;
    case 5: return T_RAM_HORROR;
    case 6: return T_RAM_WILDLY_LOW;
    case 7:
    case 8: return T_RAM_LOW;
    case 9:
    case 10:
    case 11: return T_RAM_GAME;
    case 12: return T_RAM_SCANT;
    case 13: return T_RAM_FAIR;
    case 14: return T_RAM_USUAL;
    case 15: return T_RAM_GOOD;
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return T_RAM_PLENTY;
    default: return T_RAM_ODD;
  }
}

static void CpuAndRam(WSHDR* ws) {
  // Free RAM is read twice, once for the figure and once for its remark.
  wsprintf(ws, "Cpu & RAM \n%t %d MHz\n%t %d%% \n %d %t\n %t\n%t%p\n", T_FREQUENCY, GetCPUClock(), T_LOAD,
           GetCPULoad(), GetFreeRamAvail(), T_RAM_BYTES, RamComment(GetFreeRamAvail()), T_SCREEN_BUFFER,
           RamScreenBuffer());
  Body(ws);
}

static void Clock(WSHDR* ws) {
  TDate date;
  TTime time;
  GetDateTime(&date, &time);
  wsprintf(ws, "  Clock \n%d:%02d:%02d \n%02d.%02d.%d \n\nHex: %X:%02X:%02X", time.hour, time.min, time.sec, date.day,
           date.month, date.year, time.hour, time.min, time.sec);
  Body(ws);
  wsprintf(ws, " %c", 0xE176);
  Text(ws, -2, 2, 38, 18, 3, 0, PAL_GREEN, PAL_CLEAR);
  wsprintf(ws, " %i:%02i", time.hour, time.min);
  Text(ws, 15, 2, 38, 18, 6, 0, PAL_GREEN, PAL_CLEAR);
}

static void Disks(WSHDR* ws) {
  // Drives 0, 1, 2 and 4; the last may be absent.
  static const int disks[4] = {0, 1, 2, 4};
  int total[4], free[4], share[4];
  for (int i = 0; i < 4; i++) {
    unsigned int err;
    total[i] = GetTotalFlexSpace(disks[i], &err) / 1024;
    free[i] = GetFreeFlexSpace(disks[i], &err) / 1024;
    // Percentage free in whole numbers: 512 KB free of 12345 gives 4; a drive whose total is 0
    // gets 0 rather than a division by zero.
    share[i] = total[i] ? 100 * free[i] / total[i] : 0;
  }
  wsprintf(ws, "0:%d Kb %d Kb [%d%%]\n1:%d Kb %d Kb [%d%%]\n2:%d Kb %d Kb [%d%%]\n4:%d Kb %d Kb [%d %%] %s", total[0],
           free[0], share[0], total[1], free[1], share[1], total[2], free[2], share[2], total[3], free[3], share[3],
           total[3] ? " " : "N/A");
  Body(ws);
  for (int i = 0; i < 4; i++) {
    // Drive 4's bar is skipped when it has no space; the first three always get one.
    if (i == 3 && !total[3]) break;
    int top = 100 + 10 * i;
    Box(10, top, 110, top + 5, PAL_GREEN, PAL_BLACK);
    // The fill ends at 10 + share, so one pixel stands for one percent inside the 100-pixel
    // outline.
    Box(10, top, 10 + share[i], top + 5, PAL_GREEN, PAL_GREEN);
  }
  wsprintf(ws, " %c", 0xE175);
  Text(ws, 0, 2, 38, 18, 3, 0, PAL_GREEN, PAL_CLEAR);
}

struct GprsState {
  const char* text;
  int glyph;
};

// Indexed by 2 * enabled + connected, so the order of the four entries matters.
static const GprsState gprs_states[4] = {
    {T_GPRS_OFF, 0xE44C}, {T_GPRS_LOST, 0xE413}, {T_GPRS_ON, 0xE44E}, {T_GPRS_CONNECTED, 0xE411}};

static const char* const profiles[5] = {T_PROFILE_NORMAL, T_PROFILE_SILENT, T_PROFILE_LOUD, T_PROFILE_AUTO,
                                        T_PROFILE_HEADSET};

static void Misc(WSHDR* ws) {
  // GPRS enabled but not connected gives 2, T_GPRS_ON; connected but not enabled gives 1,
  // T_GPRS_LOST.
  const GprsState& gprs = gprs_states[2 * (IsGPRSEnabled() != 0) + (IsGPRSConnected() != 0)];
  int profile = GetProfile();
  // A profile outside 0-4 shows a blank name; the number is shown counted from 1.
  const char* name = profile >= 0 && profile < 5 ? profiles[profile] : " ";
  wsprintf(ws, " %c", 0xE177);
  Text(ws, -5, 2, 50, 50, 7, TEXT_OUTLINE, PAL_BLACK, PAL_GREEN);
  wsprintf(ws, " %c", gprs.glyph);
  Text(ws, 10, 3, 50, 50, 3, TEXT_OUTLINE, PAL_BLACK, PAL_BLUE);
  wsprintf(ws, "Misc\n%t%i(%t)\n%t[GPRS %t]: %i Kb\n\n", T_PROFILE, profile + 1, name, T_TRAFFIC, gprs.text,
           *GetGPRSTrafficPointer() / 1024);
  Body(ws);
}

// j % 9 picks the entry: j starts at 1 in main.cpp, so Info first shows About, and j = 9 or 18
// shows Misc.
static void (*const subpages[9])(WSHDR* ws) = {Misc, About, Identity, ServingCell, Neighbours,
                                                Battery, CpuAndRam, Clock, Disks};

void info(void) {
  // The remainder keeps j's sign: j = -3 gives -3, and nothing is drawn.
  int page = j % 9;
  if (page < 0) return;
  // 512 wide characters, room for Identity's long text.
  WSHDR* ws = AllocWS(512);
  if (!ws) return;
  // A sub-page only formats into ws and draws; ws is freed here afterwards.
  subpages[page](ws);
  FreeWS(ws);
}
