// Inside the core: the session's state and the kernel's version record and checking switch.
#pragma once
#include "kernel/gcSession.h"

// 1 between gc_StartEngine and gc_StopEngine (visible for the tests and the demo host).
ZEPGCU_API int gc_IsEngineStarted();
// The six integers of the kernel's version record (version, release, build, year, month,
// day; zeros when the kernel gives none).
ZEPGCU_API void gc_AskKernelVersion(int fields[6]);
// Interface parameter 7 := value.
void gc_SetKernelCheck(int value);
