// The task list's entries: built from the CSM queue, named by the CSM's own name, the names file
// or fixed texts.
#include "settings.h"
#include "taskolo.h"

// One less than the size of csm_text, so the terminator LoadNamesFile writes after the text always
// fits.
#define NAMES_FILE_MAX 32767
#define OWN_NAME_CAPACITY 64
#define IDLE_NAME_CAPACITY 40
#define FILE_NAME_MAX 63
#define DAEMON_WINDOW 0x15  // descriptor address >> 27: the program-image window 0xA8000000..0xAFFFFFFF

// Values of the gui_id field (read by Bearer) that get a fixed name when the names file gives a
// name starting with "java".
#define BEARER_BROWSER 1
#define BEARER_USER_JAVA 15
#define BEARER_JAVA 17
#define BEARER_EMAIL 18

char csm_text[32768];
char mmenu_hdr_txt[32];
int show_daemons;

// AddNL pushes each entry on the front, so the CSM added last heads the list. That is the top of
// the queue, and the daemons, added first, come last.
static NAMELIST* nltop;

// 1 when the entry was added.
static int AddNL(WSHDR* name, int is_daemon, int csm_id) {
  // The entry takes the name. When the node cannot be allocated the name is freed, so the caller
  // never frees it.
  if (!name) return 0;
  auto* node = static_cast<NAMELIST*>(malloc(sizeof(NAMELIST)));
  if (!node) {
    FreeWS(name);
    return 0;
  }
  node->name = name;
  node->csm_id = csm_id;
  node->is_daemon = is_daemon;
  // Only the head swap runs under the scheduler lock. ClearNL detaches the whole list the same way
  // and frees it outside the lock.
  LockSched();
  node->next = nltop;
  nltop = node;
  UnlockSched();
  return 1;
}

void ClearNL(void) {
  LockSched();
  NAMELIST* node = nltop;
  nltop = nullptr;
  UnlockSched();
  while (node) {
    NAMELIST* next = node->next;
    FreeWS(node->name);
    mfree(node);
    node = next;
  }
}

NAMELIST* get_nlitem(int index) {
  NAMELIST* node = nltop;
  // Returns null when the list has no entry at that index.
  for (int i = 0; node && i < index; ++i) node = node->next;
  return node;
}

void LoadNamesFile(void) {
  unsigned int err;
  int got = 0;
  int fd = fopen(csmlist_fname, A_ReadOnly + A_BIN, P_READ, &err);
  if (fd != -1) {
    got = fread(fd, csm_text, NAMES_FILE_MAX, &err);
    if (got < 0) got = 0;
    fclose(fd, &err);
  }
  // got is at most 32767, so the terminator stays inside the buffer. An unreadable file leaves an
  // empty text.
  csm_text[got] = 0;
}

// The name header of a descriptor, where this phone's layout keeps it.
static const WSHDR* DescriptorName(const CSM_DESC* desc) {
  if (IsNewSgold()) return &reinterpret_cast<const CSM_DESC_NSG*>(desc)->maincsm_name;
  return &desc->maincsm_name;
}

static const WSHDR* OwnName(const CSM_RAM* csm) {
  const WSHDR* name = DescriptorName(csm->constr);
  // The name counts only when both allocator fields carry the firmware's markers. Otherwise
  // MainName falls back to the names file.
  return name->ws_malloc == WSHDR_MARK1 && name->ws_mfree == WSHDR_MARK2 ? name : nullptr;
}

static int IsDaemonDescriptor(const CSM_DESC* desc) {
  // For example, a descriptor at 0xA8123456 shifted right by 27 gives 0x15.
  return (reinterpret_cast<uintptr_t>(desc) >> 27) == DAEMON_WINDOW;
}

static int Bearer(const CSM_RAM* csm) { return reinterpret_cast<const MAIN_CSM*>(csm)->gui_id; }

// A program's name may be up to 139 characters: the entry keeps the first 64.
static WSHDR* CopyOwnName(const WSHDR* name) {
  WSHDR* ws = AllocWS(OWN_NAME_CAPACITY);
  if (ws) wstrncpy(ws, name, OWN_NAME_CAPACITY);
  return ws;
}

