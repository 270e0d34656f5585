// The C library's error word, which the tool chain's math library sets on domain and range
// errors. Programs read the results (NaN, infinity), never the word; an image that uses no math
// function does not take this in.
extern "C" int* __errno(void) {
  static int error_number;
  return &error_number;
}
