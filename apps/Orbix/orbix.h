// Orbix: the next appointments of the phone's organizer as lines on the idle screen. A background
// daemon "Orbix" beneath the idle screen; it reads the organizer at start, on its reload timer
// and on reconfiguration, and draws after every message while the idle screen is on top.
#pragma once

#include "dates.h"
#include "frame/frame.h"
#include "settings.h"

#define APP_SLOTS 5      // the earliest appointments kept per load
#define MS_LINES 5       // display lines
#define APP_TEXT_SIZE 80 // characters of texts, labels and date strings

// An appointment. A start year of 0 marks an empty record.
struct APP {
  APP* next;
  WSHDR* text;
  WSHDR* type;
  int year, month, day, hour, min;
  int end_year, end_month, end_day, end_hour, end_min;
};

// A display line: date (or time) column, text column, colour class.
struct MS_LINE {
  WSHDR* date;
  WSHDR* text;
  int cls;
};
#define CLASS_CURRENT 1
#define CLASS_TODAY 2
#define CLASS_OTHER_DAY 3
#define CLASS_REMOTE 4

extern MS_LINE ms_app[MS_LINES];
extern int time_length;
extern int text_length;
extern int skip_empty_app;

// "APPs on MS", kept to the lines there are.
int ShownLines(void);

// organizer.cpp
int CheckDate(const APP* r, int year, int month, int day, int hour, int min);
int CheckEndDate(const APP* r, int year, int month, int day, int hour, int min);
void ScanOrganizer(void);

// draw.cpp
extern GBSTMR tmr_scroll;
void RedrawScreen(CSM_RAM* idle);
void scroll_timer_proc(GBSTMR*);
