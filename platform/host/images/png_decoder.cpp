#include "images/png_decoder.h"

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

#include "arm/arm_cpu.h"
#include "arm/arm_runtime.h"
#include "phone.h"
#include "svc.h"

namespace sim {

static_assert(sizeof(std::jmp_buf) <= sizeof(PNG_STRUCT::jmpbuf), "the program's setjmp buffer holds the host's");
static_assert(offsetof(PngDecoder, program) == 0, "the program's pointer is the decoder's");

namespace {

// The phone reads no chunk longer than this (image data aside). libpng only warns of a longer one
// and would then read on through it: from a cut-off file, whose read function hands out zeros
// past its end, that can be gigabytes of nothing. The decode ends there instead.
const png_alloc_size_t kChunkMax = 256 * 1024;
const char kChunkTooLong[] = "chunk data is too large";

std::unordered_set<const PngDecoder*>& live() {
  static std::unordered_set<const PngDecoder*> decoders;
  return decoders;
}

// libpng puts the chunk's name in front of a chunk's warning.
bool ends_with(const char* text, const char* tail) {
  size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && std::strcmp(text + n - m, tail) == 0;
}

bool version_accepted(const char* v) { return v && std::strncmp(v, "1.2", 3) == 0 && (v[3] == '.' || v[3] == 0); }

// libpng hands back the decoder as its memory, error and read pointers.
PngDecoder& decoder(png_voidp ptr) { return *static_cast<PngDecoder*>(ptr); }

void* allocate(PngDecoder& d, png_alloc_size_t size) {
  if (size > UINT32_MAX) return nullptr;
  return d.malloc_fn ? Phone::current().call(d.malloc_fn, &d.program, uint32_t(size)) : svc_malloc(size);
}

void release(PngDecoder& d, void* p) {
  if (d.free_fn)
    Phone::current().call(d.free_fn, &d.program, p);
  else
    svc_mfree(p);
}

png_voidp on_malloc(png_structp png, png_alloc_size_t size) { return allocate(decoder(png_get_mem_ptr(png)), size); }
void on_free(png_structp png, png_voidp p) { release(decoder(png_get_mem_ptr(png)), p); }

void on_read(png_structp png, png_bytep data, size_t len) {
  PngDecoder& d = decoder(png_get_io_ptr(png));
  if (!d.read_fn) Phone::current().fault("PNG decoder reading with no read function (png_set_read_fn)");
  Phone::current().call(d.read_fn, &d.program, data, len);
}

void on_warning(png_structp png, png_const_charp msg) {
  PngDecoder& d = decoder(png_get_error_ptr(png));
  if (!d.created) return;
  if (ends_with(msg, kChunkTooLong)) png_error(png, msg);
  if (d.warn_fn) Phone::current().call(d.warn_fn, &d.program, msg);
}

// Back to where the program's setjmp was called, as libpng 1.2 does after its error function.
[[noreturn]] void jump_to_program(PngDecoder& d, const char* msg) {
  static const int kUnset[6] = {};
  // setjmp saves the registers first; all of them zero means it never ran.
  if (std::memcmp(d.program.jmpbuf, kUnset, sizeof kUnset) == 0)
    Phone::current().fault(std::string("PNG decoder error with no setjmp: ") + msg);
  Phone& phone = Phone::current();
  const Image* caller = phone.caller_image();
  if (caller && caller->build == Build::arm) phone.arm().resume(*reinterpret_cast<const arm::JumpContext*>(d.program.jmpbuf), 1);
  std::longjmp(*reinterpret_cast<std::jmp_buf*>(d.program.jmpbuf), 1);
}

void on_error(png_structp png, png_const_charp msg) {
  PngDecoder& d = decoder(png_get_error_ptr(png));
  if (!d.created) return;
  if (d.error_fn) Phone::current().call(d.error_fn, &d.program, msg);
  jump_to_program(d, msg);
}

void read_whole(PngDecoder& d) {
  uint32_t height = png_get_image_height(d.png, d.info);
  d.rowbytes = png_get_rowbytes(d.png, d.info);
  if (height && d.rowbytes > SIZE_MAX / height) png_error(d.png, "Image too large");
  d.image = static_cast<png_bytep>(allocate(d, d.rowbytes * height));
  if (!d.image) png_error(d.png, "Out of memory");
  int passes = png_set_interlace_handling(d.png);
  for (int pass = 0; pass < passes; ++pass)
    for (uint32_t y = 0; y < height; ++y) png_read_row(d.png, d.image + y * d.rowbytes, nullptr);
}

}  // namespace

PngDecoder* png_decoder_create(const char* version, void (*error_fn)(PNG_STRUCT*, const char*),
                               void (*warn_fn)(PNG_STRUCT*, const char*),
                               void* (*malloc_fn)(PNG_STRUCT*, uint32_t), void (*free_fn)(PNG_STRUCT*, void*)) {
  if (!version_accepted(version)) return nullptr;
  // The record is the first block; there is no decoder yet to hand to the allocation function.
  void* block = malloc_fn ? Phone::current().call(malloc_fn, static_cast<PNG_STRUCT*>(nullptr), uint32_t(sizeof(PngDecoder)))
                          : svc_malloc(sizeof(PngDecoder));
  if (!block) return nullptr;
  auto* d = new (block) PngDecoder{};
  d->malloc_fn = malloc_fn;
  d->free_fn = free_fn;
  d->error_fn = error_fn;
  d->warn_fn = warn_fn;
  d->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, d, on_error, on_warning, d, on_malloc, on_free);
  if (!d->png) {
    release(*d, d);
    return nullptr;
  }
  png_set_read_fn(d->png, d, on_read);
  png_set_chunk_malloc_max(d->png, kChunkMax);
  d->created = true;
  live().insert(d);
  return d;
}

