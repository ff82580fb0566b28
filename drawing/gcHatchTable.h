// The host's hatch table, in which the crosshatch of a face finds its pattern.
#pragma once
#include "kernel/gcExport.h"

class gcXhatchTable_c;

// Hands over the table (not owned): a face's hatch takes the entry of its name, else the
// table's first entry; without a table no face is crosshatched.
ZEPGCU_API void gc_setXhtable(gcXhatchTable_c* table);
