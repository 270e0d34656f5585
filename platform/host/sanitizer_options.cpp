// The sanitized configuration's defaults. Leak checking at exit is left off: a fault leaves the
// call into a program by a long jump past the phone's own temporaries, and what programs leave
// behind is found by the phone's heap accounting (LEAK lines); under qemu the check hangs besides.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
