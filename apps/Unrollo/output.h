// The current entry's output: every byte an entry yields goes through WriteOutput, which keeps the
// CRC-32 of what was written and notes a write that came short (the disk is full).
#pragma once

#include "frame/frame.h"

#define NO_OUTPUT (-1)  // an entry decoded only for the solid entries after it

extern int outhandle;     // the entry's file, or NO_OUTPUT
extern uint32_t OutCrc;   // CRC-32 of what was written so far
extern bool OutputFull;   // a write came short

// Starts an entry's output into `handle` (or nowhere, NO_OUTPUT).
void OutputBegin(int handle);
void WriteOutput(const uint8_t* data, int size);