static WSHDR* Text(int capacity, const char* format, const char* text) {
  WSHDR* ws = AllocWS(capacity);
  if (ws) wsprintf(ws, format, text);
  return ws;
}

// Compares the first four characters without regard to case. A shorter name fails on its
// terminator before reading past it.
static int StartsJava(const char* name) {
  static const char kJava[] = "java";
  for (int i = 0; i < 4; ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != kJava[i]) return 0;
  }
  return 1;
}

static WSHDR* BearerName(int bearer) {
  switch (bearer) {
    case BEARER_BROWSER: return Text(OWN_NAME_CAPACITY, "%t", "Browser");
    case BEARER_USER_JAVA: return Text(OWN_NAME_CAPACITY, "%t", "User Java");
    case BEARER_JAVA: return Text(OWN_NAME_CAPACITY, "%t", "Java");
    case BEARER_EMAIL: return Text(OWN_NAME_CAPACITY, "%t", "E-mail client");
    default: {
      WSHDR* ws = AllocWS(OWN_NAME_CAPACITY);
      if (ws) wsprintf(ws, "Unknown %d bearer", bearer);
      return ws;
    }
  }
}

// The key is eight hex digits and a space, e.g. "A0123456 " for descriptor 0xA0123456, and the
// name starts right after it. The rest of the file comes back unsplit, and MainName cuts the line.
// The fallback lives in one static buffer that the next miss overwrites.
const char* find_name(const CSM_RAM* csm) {
  static char unknown[24];
  char key[12];
  sprintf(key, "%08X ", reinterpret_cast<unsigned int>(csm->constr));
  const char* at = strstr(csm_text, key);
  if (at) return at + 9;
  sprintf(unknown, "Unknown %08X!", reinterpret_cast<unsigned int>(csm->constr));
  return unknown;
}

// The entry of a CSM of the main part; null for none.
static WSHDR* MainName(const CSM_RAM* csm) {
  if (csm->id == IdleCsmId()) return Text(IDLE_NAME_CAPACITY, "%t", "IDLE Screen");
  if (const WSHDR* own = OwnName(csm)) return CopyOwnName(own);
  const char* name = find_name(csm);
  if (StartsJava(name)) return BearerName(Bearer(csm));
  // A name starting with "!SKIP!" keeps the CSM out of the list.
  if (strncmp(name, "!SKIP!", 6) == 0) return nullptr;
  char line[FILE_NAME_MAX + 1];
  int n = 0;
  // Copies at most 63 characters and stops at any control byte, such as the line end.
  while (n < FILE_NAME_MAX && static_cast<unsigned char>(name[n]) >= 0x20) {
    line[n] = name[n];
    ++n;
  }
  line[n] = 0;
  return Text(OWN_NAME_CAPACITY, "%t", line);
}

// Daemons are read from the second CSM of the queue upward and end at the first descriptor outside
// the program-image window; only those with a valid name of their own are listed. Then comes every
// CSM above under_idle except Taskolo's own family. A CSM whose name cannot be made adds nothing
// to the count.
int GetNumberOfDialogs(void) {
  int count = 0;
  ClearNL();
  CSMQ* queue = CSM_root()->csm_q;
  const CSM_DESC* own = FamilyDescriptor(&MAINCSM);
  if (show_daemons) {
    auto* first = static_cast<CSM_RAM*>(queue->csm.first);
    for (CSM_RAM* csm = first ? first->next : nullptr; csm && IsDaemonDescriptor(csm->constr); csm = csm->next) {
      const WSHDR* name = OwnName(csm);
      if (!name) continue;
      count += AddNL(CopyOwnName(name), 1, csm->id);
    }
  }
  CSM_RAM* under = UnderIdle();
  for (CSM_RAM* csm = under ? under->next : nullptr; csm; csm = csm->next) {
    if (csm->constr == own) continue;
    count += AddNL(MainName(csm), 0, csm->id);
  }
  // Holds counts of up to ten digits within the 32-byte header.
  sprintf(mmenu_hdr_txt, "Taskolo3.0 : %d dialogs", count);
  return count;
}
