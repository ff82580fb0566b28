// Crosshatch state: the host's hatch table, the entry and line family being drawn, the
// scale of the pattern and the frame that turns pattern directions into model space.
#pragma once
#include "drawing/gcHatchTable.h"
#include "kernel/gcExport.h"

class gcXhatchTable_c;
class gcXhatchEntry_c;
class gcXhatchDef_c;
class gcXhatch_c;
class mgXform_c;

extern gcXhatchTable_c* gc_hatchTable;
extern ZEPGCU_API gcXhatchEntry_c* gc_currentHatchEntry;
extern gcXhatchDef_c* gc_currentHatchDef;
extern double gc_hatchScale;
ZEPGCU_API const mgXform_c& gc_getHatchXform();

// The table's entry of the hatch's name, else the table's first entry; null without a hatch
// or without a table.
ZEPGCU_API gcXhatchEntry_c* gc_findHatchEntry(const gcXhatch_c* hatch);
ZEPGCU_API void gc_setCurrentHatchEntry(gcXhatchEntry_c* entry);
ZEPGCU_API void gc_setHatchScale(double scale);
ZEPGCU_API void gc_setCurrentHatchDef(gcXhatchDef_c* def);
ZEPGCU_API void gc_setHatchXform(const mgXform_c& xform);
// The hatch frame: R * M^-1, M the rotation of the view alone (identity without a view), R
// the rotation by the hatch angle about z.
ZEPGCU_API void gc_setHatchFrame(const mgXform_c* view, double angle);
