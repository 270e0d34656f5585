// The balance monitor: the operator's balance request on a timer and after connected calls, the
// amounts read out of its USSD answer with the "Cash pattern" settings, kept per SIM (current and
// reference values) and drawn as bars on the idle screen. Settings are per network.
#include "balance.h"

#include "dialwell.h"

#define PATTERNS 4
// Ticks of the system timer per second; the delays below are built from it, so 60 seconds is 12960
// ticks.
#define TICKS_PER_SECOND 216
#define SEND_DELAY (3 * TICKS_PER_SECOND)
#define ANSWER_WAIT (60 * TICKS_PER_SECOND)
#define TICKS_PER_HOUR (3600 * TICKS_PER_SECOND)
#define USSD_CAPACITY 256
// Kept below USSD_CAPACITY, so an unpacked answer fits the string allocated for it.
#define USSD_MAX_LENGTH 240
#define BAR_TEXT_CAPACITY 32
#define SWITCHER_LOCK 3
#define SWITCHER_UNLOCK 4
#define HIDDEN 0x02
// GetCC_NCfromIMSI treats this country code together with the network code below as no SIM.
#define NO_SIM_CC 0xFFF
#define NO_SIM_NC 0xFF
// "Temp file path" (127) and "Dialwell_cash_" + the 18-character key + ".tmp".
#define CASHFNAME_SIZE (127 + 36 + 1)
#define CONFIG_PATH_SIZE 64
// The largest 32-bit int; AmountOf and the bar text both work in hundredths up to this value.
#define MAX_AMOUNT 0x7FFFFFFF

// Cleared on every ended call; when it was set and ENA_CASHTRACE is on, the ended call triggers a
// request.
int call_flag;
// Indexed by pattern: the last amount read and the reference amount the bars are measured against,
// both in hundredths.
static int CurrentCASH[PATTERNS];
static int MaxCASH[PATTERNS];
// The number of leading patterns that are set; only these are read, kept in use and drawn.
static int CASH_SIZE;
static unsigned char cur_imsi[IMSI_SIZE];  // zeros at start: the first message loads everything
static char cashfname[CASHFNAME_SIZE];
static char config_path[CONFIG_PATH_SIZE];
static dialwell_config_t compiled;  // the settings a new network's file starts from

// ussd_tmr serves both the 3-second delay before dialling and the 60-second wait for the answer.
static GBSTMR ussd_tmr, hours_tmr;
static int ussd_active, switcher_locked;
static IPC_REQ gipc;
static const char ipc_taskolo_name[] = "Taskolo";
static const char ipc_my_name[] = "Dialwell";

static const char white[4] = {char(0xFF), char(0xFF), char(0xFF), 0x64};
static const char transparent[4] = {0, 0, 0, 0};

static int PatternSet(int i) {
  const char* patterns[PATTERNS] = {CashPat0, CashPat1, CashPat2, CashPat3};
  return patterns[i][0] != 0;
}

static const char* BarColour(int i) {
  const char* colours[PATTERNS] = {COLOR_CASHPB1, COLOR_CASHPB2, COLOR_CASHPB3, COLOR_CASHPB4};
  return colours[i];
}

// --- the SIM ------------------------------------------------------------------------------------

void imsi2str(const unsigned char* imsi, char* key) {
  // Each byte gives two digit characters, low nibble first, so the byte 0x21 becomes "12".
  for (int i = 0; i < IMSI_SIZE; ++i) {
    key[2 * i] = char('0' + (imsi[i] & 0xF));
    key[2 * i + 1] = char('0' + (imsi[i] >> 4));
  }
  key[IMSI_KEY_LENGTH] = 0;
}

// For imsi[1] = 0x29, imsi[2] = 0x62 and imsi[3] = 0x10 this gives cc 0x226 and nc 0x01; it
// returns 0 only when both equal the no-SIM values.
int GetCC_NCfromIMSI(const unsigned char* imsi, int* cc, int* nc) {
  *cc = (imsi[1] >> 4) << 8 | (imsi[2] & 0xF) << 4 | imsi[2] >> 4;
  *nc = (imsi[3] & 0xF) << 4 | imsi[3] >> 4;
  return !(*cc == NO_SIM_CC && *nc == NO_SIM_NC);
}

