// A program for the tests of the ARM path. Started, it stays loaded; the tests call the functions
// below in it, in either build: what crosses between the program and the phone (arguments by
// the calling convention, variadic services, a service calling back into the program, a longjmp
// of the phone's) must come out as on the host, and its faults must stop only the call.
#include "frame/frame.h"

#define PROBE_API extern "C" __attribute__((visibility("default")))

const APP_DESC app = {.name = "ArmProbe"};

int main(const char*, const char*) { return 0; }

PROBE_API void probe_unload(void) { SUBPROC(reinterpret_cast<void*>(ElfKiller)); }

// 64-bit values go in even register pairs or 8-byte-aligned stack slots.
PROBE_API long long probe_mix(int a, long long b, int c, double d, int e, long long f) {
  return a + b * 3 + c * 5 + static_cast<long long>(d * 7) + e * 11 + f * 13;
}

PROBE_API int probe_format(char* out, int size) {
  return snprintf(out, size, "%d|%lld|%.3f|%s|%c|%u|%x|%5.1e|%lld|%t", -7, -5000000000LL, 3.14159, "txt", 'Z',
                  4000000000u, 0xBEEF, 1234.5, 42LL, "\xC0\xC1");
}

PROBE_API int probe_wformat(WSHDR* ws, const WSHDR* inner) {
  return wsprintf(ws, "%d %w %lld %.2f", 12, inner, 1LL << 40, 0.5);
}

PROBE_API int probe_scan(const char* in, int* i, long long* ll, double* d, char* word) {
  return sscanf(in, "%d %lld %lf %15s", i, ll, d, word);
}

// The phone's PNG decoder reading through the program's function; its errors come back to the
// program's setjmp. 1 when an error came back with what the program keeps across the setjmp
// intact, 0 when the header read well (its width in *width), -1 when something was lost.
struct Source {
  const unsigned char* data;
  int size;
  int at;
  int reads;
};

static void read_bytes(PNG_STRUCT* png, unsigned char* out, size_t len) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  s->reads++;
  for (size_t i = 0; i < len; ++i) out[i] = s->at < s->size ? s->data[s->at++] : 0;
}

static void* png_alloc(PNG_STRUCT*, uint32_t size) { return malloc(size); }
static void png_release(PNG_STRUCT*, void* p) { mfree(p); }

PROBE_API int probe_png(const unsigned char* data, int size, int* width) {
  Source src{data, size, 0, 0};
  PNG_STRUCT* png = png_create_read_struct_2("1.2.5", nullptr, nullptr, nullptr, nullptr, png_alloc, png_release);
  PNG_INFO* info = png_create_info_struct(png);
  png_set_read_fn(png, &src, read_bytes);
  volatile int marker = 0x5EED;
  int result;
  if (setjmp(png->jmpbuf)) {
    *width = -1;
    result = marker == 0x5EED && src.reads > 0 ? 1 : -1;
  } else {
    png_read_info(png, info);
    uint32_t w, h;
    int depth, type;
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    *width = int(w);
    result = 0;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

PROBE_API unsigned probe_loop(unsigned n) {
  unsigned x = 0;
  for (unsigned i = 0; i < n; ++i) x = x * 33 + i;
  return x;
}

PROBE_API unsigned probe_call(unsigned (*fn)(unsigned)) { return fn(3); }

PROBE_API int probe_recurse(int n) {
  volatile char pad[1024];
  pad[0] = char(n);
  return n ? probe_recurse(n - 1) + pad[0] : 0;
}

// Faults of the program's own: 0 an undefined instruction, 1 a read at `where`, 2 a jump to it,
// 3 a write to it.
PROBE_API int probe_fault(int kind, char* where) {
  switch (kind) {
    case 0:
      __builtin_trap();
    case 1:
      return *reinterpret_cast<volatile int*>(where);
    case 2:
      reinterpret_cast<void (*)(void)>(where)();
      return 0;
    default:
      where[0] = 'x';
      return 0;
  }
}
