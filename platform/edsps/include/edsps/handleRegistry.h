// Process-wide registry of host pointers stored in 32-bit integer attribute fields: each
// distinct address gets a non-zero handle that is never reused, so no pointer is truncated.
// Thread-safe. Integer attribute fields hold handles, never pointers.
#pragma once
#include "edsps/edspsExport.h"

extern "C" {

// The handle of p (registered on first use; the same for the same address); 0 for null.
EDSPS_API int edsps_handle_of(const void* p);
// The pointer of a handle; null for 0 and for a handle never given out.
EDSPS_API void* edsps_pointer_of(int handle);

} // extern "C"