static void InitNetworkConfig(void) {
  int cc, nc;
  // Without a SIM the current settings and path stay as they are.
  if (!GetCC_NCfromIMSI(cur_imsi, &cc, &nc)) return;
  // Starts from the settings captured at BalanceStart, so a network without its own file does not
  // inherit the previous network's settings.
  memcpy(&dialwell_config, &compiled, sizeof compiled);
  // For cc 0x250 and nc 0x01 the path is "4:\ZBin\etc\Dialwell_250-01.bcfg".
  snprintf(config_path, sizeof config_path, "4:\\ZBin\\etc\\Dialwell_%03X-%02X.bcfg", cc, nc);
  if (LoadConfigData(config_path) < 0) {
    // If drive 4 fails, the same path is tried on drive 0.
    config_path[0] = '0';
    LoadConfigData(config_path);
  }
}

// --- the balance file ---------------------------------------------------------------------------

static void SaveCash(void) {
  // No name is set without a SIM, so nothing is written then.
  if (!cashfname[0]) return;
  unsigned int err;
  // The file is rewritten whole: the current amounts, then the references, one int per pattern
  // each.
  int f = fopen(cashfname, A_ReadWrite + A_Create + A_Truncate + A_BIN, P_WRITE, &err);
  if (f == -1) return;
  fwrite(f, CurrentCASH, sizeof CurrentCASH, &err);
  fwrite(f, MaxCASH, sizeof MaxCASH, &err);
  fclose(f, &err);
  unsigned char attrib = 0;
  if (GetFileAttrib(cashfname, &attrib, &err) && !(attrib & HIDDEN)) SetFileAttrib(cashfname, attrib | HIDDEN, &err);
}

static void LoadCash(void) {
  // Everything is cleared first, so without a SIM or a file all amounts read as zero.
  CASH_SIZE = 0;
  zeromem(CurrentCASH, sizeof CurrentCASH);
  zeromem(MaxCASH, sizeof MaxCASH);
  int cc, nc;
  if (GetCC_NCfromIMSI(cur_imsi, &cc, &nc)) {
    char key[IMSI_KEY_LENGTH + 1];
    imsi2str(cur_imsi, key);
    snprintf(cashfname, sizeof cashfname, "%sDialwell_cash_%s.tmp", cashTEMP_PATH, key);
  } else {
    cashfname[0] = 0;  // no SIM: its key would be no file name; nothing is kept
  }
  if (cashfname[0]) {
    unsigned int err;
    int got = -1;
    int f = fopen(cashfname, A_ReadOnly + A_BIN, P_READ, &err);
    if (f != -1) {
      fread(f, CurrentCASH, sizeof CurrentCASH, &err);
      got = fread(f, MaxCASH, sizeof MaxCASH, &err);
      fclose(f, &err);
    }
    // A missing or short file takes the references from the current amounts and is written out, so
    // the next load finds a complete file.
    if (got != int(sizeof MaxCASH)) {
      memcpy(MaxCASH, CurrentCASH, sizeof MaxCASH);
      SaveCash();
    }
  }
  while (CASH_SIZE < PATTERNS && PatternSet(CASH_SIZE)) ++CASH_SIZE;
}

// --- reading the amounts ------------------------------------------------------------------------

static int IsDigit(char c) { return c >= '0' && c <= '9'; }

// The amount of a number in hundredths: its whole part × 100 and up to two digits after a "."
// or ","; a run too long for 32 bits gives the largest amount.
static int AmountOf(const char* number) {
  // "12,5" gives 1200 + 50 = 1250 and "7.05" gives 705, while a third decimal digit is ignored;
  // the whole part is capped as it grows, so neither it nor the × 100 can overflow the long long.
  long long v = 0;
  for (; IsDigit(*number); ++number)
    if ((v = v * 10 + (*number - '0')) > MAX_AMOUNT) v = MAX_AMOUNT;
  v *= 100;
  if ((*number == '.' || *number == ',') && IsDigit(number[1])) {
    v += (number[1] - '0') * 10;
    if (IsDigit(number[2])) v += number[2] - '0';
  }
  return v > MAX_AMOUNT ? MAX_AMOUNT : int(v);
}

