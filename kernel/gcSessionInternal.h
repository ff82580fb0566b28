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

// Kernel interface parameters (OUINTP, SEINTP). The value read is 0 when the kernel refuses, with
// its fault into *fault when given; the set gives the kernel's fault.
int gc_askInterfaceParameter(int param, int* fault = nullptr);
int gc_setInterfaceParameter(int param, int value);

// Sets an interface parameter for the scope and puts the old value back when the scope ends, if
// it was changed. fault() is the kernel's fault of the read or the set, 0 when both passed (the
// parameter is then left as it was).
class gcInterfaceParameterScope_c {
public:
    gcInterfaceParameterScope_c(int param, int value);
    ~gcInterfaceParameterScope_c();
    gcInterfaceParameterScope_c(const gcInterfaceParameterScope_c&) = delete;
    gcInterfaceParameterScope_c& operator=(const gcInterfaceParameterScope_c&) = delete;
    int fault() const { return fault_; }

private:
    int param_;
    int saved_ = 0;
    int fault_ = 0;
    bool changed_ = false;
};
