// Configuration blocks: a program's settings as typed records compiled into the image, each a
// 44-byte header and its value. The settings file is the block's bytes unchanged, so that an
// outside editor can walk and change it; the program only reads and writes it whole, and reads
// each value through a global named after it.
//
// A program lists its records once, in file order, as an X-macro (lines joined by backslashes):
//
//   #define TRICKLE_CONFIG(CFG)
//     CFG(CHOICE, show, "To show", 2, "General", "Last session", "All")
//     CFG(UINT, cena_rubl, "Price of 1 MB traffic, roubles", 0, 999, 5)
//     CFG(TEXT, cena_edin, "Monetary unit", 0, 4, "hrn")
//   DECLARE_CONFIG(trickle_config, TRICKLE_CONFIG)   // in a header: the block and its globals
//   DEFINE_CONFIG(trickle_config, TRICKLE_CONFIG);   // in one source file: the defaults
//   USE_CONFIG_FILE(trickle_config, "Trickle");      // the block InitConfig loads
//
// Records (the global first, then the name and what the settings table gives):
//   CFG(UINT,     g, "name", min, max, default)        unsigned int g
//   CFG(INT,      g, "name", min, max, default)        int g
//   CFG(CHECK,    g, "name", min, max, default)        unsigned int g (0 off, 1 on)
//   CFG(TEXT,     g, "name", min, max, "default")      char g[] (type 2; max characters)
//   CFG(STRING,   g, "name", min, max, "default")      char g[] (type 4)
//   CFG(CHOICE,   g, "name", default, "label", ...)    int g (index of the label)
//   CFG(POSITION, gx, gy, "name", x, y)                unsigned int gx, gy
//   CFG(COLOUR,   g, "name", red, green, blue, alpha)  char g[4]
//   CFG(TIME,     g, "name", hour, minute)             CFG_TIME_VALUE g
//   CFG(RECT,     g, "name", min, max, l, t, r, b)     RECT g
//   CFG(LEVEL,    tag, "name") ... CFG(END, tag)       a named level and its end
// Names are code page 1251 (other letters as \x escapes). Names longer than 31 bytes, default
// texts longer than max and defaults out of range do not compile.
#pragma once

#include <firmware/records.h>

static_assert(sizeof(int) == 4 && sizeof(unsigned int) == 4, "32-bit values");

