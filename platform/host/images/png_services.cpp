// The firmware's PNG decoding services (libpng 1.2 calls) over the decoder of png_decoder.h.
// Info records are libpng's own, handed to the program as they are.
#include "images/png_decoder.h"
#include "svc.h"

using sim::png_decoder_of;

namespace {

// Every service that takes the program's handle passes through png_decoder_of, so a pointer that
// is no live decoder faults the program before libpng sees it.
png_structp lib(PNG_STRUCT* png) { return png_decoder_of(png).png; }
// Info records are handed out as libpng made them, so the program's pointer converts back
// unchanged.
png_infop lib(PNG_INFO* info) { return reinterpret_cast<png_infop>(info); }

}  // namespace

extern "C" {

// The two unnamed pointer arguments are ignored. The program receives the record inside the
// decoder, which png_decoder_of maps back in later calls; a failed creation gives the program a
// null handle.
PNG_STRUCT* svc_png_create_read_struct_2(const char* user_png_ver, void*, void (*error_fn)(PNG_STRUCT*, const char*),
                                         void (*warn_fn)(PNG_STRUCT*, const char*), void*,
                                         void* (*malloc_fn)(PNG_STRUCT*, uint32_t),
                                         void (*free_fn)(PNG_STRUCT*, void*)) {
  sim::PngDecoder* d = sim::png_decoder_create(user_png_ver, error_fn, warn_fn, malloc_fn, free_fn);
  return d ? &d->program : nullptr;
}

PNG_INFO* svc_png_create_info_struct(PNG_STRUCT* png) {
  return reinterpret_cast<PNG_INFO*>(png_create_info_struct(lib(png)));
}

// A null pointer or a null handle does nothing, and clearing the program's handle afterwards makes
// a repeated call on the same variable a no-op.
void svc_png_destroy_read_struct(PNG_STRUCT** png, PNG_INFO** info, PNG_INFO** end_info) {
  if (!png || !*png) return;
  sim::png_decoder_destroy(png_decoder_of(*png), info, end_info);
  *png = nullptr;
}

// The read function and its pointer stay in the decoder, where svc_png_get_io_ptr finds the
// pointer again.
void svc_png_set_read_fn(PNG_STRUCT* png, void* io_ptr, void (*read_fn)(PNG_STRUCT*, unsigned char*, size_t)) {
  sim::PngDecoder& d = png_decoder_of(png);
  d.io_ptr = io_ptr;
  d.read_fn = read_fn;
}

void* svc_png_get_io_ptr(PNG_STRUCT* png) { return png_decoder_of(png).io_ptr; }

void svc_png_set_sig_bytes(PNG_STRUCT* png, int num_bytes) { png_set_sig_bytes(lib(png), num_bytes); }

void svc_png_read_info(PNG_STRUCT* png, PNG_INFO* info) {
  sim::PngDecoder& d = png_decoder_of(png);
  png_read_info(d.png, lib(info));
  d.info = lib(info);
}

uint32_t svc_png_get_IHDR(PNG_STRUCT* png, PNG_INFO* info, uint32_t* width, uint32_t* height, int* bit_depth,
                          int* color_type, int* interlace_method, int* compression_method, int* filter_method) {
  return png_get_IHDR(lib(png), lib(info), width, height, bit_depth, color_type, interlace_method,
                      compression_method, filter_method);
}

uint32_t svc_png_get_valid(PNG_STRUCT* png, PNG_INFO* info, uint32_t flag) {
  return png_get_valid(lib(png), lib(info), flag);
}

uint32_t svc_png_get_rowbytes(PNG_STRUCT* png, PNG_INFO* info) {
  // libpng's size_t row length is narrowed to the 32 bits the program's call returns.
  return uint32_t(png_get_rowbytes(lib(png), lib(info)));
}

// These transformations must be set before svc_png_read_update_info, which fixes them.
void svc_png_set_strip_16(PNG_STRUCT* png) { png_set_strip_16(lib(png)); }
void svc_png_set_packing(PNG_STRUCT* png) { png_set_packing(lib(png)); }
void svc_png_set_palette_to_rgb(PNG_STRUCT* png) { png_set_palette_to_rgb(lib(png)); }
void svc_png_set_gray_to_rgb(PNG_STRUCT* png) { png_set_gray_to_rgb(lib(png)); }
void svc_png_set_tRNS_to_alpha(PNG_STRUCT* png) { png_set_tRNS_to_alpha(lib(png)); }
void svc_png_set_filler(PNG_STRUCT* png, uint32_t filler, int flags) { png_set_filler(lib(png), filler, flags); }

void svc_png_read_update_info(PNG_STRUCT* png, PNG_INFO* info) {
  sim::png_decoder_start_rows(png_decoder_of(png), lib(info));
}

// Rows go through the decoder so that an interlaced file still comes out as whole rows, top to
// bottom, one per call.
void svc_png_read_row(PNG_STRUCT* png, unsigned char* row, unsigned char* display_row) {
  sim::png_decoder_read_row(png_decoder_of(png), row, display_row);
}

void svc_png_read_end(PNG_STRUCT* png, PNG_INFO* info) { png_read_end(lib(png), lib(info)); }

}  // extern "C"
