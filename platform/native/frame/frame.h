// Stands in for the frame when Unrollo's sources are built natively, for the fuzzer and for the
// benchmark: the few services they call, declared in a namespace of their own so that they do not
// meet the C library's functions of the same names. fuzz/rar_fuzz.cpp defines them over memory,
// bench/native/unrollo_native.cpp over the host's files.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "firmware/constants.h"

namespace fw {

int fopen(const char* path, unsigned int flags, unsigned int mode, unsigned int* err);
int fread(int fd, void* buf, int len, unsigned int* err);
int fwrite(int fd, const void* buf, int len, unsigned int* err);
int fclose(int fd, unsigned int* err);
int lseek(int fd, unsigned int offset, unsigned int origin, unsigned int* err, unsigned int* err2);
int mkdir(const char* path, unsigned int* err);
int unlink(const char* path, unsigned int* err);
int GetFreeFlexSpace(int disk, unsigned int* err);
void* malloc(size_t size);
void mfree(void* p);
void* memcpy(void* dst, const void* src, size_t n);
void* memset(void* p, int c, size_t n);
char* strcpy(char* dst, const char* src);
size_t strlen(const char* s);
int sprintf(char* buf, const char* fmt, ...);
int ShowMSG(int flag, const char* text);
void SUBPROC(void* proc, ...);

}  // namespace fw

using namespace fw;

void ElfKiller(void);
