// Probex: a system tester. Twelve pages of firmware resources and phone state, one shown at a
// time; every page reads the one index `j`, which the keys change.
#pragma once

#include <firmware.h>

#include "texts.h"

// Pages by the number in `flag`.
#define PAGE_COLOUR 0
#define PAGE_PICTURES 1
#define PAGE_SOUNDS 2
#define PAGE_LANGPACK 3
#define PAGE_FONTS 4
#define PAGE_ATTRIBUTES 5
#define PAGE_INFO 6
#define PAGE_ASCII 7
#define PAGE_MSCRPOS 8
#define PAGE_KBDTEST 9
#define PAGE_EEPROM 10
#define PAGE_BLIB 11
#define PAGES 12

// Kinds a page stores in `typeflag` (Info and Blib store none).
#define KIND_PICTURES 1
#define KIND_COLOUR 2
#define KIND_SOUNDS 3
#define KIND_FONTS 4
#define KIND_LANGPACK 5
#define KIND_ATTRIBUTES 6
#define KIND_ASCII 7
#define KIND_MSCRPOS 8
#define KIND_KBDTEST 9
#define KIND_EEPROM 10

// Palette colours by number.
#define PAL_WHITE 0
#define PAL_BLACK 1
#define PAL_RED 2
#define PAL_BLUE 3
#define PAL_GREEN 4
#define PAL_LIGHT_GREY 21
#define PAL_CLEAR 23

extern int j;
extern int flag;
extern int typeflag;
extern int x, y;
extern int keyflag;
extern int ascjumpflag;
extern int mmode;
extern int bgpic;

// A text in a box, colours by palette number.
void Text(WSHDR* ws, int x1, int y1, int x2, int y2, int font, int attr, int pen, int brush);
// A frame without rounding, outline and fill by palette number.
void Box(int x1, int y1, int x2, int y2, int outline, int fill);

// The pages (pages.cpp, info.cpp).
void col(void);
void pict(void);
void sou(void);
void lgp(void);
void font(void);
void attr(void);
void info(void);
void ascii(void);
void mscr(void);
void Keytest(int code);
void eep(void);
void blib(void);

// The commit date and time of this build, "YYYY-MM-DD" and "HH:MM:SS".
extern const char probex_build_date[];
extern const char probex_build_time[];
