// The balance monitor's pieces the tests also reach.
#pragma once

#include <firmware.h>

#define IMSI_KEY_LENGTH 18

// The SIM's key in file names: each IMSI byte low nibble first, a nibble n as '0' + n.
void imsi2str(const unsigned char* imsi, char* key);
// The country and network codes as hexadecimal digits; 0 without a SIM.
int GetCC_NCfromIMSI(const unsigned char* imsi, int* cc, int* nc);
// Reads the amounts of an 8-bit text with `count` patterns, each from where the previous match
// ended, into the current values (hundredths); a rise above current + max / 100 is a top-up and
// sets the reference value and *changed. The number of patterns matched.
int ReadAmounts(const char* text, const char* const* patterns, int count, int* current, int* max, int* changed);
void BalanceStart(void);
