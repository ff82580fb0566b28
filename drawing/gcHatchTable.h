// The host's hatch table, in which the crosshatch of a face finds its pattern by name.
#pragma once
#include "kernel/gcExport.h"

class gcXhatchTable_c;

// Hands over the table (not owned; null: no table, so faces draw no crosshatch).
ZEPGCU_API void gc_setXhtable(gcXhatchTable_c* table);
