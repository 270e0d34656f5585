// Dialwell's settings, in the order of its settings file. The file is per network
// ("Dialwell_CCC-NN.bcfg", balance.cpp); without a SIM the compiled values stay.
#pragma once

#include "frame/config.h"

// Each CFG entry gives a kind, the variable, its label and the kind's further arguments. LEVEL and
// END pairs nest groups, so bar_level sits inside cash_level and search_level inside dialer_level.
// The entries follow the order of the settings file, so moving or inserting one shifts where a
// file's values land. SEARCH_METHOD's choices "Old" and "New" match SEARCH_OLD 0 and SEARCH_NEW 1.
// main.cpp reads vibraDuration as milliseconds, so 200 becomes 200 * 216 / 1000 = 43 timer ticks.
#define DIALWELL_CONFIG(CFG)                                                                        \
  CFG(LEVEL, cash_level, "Setup Cash")                                                            \
  CFG(STRING, CASHREQNUM, "Number for Cash Request", 0, 31, "*#")                                 \
  CFG(UINT, CHECK_HOURS, "Auto cash check, hours", 0, 24, 0)                                      \
  CFG(CHECK, ENA_CASHTRACE, "Enable Cash Trace", 0, 0, 0)                                         \
  CFG(CHECK, ENA_AUTOCASHTRACE, "Enable Op USSD Trace", 0, 0, 0)                                  \
  CFG(CHECK, ENA_CASHTRACELOG, "Enable Cash Trace logging", 0, 0, 0)                              \
  CFG(STRING, CashPat0, "Cash pattern 0", 0, 31, "alans #hrn")                                    \
  CFG(STRING, CashPat1, "Cash pattern 1", 0, 31, "onus #hrn")                                     \
  CFG(STRING, CashPat2, "Cash pattern 2", 0, 31, "# hv")                                          \
  CFG(STRING, CashPat3, "Cash pattern 3", 0, 31, "# Kb GPRS")                                     \
  CFG(TEXT, cashTEMP_PATH, "Temp file path", 0, 127, "0:\\ZBin\\var\\")                           \
  CFG(TEXT, cashLOG_FILE, "Log file", 0, 127, "0:\\ZBin\\var\\Dialwell_cash.log")                 \
  CFG(POSITION, IDLE_X, IDLE_Y, "Idle icon position", 0, 95)                                      \
  CFG(LEVEL, bar_level, "Setup Progressbar")                                                      \
  CFG(CHECK, ENA_PGSBAR, "Show cash bar", 0, 0, 0)                                                \
  CFG(COLOUR, COLOR_CASHPB1, "Cash Progressbar 1", 0xFF, 0x00, 0x00, 0x32)                        \
  CFG(COLOUR, COLOR_CASHPB2, "Cash Progressbar 2", 0x00, 0xFF, 0x00, 0x32)                        \
  CFG(COLOUR, COLOR_CASHPB3, "Cash Progressbar 3", 0x00, 0xFF, 0xFF, 0x32)                        \
  CFG(COLOUR, COLOR_CASHPB4, "Cash Progressbar 4", 0xFF, 0xFF, 0x00, 0x32)                        \
  CFG(COLOUR, COLOR_TEXTPB, "Font Color", 0xFF, 0xFF, 0xFF, 0x64)                                 \
  CFG(UINT, TEXT_FONTSZ, "Font Size", 0, 100, 6)                                                  \
  CFG(END, bar_level)                                                                             \
  CFG(END, cash_level)                                                                            \
  CFG(LEVEL, vibra_level, "Setup Vibra at Call")                                                  \
  CFG(CHECK, ENA_VIBRA, "Use vibra", 0, 0, 1)                                                     \
  CFG(UINT, vibraPower, "Vibra power", 0, 100, 50)                                                \
  CFG(UINT, vibraDuration, "Vibra duration (ms)", 0, 1000, 200)                                   \
  CFG(END, vibra_level)                                                                           \
  CFG(LEVEL, dialer_level, "Setup Dialer")                                                        \
  CFG(LEVEL, search_level, "Setup Searching")                                                     \
  CFG(CHOICE, SEARCH_METHOD, "Searching Method", 1, "Old", "New")                                 \
  CFG(CHECK, ENA_WSEARCH, "Fulltext search", 0, 0, 1)                                             \
  CFG(CHECK, ENA_NUM_WSEARCH, "Fulltext with nums", 0, 0, 0)                                      \
  CFG(CHECK, ENA_ONENUMBER, "CallMenu if One Number", 0, 2, 1)                                    \
  CFG(CHECK, ENA_ONECHAR_SEARCH, "Enable OneChar Searhing", 0, 2, 1)                              \
  CFG(CHECK, ENA_REMOVE_DIA, "Remove Diacritic", 0, 2, 1)                                         \
  CFG(END, search_level)                                                                          \
  CFG(COLOUR, COLOR_MENU_BK, "Color Menu background", 0xFF, 0x00, 0xFF, 0x30)                     \
  CFG(COLOUR, COLOR_MENU_BRD, "Color Menu border", 0xFF, 0xFF, 0xFF, 0x64)                        \
  CFG(COLOUR, COLOR_NOTSELECTED, "Color Not selected", 0x00, 0xFF, 0xFF, 0x64)                    \
  CFG(COLOUR, COLOR_SELECTED, "Color Selected", 0xFF, 0xFF, 0xFF, 0x64)                           \
  CFG(COLOUR, COLOR_SELECTED_BG, "Color Selected background", 0x00, 0x00, 0xFF, 0x40)             \
  CFG(COLOUR, COLOR_SELECTED_BRD, "Color Selected border", 0xFF, 0x00, 0x00, 0x64)                \
  CFG(COLOUR, COLOR_SEARCH_MARK, "Color Search mark", 0xFF, 0x00, 0x00, 0x64)                     \
  CFG(COLOUR, COLOR_SCROLLBAR, "Color ScrollBar", 0x00, 0xFF, 0x00, 0x64)                         \
  CFG(END, dialer_level)

// Through dialwell.h, every daemon file that includes settings.h can read these variables, such as
// SEARCH_METHOD, ENA_ONENUMBER and the colours. Colours are read as four bytes: my_ed_redraw draws
// the scrollbar only when COLOR_SCROLLBAR's fourth byte is non-zero.
DECLARE_CONFIG(dialwell_config, DIALWELL_CONFIG)

// Values of "Searching Method".
#define SEARCH_OLD 0
#define SEARCH_NEW 1
