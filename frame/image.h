// Pictures: image records and handles, the BMP, PNG and GPF readers, drawing, screenshots, and
// the converter's PNG reading and GPF writing.
#pragma once

#include <firmware.h>

// An image handle below this is the number of a picture built into the firmware; any other
// non-zero handle is the address of an image record.
#define IMAGE_BUILTIN_LIMIT 0x10000

// 0 turns the PNG reader off (the start menu's setting); 1 by default.
extern int ImagePNGEnabled;

// The whole file and a zero byte after it, its length in *len; nothing when it cannot be read
// whole.
char* ReadFile(const char* path, int* len);
// 1 when the four bytes start a PNG file.
int IsPNGSignature(const char* bytes);

// A BMP, PNG or GPF file by its first bytes; 0 for anything else or a damaged file.
int ImageLoadFromFile(const char* path);
// Decoders of a whole file in a buffer from malloc, which they release; an image record or 0.
IMGHDR* _ReadBMP(char* buf, int len);
IMGHDR* _ReadPNG(char* buf, int len);
IMGHDR* _ReadGPF(char* buf, int len);

// A record with room for `bytes` bytes of pixels behind it in the same block; 0 when out of
// memory or when a side is not 0..255.
IMGHDR* ImageCreateHdr(uint8_t** pixels, int w, int h, int bytes, int format);
// The screen as a format 8 image; 0 for a screen wider or taller than 255 pixels.
IMGHDR* MakeFullScreenShot(void);
void ImageDraw(int img, int x, int y);
// An image record as a drawing object of its size at x, y, in these colours.
void DrwImg(IMGHDR* img, int x, int y, const char* pen, const char* brush);
int ImageHeight(int img);
void ImageFree(int img);

// A PNG file as format 8 pixels (transparent ones 0xE000), from malloc; 0 when it cannot be read
// or is wider or taller than 255 pixels.
uint16_t* ReadPNG(const char* path, int* w, int* h);
// 1 when the whole GPF file was written, 0 when not (and no file is left).
int SaveGPF(const char* path, const uint16_t* pixels, int w, int h);
