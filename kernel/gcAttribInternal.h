// Inside the core: the pointer definitions made at session start, found again by name
// (exported for the tests).
#pragma once
#include "kernel/gcAttrib.h"
#include "mfc/CMapStringToPtr.h"

// Wide name -> gcAttribDef_w* of every pointer-attribute definition.
extern ZEPGCU_API CMapStringToPtr gc_attribDefMap;