// --- record layouts ----------------------------------------------------------------------------
// Every record is a multiple of 4 bytes with 4-byte alignment, so a structure of them has no gaps.
#define CFG_RECORD_LAYOUT(record, type, max) \
  static_assert(sizeof(record) == sizeof(CFG_HDR) + cfg_value_size(type, max), #record " size")

struct CfgUint {
  CFG_HDR hdr;
  unsigned int value;
};
CFG_RECORD_LAYOUT(CfgUint, CFG_UINT, 0);

struct CfgInt {
  CFG_HDR hdr;
  int value;
};
CFG_RECORD_LAYOUT(CfgInt, CFG_INT, 0);

template <unsigned Max>
struct CfgText {
  CFG_HDR hdr;
  char value[(Max + 1 + 3) / 4 * 4];
};
CFG_RECORD_LAYOUT(CfgText<4>, CFG_TEXT, 4);
CFG_RECORD_LAYOUT(CfgText<127>, CFG_TEXT, 127);

template <unsigned Count>
struct CfgChoice {
  CFG_HDR hdr;
  int value;
  char labels[Count][CFG_LABEL_SIZE];
};
CFG_RECORD_LAYOUT(CfgChoice<3>, CFG_CHOICE, 3);

struct CfgPosition {
  CFG_HDR hdr;
  unsigned int x;
  unsigned int y;
};
CFG_RECORD_LAYOUT(CfgPosition, CFG_POSITION, 0);
FW_OFFSET(CfgPosition, y, 48);

struct CfgColour {
  CFG_HDR hdr;
  char value[4];
};
CFG_RECORD_LAYOUT(CfgColour, CFG_COLOUR, 0);

struct CfgTime {
  CFG_HDR hdr;
  CFG_TIME_VALUE value;
};
CFG_RECORD_LAYOUT(CfgTime, CFG_TIME, 0);

struct CfgRect {
  CFG_HDR hdr;
  RECT value;
};
CFG_RECORD_LAYOUT(CfgRect, CFG_RECT, 0);

struct CfgLevel {
  CFG_HDR hdr;
};
CFG_RECORD_LAYOUT(CfgLevel, CFG_LEVEL, 0);

// --- compile-time checks of the defaults --------------------------------------------------------
// Not constexpr: reaching it in a constant expression stops the build.
void cfg_default_out_of_range();

consteval long long cfg_checked(long long value, long long min, long long max) {
  if (value < min || value > max) cfg_default_out_of_range();
  return value;
}

// The header's minimum of a text record, once the default's length is known to be in range.
consteval unsigned cfg_text_min(unsigned min, unsigned max, unsigned default_length) {
  cfg_checked(default_length, min, max);
  return min;
}

template <class... Labels>
consteval unsigned cfg_count(const Labels&...) {
  return sizeof...(Labels);
}

// --- the X-macro passes --------------------------------------------------------------------------
// Member of the block's structure.
#define CFG_MEMBER(kind, ...) CFG_MEMBER_##kind(__VA_ARGS__)
#define CFG_MEMBER_UINT(g, name, min, max, def) CfgUint g;
#define CFG_MEMBER_INT(g, name, min, max, def) CfgInt g;
#define CFG_MEMBER_CHECK(g, name, min, max, def) CfgUint g;
#define CFG_MEMBER_TEXT(g, name, min, max, def) CfgText<max> g;
#define CFG_MEMBER_STRING(g, name, min, max, def) CfgText<max> g;
#define CFG_MEMBER_CHOICE(g, name, def, ...) CfgChoice<cfg_count(__VA_ARGS__)> g;
#define CFG_MEMBER_POSITION(gx, gy, name, x, y) CfgPosition gx##_##gy;
#define CFG_MEMBER_COLOUR(g, name, r, gr, b, a) CfgColour g;
#define CFG_MEMBER_TIME(g, name, hour, minute) CfgTime g;
#define CFG_MEMBER_RECT(g, name, min, max, l, t, r, b) CfgRect g;
#define CFG_MEMBER_LEVEL(tag, name) CfgLevel tag;
#define CFG_MEMBER_END(tag) CfgLevel tag##_end;

// Initial value of the member: header and default.
#define CFG_INIT(kind, ...) CFG_INIT_##kind(__VA_ARGS__)
#define CFG_INIT_UINT(g, name, min, max, def) \
  {{CFG_UINT, name, min, max}, unsigned(cfg_checked(def, min, max))},
#define CFG_INIT_INT(g, name, min, max, def) \
  {{CFG_INT, name, unsigned(min), unsigned(max)}, int(cfg_checked(def, min, max))},
#define CFG_INIT_CHECK(g, name, min, max, def) {{CFG_CHECK, name, min, max}, unsigned(cfg_checked(def, 0, 1))},
#define CFG_INIT_TEXT(g, name, min, max, def) {{CFG_TEXT, name, cfg_text_min(min, max, sizeof(def) - 1), max}, def},
#define CFG_INIT_STRING(g, name, min, max, def) \
  {{CFG_STRING, name, cfg_text_min(min, max, sizeof(def) - 1), max}, def},
#define CFG_INIT_CHOICE(g, name, def, ...)                                      \
  {{CFG_CHOICE, name, 0, cfg_count(__VA_ARGS__)},                               \
   int(cfg_checked(def, 0, cfg_count(__VA_ARGS__) - 1)),                        \
   {__VA_ARGS__}},
#define CFG_INIT_POSITION(gx, gy, name, x, y) {{CFG_POSITION, name, 0, 0}, x, y},
#define CFG_INIT_COLOUR(g, name, r, gr, b, a) \
  {{CFG_COLOUR, name, 0, 0}, {char(r), char(gr), char(b), char(cfg_checked(a, 0, 100))}},
#define CFG_INIT_TIME(g, name, hour, minute) \
  {{CFG_TIME, name, 0, 0}, {uint8_t(cfg_checked(hour, 0, 23)), uint8_t(cfg_checked(minute, 0, 59)), {}}},
#define CFG_INIT_RECT(g, name, min, max, l, t, r, b)                                            \
  {{CFG_RECT, name, min, max},                                                                  \
   {int16_t(cfg_checked(l, min, max)), int16_t(cfg_checked(t, min, max)), int16_t(cfg_checked(r, min, max)), \
    int16_t(cfg_checked(b, min, max))}},
#define CFG_INIT_LEVEL(tag, name) {{CFG_LEVEL, name, 1, 0}},
#define CFG_INIT_END(tag) {{CFG_LEVEL, "", 0, 0}},

// The globals: references that overlay the values.
#define CFG_GLOBAL(kind, ...) CFG_GLOBAL_##kind(__VA_ARGS__)
#define CFG_GLOBAL_VALUE(g) inline constexpr const auto& g = cfg_self.g.value;
#define CFG_GLOBAL_UINT(g, ...) CFG_GLOBAL_VALUE(g)
#define CFG_GLOBAL_INT(g, ...) CFG_GLOBAL_VALUE(g)
#define CFG_GLOBAL_CHECK(g, ...) CFG_GLOBAL_VALUE(g)
#define CFG_GLOBAL_TEXT(g, ...) CFG_GLOBAL_VALUE(g)
#define CFG_GLOBAL_STRING(g, ...) CFG_GLOBAL_VALUE(g)
#define CFG_GLOBAL_CHOICE(g, ...) CFG_GLOBAL_VALUE(g)
#define CFG_GLOBAL_POSITION(gx, gy, ...)                              \
  inline constexpr const unsigned int& gx = cfg_self.gx##_##gy.x; \
  inline constexpr const unsigned int& gy = cfg_self.gx##_##gy.y;
#define CFG_GLOBAL_COLOUR(g, ...) CFG_GLOBAL_VALUE(g)
#define CFG_GLOBAL_TIME(g, ...) CFG_GLOBAL_VALUE(g)
#define CFG_GLOBAL_RECT(g, ...) CFG_GLOBAL_VALUE(g)
#define CFG_GLOBAL_LEVEL(tag, name)
#define CFG_GLOBAL_END(tag)

// The block's structure, the block itself (`block`, also the start of the file's bytes) and one
// global per value. The structure has no padding: every record is a multiple of 4 bytes.
#define DECLARE_CONFIG(block, LIST)                             \
  namespace block##_records {                                   \
  struct block##_t {                                            \
    LIST(CFG_MEMBER)                                            \
  };                                                            \
  extern block##_t block;                                       \
  inline constexpr block##_t& cfg_self = block;                 \
  LIST(CFG_GLOBAL)                                              \
  }                                                             \
  using namespace block##_records;

