// Feastly: today's name days (and, if set, the next days'), with the user's reminders, on the
// idle screen. A background daemon beneath the idle screen that draws after every message.
#pragma once

#include "frame/frame.h"
#include "settings.h"

#define MAX_NEXT_DAYS 3  // "Numbers of Next Namedays" at most: four days shown
#define NAMES_SIZE 102
#define REMINDERS_SIZE 122

// Code pages (codepages.cpp).
extern int LNG_chngr;  // 0 RU/Int, 128 CZ/SK
int char8to16(int c);
void ascii2ws(WSHDR* ws, const char* s);

// Names and reminders (days.cpp).
extern char* next_den;         // day and month of today (0) and of the following days
extern char* next_mesic;
extern char* dnesni_jmeno;     // the names text, cut with " ..." at 96 characters
extern char* dnesni_poznamka;  // the reminders text, cut at 116
extern char* load_den;         // byte 1: the day and month on which the names were read
extern char* load_mesic;
extern char* rmnd_den;         // byte 1: today's day and month when a reminder was found, else 0
extern char* rmnd_mesic;
int ShownNextDays(void);  // "Numbers of Next Namedays", clamped to what the buffers hold
void getNextDay(int day, int month, int year, int n);
void nacti_jmena(void);
void nacti_rmnd(void);
