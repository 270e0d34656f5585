// The C library's double-precision math functions. They are not firmware services: each image
// that uses them carries a math library (the tool chain's on the phone, the host's on the PC).
#pragma once

extern "C" {
double sin(double x);
double cos(double x);
double tan(double x);
double asin(double x);
double acos(double x);
double atan(double x);
double sinh(double x);
double cosh(double x);
double tanh(double x);
double exp(double x);
double log(double x);
double log10(double x);
double pow(double x, double y);
double sqrt(double x);
double fabs(double x);
double trunc(double x);
double round(double x);
}
