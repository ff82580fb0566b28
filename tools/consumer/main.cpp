// Uses the installed libraries the way a host does: the math types, then one kernel session.
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include <cstdio>

int main() {
    mgPoint_c a(1.0, 2.0, 3.0);
    mgPoint_c b(4.0, 6.0, 3.0);
    mgVector_c d = b - a;
    std::printf("distance %.3f\n", d.len());

    gc_StartEngine(0, 0, 0);
    const int started = gc_IsEngineStarted();
    std::printf("kernel %s, started %d\n", gc_GetEngineVersion().toUtf8().c_str(), started);
    gc_StopEngine();
    return d.len() == 5.0 && started == 1 ? 0 : 1;
}
