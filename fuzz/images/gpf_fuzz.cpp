// Fuzz target of the GPF reader.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run_reader(_ReadGPF, data, size);
  return 0;
}
