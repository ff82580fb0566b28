// Key and name counters of body save and restore.
#pragma once
#include "kernel/gcExport.h"
#include <string>

// prefix + counter + suffix; a counter above 999999 starts again from 0 first, and is raised
// by one after. Used for the archive keys "qk<n>.x_b" and "kq<n>.x_b".
ZEPGCU_API std::string gc_nextArchiveKey(const char* prefix, int& counter, const char* suffix);