// TryAt's answers: no match at this start, a match, or a failure that ends the search.
#define TRY_MISMATCH 0
#define TRY_MATCH 1
#define TRY_STOP 2

// Walks the pattern against the text from `s`; on a match, `number` is where the number starts
// and `end` just after the matched text.
static int TryAt(const char* pattern, const char* s, const char** number, const char** end) {
  *number = nullptr;
  // Literal pattern characters must match exactly, and '#' takes a run starting with a digit and
  // continuing through digits, dots and commas; with "Cash #r" on "Cash 12.50r", `number` points
  // at "12.50r" and `end` just past the 'r'.
  for (;;) {
    if (!*pattern) {
      *end = s;
      // A pattern without '#' never yields a match, so the search stops instead of reading an
      // amount.
      return *number ? TRY_MATCH : TRY_STOP;
    }
    // Text ending before the pattern is a stop, not a mismatch, so the caller stops moving the
    // start forward.
    if (!*s) return TRY_STOP;
    if (*pattern == '#') {
      if (!IsDigit(*s)) return TRY_MISMATCH;
      *number = s;
      while (IsDigit(*s) || *s == '.' || *s == ',') ++s;
      ++pattern;
      continue;
    }
    if (*pattern++ != *s++) return TRY_MISMATCH;
  }
}

// Searches the patterns in order, each from where the previous match ended; the first one not
// found ends the search, and the return value is how many were read.
int ReadAmounts(const char* text, const char* const* patterns, int count, int* current, int* max, int* changed) {
  const char* p = text;
  int found = 0;
  for (int i = 0; i < count; ++i) {
    const char *number, *end;
    int result;
    // Moves the start one character at a time until TryAt gives a match or a stop.
    for (const char* s = p; (result = TryAt(patterns[i], s, &number, &end)) == TRY_MISMATCH; ++s) {
    }
    if (result == TRY_STOP) break;
    int v = AmountOf(number);
    // A new amount above the current one plus a hundredth of the reference counts as a top-up;
    // with current 1000 and reference 5000 the threshold is 1050, so 2000 becomes the new
    // reference. The long long keeps the sum from overflowing near MAX_AMOUNT.
    if (static_cast<long long>(current[i]) + max[i] / 100 < v) {  // a top-up
      max[i] = v;
      *changed = 1;
    }
    // The current amount is always replaced, but only a new reference sets `changed`, so the file
    // is saved only when a reference moves.
    current[i] = v;
    ++found;
    p = end;
  }
  return found;
}

static int FindCash(const char* text) {
  const char* patterns[PATTERNS] = {CashPat0, CashPat1, CashPat2, CashPat3};
  int changed = 0;
  int found = ReadAmounts(text, patterns, CASH_SIZE, CurrentCASH, MaxCASH, &changed);
  if (changed) SaveCash();
  return found;
}

// --- the request cycle --------------------------------------------------------------------------

static void Switcher(int command) {
  // gipc is static, so the pointer sent in the message stays valid after this function returns.
  gipc.name_to = ipc_taskolo_name;
  gipc.name_from = ipc_my_name;
  gipc.data = nullptr;
  GBS_SendMessage(MMI_CEPID, MSG_IPC, command, &gipc);
}

static void Unlock(void) {
  // Sends the unlock only when a lock was sent, once per lock.
  if (!switcher_locked) return;
  Switcher(SWITCHER_UNLOCK);
  switcher_locked = 0;
}

static void StartHoursTimer(void);

static void HoursTimerProc(GBSTMR*) { SendCashReq(); }

static void StartHoursTimer(void) {
  // Any pending timer is deleted first; a CHECK_HOURS of 0 leaves no periodic request, while 2
  // gives 2 × 777600 ticks.
  GBS_DelTimer(&hours_tmr);
  if (CHECK_HOURS) GBS_StartTimerProc(&hours_tmr, int(CHECK_HOURS) * TICKS_PER_HOUR, HoursTimerProc);
}

