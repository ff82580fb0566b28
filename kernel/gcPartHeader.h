// The text header at the head of every part file the kernel writes: keyword lines up to
// "**END_OF_HEADER", written on open for writing and skipped on open for reading.
#pragma once
#include "kernel/gcExport.h"

class gcFrustrumStream_c;

// Builds the three fixed lines (two character-set lines and the end line).
void gc_BuildHeaderLines();
// Writes the header to a stream just opened for writing; ifail 0 or that of the first
// failing write (the header stops there).
void gc_WritePartHeader(gcFrustrumStream_c* stream, const char* partTwo, int partTwoLength,
                        int* ifail);
// Positions a stream just opened for reading after its header, or at its start when the
// file has none; ifail 0 or that of the failing read (4 when the header has no end).
void gc_SkipPartHeader(gcFrustrumStream_c* stream, int* ifail);
