// Inside the core: kernel tag arrays made into arrays of wrapper pointers.
#pragma once
#include "kernel/gcKeeper.h"

// Turns a kernel array of n tags into a kernel-allocated array of n wrapper pointers (which
// are wider than tags) and frees the tag array. Null for n <= 0 or when allocation fails.
// Exported for the tests.
ZEPGCU_API void** gc_WidenTagArray(int n, int* tags);
