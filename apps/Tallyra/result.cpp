// Applying an operation to the result and the typed number.
#include "tallyra.h"

static NUMBER resprew;
static int cngf;  // the typed number stays after this operation

static const double pi = 3.141592653589793;
static const double TINY = 1e-15;
// The factorial in double precision: 170! is the last finite one (exact up to 22!).
#define FACT_MAX 170

static double Degrees(double radians) { return radians * 180 / pi; }
static double Radians(double degrees) { return degrees * pi / 180; }
static double Flush(double r) { return fabs(r) < TINY ? 0 : r; }

// Beyond 170! the product overflows: shown as the overflow of any other result.
double fact(double x) {
  if (x != x) return x;
  if (x < 2) return 1;
  if (x >= FACT_MAX + 1) return __builtin_huge_val();
  int n = int(x);
  double product = 1;
  for (int i = 2; i <= n; ++i) product *= i;
  return product;
}

static void Exchange(void) {
  NUMBER typed = cc;
  cc = res;
  res = typed;
  ShowTyped();
  cngf = 1;
}

static void TakePi(void) {
  cc.value = pi;
  ShowTyped();
  cngf = 1;
}

// Function n of the pages (FIRST_FUNCTION..25) on the typed value x; r is the result's value.
static void Function(int n, double x, double& r) {
  switch (n - FIRST_FUNCTION) {
    case 0: r = 1 / x; break;
    case 1: r = Flush(sin(Radians(x))); break;
    case 2: r = Flush(cos(Radians(x))); break;
    case 3:
      // The tangent of +-90 degrees has no value: the result stays.
      if (x != 90 && x != -90) r = tan(Radians(x));
      r = Flush(r);
      break;
    case 4: r = x * x; break;
    case 5: r = log(x); break;
    case 6: r = log10(x); break;
    case 7: r = sqrt(x); break;
    case 8: r = exp(x); break;
    case 9: r = pow(10, x); break;
    case 10: Exchange(); break;
    case 11: r = Degrees(asin(x)); break;
    case 12: r = Degrees(acos(x)); break;
    case 13: r = Degrees(atan(x)); break;
    case 14: r = sinh(x); break;
    case 15: r = cosh(x); break;
    case 16: r = tanh(x); break;
    case 17: r = pow(x, 3.0); break;
    case 18: TakePi(); break;
    case 19: r = fact(x); break;
  }
}

void result(int n) {
  printzn(zn, zn);
  resprew = res;
  double x = cc.value;
  switch (n) {
    case ACT_NONE: res = cc; break;
    case ACT_ADD: res.value = x + res.value; break;
    case ACT_SUB: res.value = res.value - x; break;
    case ACT_MUL: res.value = x * res.value; break;
    case ACT_DIV: res.value = res.value / x; break;
    case ACT_POW: res.value = pow(res.value, x); break;
    default: Function(n, x, res.value); break;
  }
  res.point = res.value != trunc(res.value);
  // An operation with nothing (or 0) typed leaves the result as it was; so no division by 0.
  if (x == 0) res = resprew;
  ShowResult();
  if (!cngf) cc = NUMBER{};
  cngf = 0;
}
