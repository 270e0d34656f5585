// Dialwell: a daemon that turns the phone's dialler into a contact search (contacts.cpp builds
// the list in the worker task, dialler.cpp patches the dialler and draws the list, call.cpp
// calls or texts the chosen number) and keeps the prepaid balance (balance.cpp).
#pragma once

#include "frame/frame.h"
#include "settings.h"

#define SLOTS 5
#define NAME_CAPACITY 150
#define NUMBER_CAPACITY 50
#define ICONS_CAPACITY SLOTS
// Typed texts this long or longer hide the list and start no build.
#define SEARCH_MAX_TYPED 13
#define SEARCH_CAPACITY 64

// One matching contact, in name order.
struct CLIST {
  CLIST* next;
  WSHDR* name;            // never null: a nameless contact carries its first number
  WSHDR* numbers[SLOTS];  // by slot, each may be null
  WSHDR* icons;           // a pictogram per slot present, in item order
};

// list_state
#define LIST_IDLE 0      // the dialler is not patched
#define LIST_PATCHED 1   // key handler and hook patched
#define LIST_COMPLETE 2  // the list is whole
#define LIST_WANTED 3    // a new build is wanted
#define LIST_QUEUED 4    // a build is queued
#define LIST_BUILDING 5  // the build runs

// Shared between the build (worker task) and the dialler (interface task); the build changes
// them only between LockSched and UnlockSched.
extern CLIST* volatile clist;
extern int cursor;
extern int cursor_moved;
extern volatile int list_state;
// The typed digits: the daemon's own copy of the dialler's text while it is patched, else null.
extern WSHDR* volatile search_ws;

// The pictogram characters of the number slots and their pictures.
extern const int slot_chars[SLOTS];
extern int slot_pics[SLOTS];

// t9.cpp
int char16to8(int c);
int wstrcmp_nocase(const WSHDR* a, const WSHDR* b);
#define T9_MARK 1
#define T9_NUMBER 2
#define T9_NAME 3
int CompareStrT9(WSHDR* text, const WSHDR* digits, int mode);

// contacts.cpp
// The record buffer: one for every record file of the book.
#define BOOK_BUFFER_SIZE 65536
// Reads the index, then every record present in index order into `buffer`, unpacks it and hands
// it to `each` (the entry is released after); a non-zero return ends the walk.
void ReadBook(char* buffer, int (*each)(const AB_UNPRES* entry, void* data), void* data);
// Inserts `r` in name order after the names equal to it (index order among equals), moving the
// cursor with the contact it stands on, and asks for a redraw when one of the five rows shown
// changes. Inside LockSched.
void InsertSorted(CLIST* r);
void ConstructList(void);
void FreeCLIST(void);
int ListCount(void);
CLIST* ListAt(int index);

// dialler.cpp
extern int IS_DIAL;
void PatchDialler(void);   // message handler: the dialler on top
void ResetDialler(void);   // the idle screen is back, or the daemon closes
void StopScrolling(void);
int DiallerOnTop(void);
int IdleGuiOnTop(void);
int DiallerStart(void);
void DiallerClose(void);
void DiallerFree(void);

// call.cpp
extern int sms_mode;
// Key 11, or 62 at the end of the text: 1 or 0 when taken, -2 to leave the key to the dialler.
#define CALL_CHOICE_NOT_TAKEN (-2)
int CallChoice(void);
int CallChoiceStart(void);
void CallChoiceClose(void);
void CallChoiceFree(void);

// balance.cpp
extern int call_flag;
void BalanceOnMessage(GBS_MSG* msg, int* taken);
int BalanceIsMyConfig(const GBS_MSG* msg);
void BalanceReload(void);
void DrawMSProgress(void);
void BalanceClose(void);
void SendCashReq(void);
void BalanceStart(void);
