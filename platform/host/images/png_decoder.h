// The PNG decoder a program holds: the system's libpng 1.6 behind the firmware's libpng 1.2
// calls. The record the program sees starts with its setjmp buffer; libpng's allocations, reads,
// warnings and errors go through the functions the program gave, so every block is the program's.
#pragma once

#include <firmware/opaque.h>
#include <firmware/records.h>
#include <png.h>

#include <cstddef>
#include <cstdint>

namespace sim {

struct PngDecoder {
  PNG_STRUCT program;  // what the program holds: the buffer its setjmp fills
  png_structp png;
  png_infop info;      // the header's record, for setting up the rows
  bool created;        // libpng has built itself; until then it handles its own errors
  bool rows_started;
  bool interlaced;
  // The program's functions. Without allocation functions the blocks come from the phone's heap.
  void* (*malloc_fn)(PNG_STRUCT* png, uint32_t size);
  void (*free_fn)(PNG_STRUCT* png, void* p);
  void (*error_fn)(PNG_STRUCT* png, const char* msg);
  void (*warn_fn)(PNG_STRUCT* png, const char* msg);
  void* io_ptr;
  void (*read_fn)(PNG_STRUCT* png, unsigned char* data, size_t len);
  // An interlaced picture is read whole at the first row asked for, then handed out row by row.
  png_bytep image;
  size_t rowbytes;
  uint32_t next_row;
};

// nullptr for a version text of another series than 1.2 or when memory runs out.
PngDecoder* png_decoder_create(const char* version, void (*error_fn)(PNG_STRUCT*, const char*),
                               void (*warn_fn)(PNG_STRUCT*, const char*),
                               void* (*malloc_fn)(PNG_STRUCT*, uint32_t), void (*free_fn)(PNG_STRUCT*, void*));
// Faults the program for a pointer that is no live decoder.
PngDecoder& png_decoder_of(PNG_STRUCT* program);
void png_decoder_destroy(PngDecoder& d, PNG_INFO** info, PNG_INFO** end_info);

// The transformations are fixed from here on.
void png_decoder_start_rows(PngDecoder& d, png_infop info);
// The next row of the picture, top to bottom, whether the file is interlaced or not.
void png_decoder_read_row(PngDecoder& d, png_bytep row, png_bytep display_row);

}  // namespace sim
