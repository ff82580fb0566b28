// The kernel's working memory, served from the process heap through the frustrum.
#pragma once
#include "kernel/gcExport.h"

// A block of nbytes for the kernel; on exhausted memory ifail 15 and the kernel's abort.
ZEPGCU_API void FMALLO(const int* nbytes, void** block, int* ifail);
// Releases a block from FMALLO; the byte count is not used.
ZEPGCU_API void FMFREE(const int* nbytes, void** block, int* ifail);
