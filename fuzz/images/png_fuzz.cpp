// Fuzz target of the PNG reader.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run_reader(_ReadPNG, data, size);
  return 0;
}
