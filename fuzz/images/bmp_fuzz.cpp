// Fuzz target of the BMP reader.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run_reader(_ReadBMP, data, size);
  return 0;
}
