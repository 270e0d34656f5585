// The fixed codes of the RAR 1.5 method.
#pragma once

#include <stdint.h>

// A fixed prefix code: ascending left-aligned limits (the last is 0xFFFF) and, per total bit
// count, the value of the first code of that length.
struct FixedCode {
  uint8_t start_bits;
  uint16_t limits[12];
  uint8_t bases[13];
};

// The short-match codes: bit length and top-aligned pattern of each of 15 codes. One code of
// each set takes a bit length that the stream toggles instead (see the decoder).
#define SHORT_CODES 15

#define L16 0xFFFF
inline constexpr FixedCode LenCode1 = {
    2, {0x8000, 0xA000, 0xC000, 0xD000, 0xE000, 0xEA00, 0xEE00, 0xF000, 0xF200, 0xF200, L16},
    {0, 0, 0, 2, 3, 5, 7, 11, 16, 20, 24, 32, 32}};
inline constexpr FixedCode LenCode2 = {
    3, {0xA000, 0xC000, 0xD000, 0xE000, 0xEA00, 0xEE00, 0xF000, 0xF200, 0xF240, L16},
    {0, 0, 0, 0, 5, 7, 9, 13, 18, 22, 26, 34, 36}};
inline constexpr FixedCode PlaceCode0 = {
    4, {0x8000, 0xC000, 0xE000, 0xF200, 0xF200, 0xF200, 0xF200, 0xF200, L16},
    {0, 0, 0, 0, 0, 8, 16, 24, 33, 33, 33, 33, 33}};
inline constexpr FixedCode PlaceCode1 = {
    5, {0x2000, 0xC000, 0xE000, 0xF000, 0xF200, 0xF200, 0xF7E0, L16},
    {0, 0, 0, 0, 0, 0, 4, 44, 60, 76, 80, 80, 127}};
inline constexpr FixedCode PlaceCode2 = {
    5, {0x1000, 0x2400, 0x8000, 0xC000, 0xFA00, L16, L16, L16},
    {0, 0, 0, 0, 0, 0, 2, 7, 53, 117, 233, 0, 0}};
inline constexpr FixedCode PlaceCode3 = {
    6, {0x0800, 0x2400, 0xEE00, 0xFE80, L16, L16, L16},
    {0, 0, 0, 0, 0, 0, 0, 2, 16, 218, 251, 0, 0}};
inline constexpr FixedCode PlaceCode4 = {
    8, {0xFF00, L16, L16, L16, L16, L16},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0}};

inline constexpr uint8_t ShortBits1[SHORT_CODES] = {1, 3, 4, 4, 5, 6, 7, 8, 8, 4, 4, 5, 6, 6, 4};
inline constexpr uint8_t ShortCodes1[SHORT_CODES] = {0x00, 0xA0, 0xD0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE,
                                          0xFF, 0xC0, 0x80, 0x90, 0x98, 0x9C, 0xB0};
inline constexpr uint8_t ShortBits2[SHORT_CODES] = {2, 3, 3, 3, 4, 4, 5, 6, 6, 4, 4, 5, 6, 6, 4};
inline constexpr uint8_t ShortCodes2[SHORT_CODES] = {0x00, 0x40, 0x60, 0xA0, 0xD0, 0xE0, 0xF0, 0xF8,
                                          0xFC, 0xC0, 0x80, 0x90, 0x98, 0x9C, 0xB0};
#undef L16
