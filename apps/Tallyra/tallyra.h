// Tallyra: a keypad calculator. Operations apply strictly from left to right as they are entered;
// twenty functions sit on the digit keys of two pages, reached by a long press.
#pragma once

#include <firmware.h>
#include <firmware/math.h>

#include "frame/hook_app.h"

// A number as typed or as a result.
struct NUMBER {
  double value;
  int point;     // typed: after the point key; result: the value has a fraction
  int decimals;  // digits typed after the point
  int digits;    // digits typed, at most MAX_DIGITS
  int exp;       // exponent being typed, -99..99
  int expmode;   // exponent digits are being typed
};

#define MAX_DIGITS 9

// Pending two-operand operations (act) and the first function number of result().
#define ACT_NONE 0
#define ACT_ADD 1
#define ACT_SUB 2
#define ACT_MUL 3
#define ACT_DIV 4
#define ACT_POW 5
#define FIRST_FUNCTION 6
#define FUNCTIONS_PER_PAGE 10

extern NUMBER res, cc;
extern int act;
extern const char* zn;
extern const char* const op[2 * FUNCTIONS_PER_PAGE];
extern int op_count;

// Where the face lies on this phone's screen.
struct FACE {
  int right, bottom;  // the background frame
  int display_right;  // the display box
};
extern FACE face;

// Display lines: the result above, the typed number below.
#define RESULT_LINE 9
#define TYPED_LINE 29

void result(int n);
double fact(double x);
int onkey(int key, int msg);
void onredraw(void);
void printfloat(int x1, int y1, int x2, int y2, const NUMBER* number);
void printzn(const char* previous, const char* sign);
void ShowResult(void);
void ShowTyped(void);
