// The firmware's division helpers, byte order and random seed. The divisions work as the ARM
// software division does: INT_MIN / -1 wraps instead of trapping as the host's would. A zero
// divisor is reported as a fault of the program.
#include <cstdint>
#include <string>

#include "phone.h"
#include "svc.h"

using sim::Phone;

extern "C" {

int svc_sdiv(int divisor, int dividend) {
  if (divisor == 0) Phone::current().fault("sdiv by zero");
  if (divisor == -1) return int(0u - unsigned(dividend));
  return dividend / divisor;
}

unsigned int svc_udiv(unsigned int divisor, unsigned int dividend) {
  if (divisor == 0) Phone::current().fault("udiv by zero");
  return dividend / divisor;
}

int svc_DivBy10(int dividend) { return dividend / 10; }

// Both phone families are little-endian.
uint16_t svc_htons(uint16_t v) { return __builtin_bswap16(v); }
uint32_t svc_htonl(uint32_t v) { return __builtin_bswap32(v); }

// No service reads the firmware's generator, so the seed is only recorded for the tests.
void svc_srand(unsigned int seed) { Phone::current().log().line("SRAND " + std::to_string(seed)); }

}  // extern "C"