PngDecoder& png_decoder_of(PNG_STRUCT* program) {
  auto* d = reinterpret_cast<PngDecoder*>(program);
  if (!live().count(d)) Phone::current().fault("PNG service called with no PNG decoder");
  return *d;
}

void png_decoder_destroy(PngDecoder& d, PNG_INFO** info, PNG_INFO** end_info) {
  png_infop i = info ? reinterpret_cast<png_infop>(*info) : nullptr;
  png_infop e = end_info ? reinterpret_cast<png_infop>(*end_info) : nullptr;
  png_destroy_read_struct(&d.png, info ? &i : nullptr, end_info ? &e : nullptr);
  if (info) *info = nullptr;
  if (end_info) *end_info = nullptr;
  if (d.image) release(d, d.image);
  live().erase(&d);
  release(d, &d);
}

void png_decoder_start_rows(PngDecoder& d, png_infop info) {
  d.info = info;
  d.interlaced = png_get_interlace_type(d.png, info) != PNG_INTERLACE_NONE;
  // The programs read each row once, so the passes of an interlaced file are put together here.
  if (d.interlaced) png_set_interlace_handling(d.png);
  png_read_update_info(d.png, info);
  d.rows_started = true;
}

void png_decoder_read_row(PngDecoder& d, png_bytep row, png_bytep display_row) {
  if (!d.rows_started) {
    if (!d.info) png_error(d.png, "png_read_row before png_read_info");
    png_decoder_start_rows(d, d.info);
  }
  if (!d.interlaced) {
    png_read_row(d.png, row, display_row);
    return;
  }
  if (!d.image) read_whole(d);
  if (d.next_row >= png_get_image_height(d.png, d.info)) png_error(d.png, "Too many rows read");
  png_bytep from = d.image + d.next_row++ * d.rowbytes;
  if (row) std::memcpy(row, from, d.rowbytes);
  if (display_row) std::memcpy(display_row, from, d.rowbytes);
}

}  // namespace sim