// No answer came within 60 seconds: the request is given up and the periodic timer is re-armed.
static void ussd_timeout(GBSTMR*) {
  Unlock();
  ussd_active = 0;
  StartHoursTimer();
}

// The request is dialled only from the idle screen; elsewhere it waits another 3 seconds.
static void ussd_send(GBSTMR*) {
  // Away from the idle screen, the request stays locked and the 3-second delay starts over.
  if (IdleGuiOnTop()) {
    ussd_active = 1;
    MakeVoiceCall(CASHREQNUM, 0x10, 0x2FFF);
    GBS_StartTimerProc(&ussd_tmr, ANSWER_WAIT, ussd_timeout);
  } else {
    SendCashReq();
  }
}

void SendCashReq(void) {
  // While an answer is awaited, new requests are ignored.
  if (ussd_active) return;
  GBS_StartTimerProc(&ussd_tmr, SEND_DELAY, ussd_send);
  // The lock is sent only once per request cycle; Unlock clears it.
  if (!switcher_locked) {
    Switcher(SWITCHER_LOCK);
    switcher_locked = 1;
  }
}

// Stops whichever phase ussd_tmr is in, delay or wait.
static void EndUSSDtimer(void) {
  GBS_DelTimer(&ussd_tmr);
  ussd_active = 0;
  Unlock();
}

// --- the log (worker task) ----------------------------------------------------------------------

static void WriteLog(int, char* text) {
  // Runs in the worker task and frees `text` whether or not logging is on, so it takes over the
  // copy ProcessUSSD passes.
  if (ENA_CASHTRACELOG) {
    unsigned int err;
    int f = fopen(cashLOG_FILE, A_ReadWrite + A_Create + A_Append + A_BIN, P_READ + P_WRITE, &err);
    if (f != -1) {
      TDate date;
      TTime time;
      GetDateTime(&date, &time);
      char prefix[32];
      // An hour:minute day-month-year prefix, which fits the 32 bytes.
      snprintf(prefix, sizeof prefix, "%02d:%02d %02d-%02d-%04d: ", time.hour, time.min, date.day, date.month,
               int(date.year));
      fwrite(f, prefix, int(strlen(prefix)), &err);
      fwrite(f, text, int(strlen(text)), &err);
      fclose(f, &err);
    }
  }
  mfree(text);
}

// --- USSD texts ---------------------------------------------------------------------------------

// 1 when the message is the daemon's: an answer to its request, or a notice with amounts.
static int ProcessUSSD(GBS_MSG* msg) {
  // An answer that arrives while no request is pending is not this daemon's, so it is left to
  // other handlers; notices are always read.
  int id = MsgId(msg);
  if (id == MSG_USSD_ANSWER) {
    if (!ussd_active) return 0;
    EndUSSDtimer();
  }
  const auto* packed = reinterpret_cast<const USSD_TEXT*>(static_cast<intptr_t>(MsgParam(msg)));
  int found = 0;
  WSHDR* ws = AllocWS(USSD_CAPACITY);
  if (ws && packed) {
    // The packed length is capped at 240, so the unpacked text fits the string.
    int length = packed->length > USSD_MAX_LENGTH ? USSD_MAX_LENGTH : packed->length;
    UnpackUSSDText(ws, packed->data, length, packed->dcs, malloc_adr(), mfree_adr());
    int n = wstrlen(ws);
    // n + 3 bytes hold the text, the "\r\n" added for the log and the terminator, all zeroed
    // first.
    char* copy = n ? static_cast<char*>(malloc(n + 3)) : nullptr;
    if (copy) {
      zeromem(copy, n + 3);
      for (int i = 0; i < n; ++i) {
        int c = char16to8(ws->wsbody[i + 1]);
        // Characters below 32 become '?', so the patterns see the text as a single line.
        copy[i] = c < 32 ? '?' : char(c);
      }
      // Searched before "\r\n" is added, so the patterns see only the answer itself.
      found = FindCash(copy);
      copy[n] = '\r';
      copy[n + 1] = '\n';
      // The worker frees the copy, so it is not freed here.
      SUBPROC(reinterpret_cast<void*>(WriteLog), 0, copy);
    }
  }
  if (ws) FreeWS(ws);
  // Every message read here restarts the periodic timer from now.
  StartHoursTimer();
  // A notice with no amounts is not taken; answers and notices with amounts are.
  return id == MSG_USSD_NOTICE && !found ? 0 : 1;
}

