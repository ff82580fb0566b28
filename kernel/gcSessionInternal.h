// Inside the core: the session's state, the kernel's version record and checking switch, and the
// frustrum slots that higher layers fill.
#pragma once
#include "kernel/gcSession.h"
#include "edsps/frustrum.h"

// 1 between gc_StartEngine and gc_StopEngine (visible for the tests and the demo host).
ZEPGCU_API int gc_IsEngineStarted();
// The six integers of the kernel's version record (version, release, build, year, month,
// day; zeros when the kernel gives none).
ZEPGCU_API void gc_AskKernelVersion(int fields[6]);
// Interface parameter 7 := value.
void gc_SetKernelCheck(int value);

// The graphics-output callbacks belong to the drawing output, which registers a filler for the
// frustrum's graphics slots (gosgmt, goopsg, goclsg, gopixl, gooppx, goclpx) when the library
// loads; gc_StartEngine calls it before it registers the frustrum, so the session needs nothing
// above it. The last filler set wins; without one the slots stay empty and nothing is rendered.
using gcGraphicsFrustrumFiller = void (*)(PK_SESSION_frustrum_t& frustrum);
void gc_setGraphicsFrustrumFiller(gcGraphicsFrustrumFiller filler);
