/*
 * Holds the one settings object of the process, passes body checking on to the kernel and switches
 * entity matching for a scope.
 */
#include "kernel/gcEnvironment.h"
#include "kernel/gcSessionInternal.h"
#include "kernel/gcKernelLock.h"

namespace {
gcEnvironment_c gc_environment;
}

gcEnvironment_c* gcEnvironment_c::get() { return &gc_environment; }

void gcEnvironment_c::setBodyCheckingOn(int on) {
    bodyCheckingOn = on;
    gc_SetKernelCheck(on != 0 ? 1 : 0);
}

CString gcEnvironment_c::getCombinedVersion() const {
    CString part;
    part.Format("-%d, ", dateCode);
    return appName + part + gc_GetEngineVersion();
}

gcDoMatchRegion_c::gcDoMatchRegion_c(int on) : saved(gcEnvironment_c::get()->getMatchBodies()) {
    if (on != 0) gcEnvironment_c::get()->setMatchBodies(1);
}

// Writes back the saved value, not 0, so an inner region leaves an outer one's matching on.
gcDoMatchRegion_c::~gcDoMatchRegion_c() { gcEnvironment_c::get()->setMatchBodies(saved); }