void BalanceOnMessage(GBS_MSG* msg, int* taken) {
  // The SIM is compared on every message; cur_imsi starts as zeros, so the first message loads
  // settings and amounts.
  const unsigned char* imsi = RAM_IMSI();
  int same = 1;
  for (int i = 0; i < IMSI_SIZE; ++i) same &= imsi[i] == cur_imsi[i];
  if (!same) {
    // The previous SIM's amounts are saved before its IMSI is replaced.
    SaveCash();
    memcpy(cur_imsi, imsi, IMSI_SIZE);
    InitNetworkConfig();
    LoadCash();
    StartHoursTimer();
  }
  int id = MsgId(msg);
  if ((id == MSG_USSD_ANSWER || id == MSG_USSD_NOTICE) && ProcessUSSD(msg)) {
    *taken = 1;
    return;
  }
  // A call counted by call_flag cancels the periodic timer and requests the balance now; the flag
  // is cleared either way.
  if (id == MSG_CALL_ENDED) {
    if (ENA_CASHTRACE && call_flag) {
      GBS_DelTimer(&hours_tmr);
      SendCashReq();
    }
    call_flag = 0;
  }
}

int BalanceIsMyConfig(const GBS_MSG* msg) { return IsMyConfigRequest(msg); }

void BalanceReload(void) {
  InitNetworkConfig();
  LoadCash();
  StartHoursTimer();
}

// --- the bars -----------------------------------------------------------------------------------

static void DrawMyProgress(int y, int i) {
  // Each pattern's bar is one font line plus one pixel high, stacked downward from `y` in pattern
  // order.
  int h = GetFontYSIZE(int(TEXT_FONTSZ)) + 1;
  int top = y + i * h;
  int bottom = y + (i + 1) * h - 1;
  int sw = ScreenW();
  // The canvas is redrawn behind the bar first, so a shorter fill leaves no trace of the previous
  // one.
  DrawCanvas(BuildCanvas(), 1, top, sw - 2, bottom, 1);
  DrawRectangle(1, top, sw - 2, bottom, 0, white, transparent);
  // No reference yet: an empty bar; above the reference: a full one.
  if (MaxCASH[i] > 0) {
    // With a screen 132 wide the inner width is 127, so 2500 of 5000 fills 63 pixels; the clamps
    // cover amounts above the reference and negative values.
    long long fill = static_cast<long long>(CurrentCASH[i]) * (sw - 5) / MaxCASH[i];
    if (fill > sw - 5) fill = sw - 5;
    if (fill < 0) fill = 0;
    DrawRectangle(2, top + 1, 2 + int(fill), bottom - 1, 0, BarColour(i), BarColour(i));
  }
  WSHDR* ws = AllocWS(BAR_TEXT_CAPACITY);
  if (!ws) return;
  // 1250 and 5000 print as "12.50/50.00".
  unsigned current = unsigned(CurrentCASH[i]), max = unsigned(MaxCASH[i]);
  wsprintf(ws, "%u.%02u/%u.%02u", current / 100, current % 100, max / 100, max % 100);
  DrawString(ws, 3, top + 1, sw - 4, bottom - 1, int(TEXT_FONTSZ), TEXT_ALIGNMIDDLE, COLOR_TEXTPB, transparent);
  FreeWS(ws);
}

void DrawMSProgress(void) {
  if (!ENA_PGSBAR) return;
  for (int i = 0; i < CASH_SIZE; ++i) DrawMyProgress(int(IDLE_Y), i);
}

// Must run before the first network load, since InitNetworkConfig starts every network from this
// copy.
void BalanceStart(void) { memcpy(&compiled, &dialwell_config, sizeof compiled); }

// The periodic timer is stopped, the amounts saved, and any pending request and switcher lock
// released.
void BalanceClose(void) {
  GBS_DelTimer(&hours_tmr);
  SaveCash();
  EndUSSDtimer();
}