#define DEFINE_CONFIG(block, LIST) block##_records::block##_t block##_records::block = {LIST(CFG_INIT)}

// --- loading -------------------------------------------------------------------------------------
// The block InitConfig loads and the name of its file: "4:\ZBin\etc\" name ".bcfg", else on disk 0.
struct CONFIG_FILE {
  const char* name;
  void* block;
  int size;
};
FW_LAYOUT(CONFIG_FILE, 12);
#define USE_CONFIG_FILE(block, file_name) const CONFIG_FILE config_file = {file_name, &block, sizeof(block)}

extern const CONFIG_FILE config_file;  // defined by the program with USE_CONFIG_FILE
// The path of the file last read or written whole; null before.
extern const char* successed_config_filename;

// Reads the block from `path`; a missing or short file is (re)written from the block in memory,
// and a write that comes out short leaves no file. The file's values are kept within their
// records, as the settings editor checks them: numbers into min..max, a choice outside its list
// as the program had it (its default at the first load), a check box to 0 or 1, a time to at
// most 23:59, a colour's alpha to at most 100, a text without its zero cut at its maximum;
// positions, rectangles and the rest as they are. The records' headers stay the program's own.
// 0 on success, -1 on failure.
int LoadConfigData(const char* path);
// The same for any block of `size` bytes at `block` (a program's second block).
int LoadConfigData(void* block, int size, const char* path);
// Loads from disk 4, else from disk 0: the disk that served (4 or 0), or -1 when neither did.
int InitConfig(void);

// Texts compared with ASCII letters without case, other bytes exactly: 0 when equal, else the
// sign of the first difference, as strcmp.
int strcmp_nocase(const char* a, const char* b);
// Path comparison of the reconfiguration message: 1 when equal as strcmp_nocase sees it.
int ConfigPathEquals(const char* a, const char* b);
// 1 for message 1009 naming this program's settings file.
int IsMyConfigRequest(const GBS_MSG* msg);
// Message 1009 for this program's file: reloads the settings (InitConfig) and returns 1.
// Anything else: 0. Either way the caller passes the message on.
int ReloadConfigOnRequest(const GBS_MSG* msg);
// "<name> config updated!" in a message box, with the settings file's name.
void ShowConfigUpdated(void);
