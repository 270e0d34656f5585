// The keypad: digits, the point, the exponent, the operators and the function pages.
#include "tallyra.h"

NUMBER res, cc;
int act;
const char* zn = " ";
int op_count;

static int long_press;  // 2 after a long press: the release that follows is not a key of its own

const char* const op[2 * FUNCTIONS_PER_PAGE] = {
    "1/x", "sin",  "cos",  "tan",  "x^2",  "log",  "lg10", "sqrt", "exp", "10^x",
    "chn", "asin", "acos", "atan", "sinh", "cosh", "tanh", "x^3",  " pi", " ! ",
};

static double Power10(int n) { return pow(10, n); }

// Far below the 0.1 that a further typed decimal makes, far above a double's error on nine digits.
#define BINARY_ERROR 1e-6

// Only the last two exponent digits count; below 1 they count downwards.
static void TypeExponentDigit(int d) {
  double magnitude = fabs(cc.value);
  int t = magnitude < 1 ? -1 : 1;
  if (magnitude != 0) cc.value /= pow(10, trunc(log10(magnitude)));
  cc.exp = (cc.exp * 10 + t * d) % 100;
  cc.value *= Power10(cc.exp);
}

static void TypeDigit(int d) {
  if (cc.digits >= MAX_DIGITS) return;
  int s = cc.value < 0 ? -1 : 1;
  if (cc.expmode) {
    TypeExponentDigit(d);
  } else if (!cc.point) {
    cc.value = cc.value * 10 + s * d;
    cc.digits++;
  } else {
    cc.decimals++;
    cc.digits++;
    cc.value += s * d / Power10(cc.decimals);
  }
}

static void DeleteDigit(void) {
  double v = cc.value;
  bool whole = v == trunc(v);
  if (v == 0) {
    cc.point = 0;
    cc.decimals = 0;
  } else if (whole && cc.decimals == 0) {
    cc.point = 0;
    cc.value = trunc(v / 10);
  } else if (!whole && !cc.point) {
    // Not typed digit by digit (a result taken over): the last whole digit goes.
    cc.value = trunc(v / 10);
  } else {
    // The point stays, so that the next digit lands on the decimal place just freed. A value
    // taken over from a result has no typed decimals: it keeps its whole part. v x 10^d carries
    // the binary error of the typed decimals (2.3 x 100 is 229.99999999999997): a product that
    // close to a whole number is that number before the cut.
    if (cc.decimals > 0) cc.decimals--;
    double scale = Power10(cc.decimals);
    double scaled = v * scale;
    if (fabs(scaled - round(scaled)) < BINARY_ERROR) scaled = round(scaled);
    cc.value = trunc(scaled) / scale;
  }
  if (cc.value == 0)
    cc.digits = 0;
  else if (cc.digits > 0)
    cc.digits--;
}

static void Operator(int next, const char* sign) {
  result(act);
  act = next;
  printzn(zn, sign);
}

static void SwitchPage(void) {
  op_count = (op_count + FUNCTIONS_PER_PAGE) % (2 * FUNCTIONS_PER_PAGE);
  onredraw();
  printzn(zn, zn);
}

static void OnRelease(int key) {
  if (key >= '0' && key <= '9') {
    TypeDigit(key - '0');
    return;
  }
  switch (key) {
    case LEFT_SOFT: DeleteDigit(); break;
    case RIGHT_SOFT: if (cc.value != 0) cc.expmode = !cc.expmode; break;
    case GREEN_BUTTON: cc.point = 1; break;
    case RED_BUTTON: if (cc.value != 0) cc.value = -cc.value; break;
    case ENTER_BUTTON: Operator(ACT_NONE, "="); break;
    case UP_BUTTON: Operator(ACT_MUL, "*"); break;
    case DOWN_BUTTON: Operator(ACT_DIV, "/"); break;
    case LEFT_BUTTON: Operator(ACT_SUB, "-"); break;
    case RIGHT_BUTTON: Operator(ACT_ADD, "+"); break;
    case '*': Operator(ACT_POW, "^"); break;
    case '#': SwitchPage(); break;
  }
}

// Non-zero closes the calculator.
static int OnLongPress(int key) {
  long_press = 2;
  if (key >= '0' && key <= '9') {
    int index = op_count + key - '0';
    result(index + FIRST_FUNCTION);
    act = ACT_NONE;
    printzn(zn, op[index]);
  } else if (key == LEFT_SOFT) {
    cc = NUMBER{};
  } else if (key == RIGHT_SOFT) {
    return 1;
  }
  return 0;
}

int onkey(int key, int msg) {
  if (msg == LONG_PRESS) {
    if (OnLongPress(key)) return 1;
  } else if (msg == KEY_UP) {
    if (long_press)
      long_press = 0;
    else
      OnRelease(key);
  }
  ShowTyped();
  return 0;
}
