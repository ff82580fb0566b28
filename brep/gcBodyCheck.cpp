// Kernel checks of a body and the process-wide IGES error record that checks and the sheet,
// curve and surface makers write and the host reads.
#include "brep/gcBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>

namespace {
constexpr int kMaxIgesCodes = 100;
constexpr int kCheckFaultLimit = 3;
constexpr int kCheckOptions[] = {edsps::CHECK_OPT_GEOMETRY, edsps::CHECK_OPT_EDGES, edsps::CHECK_OPT_EXTRA,
                                 edsps::CHECK_OPT_VERTICES, edsps::CHECK_OPT_FACES, edsps::CHECK_OPT_SHELLS,
                                 edsps::CHECK_OPT_SELF_INTERSECTION, edsps::CHECK_OPT_FACE_FACE,
                                 edsps::CHECK_OPT_LOOPS, edsps::CHECK_OPT_SIZE_BOX, edsps::CHECK_OPT_CORRUPT};
constexpr int kUncountedFaults[] = {edsps::CHECK_FAULT_SIZE_BOX, edsps::CHECK_FAULT_NON_G1};

// Unguarded module state, as the host reads it from one thread.
long g_igesCount = 0;
long g_igesCodes[kMaxIgesCodes] = {};

long clampIndex(long index) { return std::min<long>(std::max<long>(index, 0), kMaxIgesCodes - 1); }
} // namespace

long gcBody_w::getIgesErrorCount() { return g_igesCount; }
long gcBody_w::getIgesErrorCode(long index) { return g_igesCodes[clampIndex(index)]; }
void gcBody_w::setIgesErrorCount(long count) { g_igesCount = std::min<long>(count, kMaxIgesCodes); }
void gcBody_w::setIgesErrorCode(long index, long code) { g_igesCodes[clampIndex(index)] = code; }

int gcBody_w::check(gcIntList_c* faults, gcEntityList_c* faultEntities, int level) {
    const int nopts = (level >= 1 && level <= 11) ? level : 0;
    gcIntList_c tokens;
    gcEntityList_c entities, made;
    int t = tag(), maxFaults = kCheckFaultLimit, nfaults = 0, ifail = 0;
    gc_kernelCall([&] {
        CHCKEN(&t, &maxFaults, &nopts, kCheckOptions, tokens, entities, made, &nfaults, &ifail);
    });
    made.deleteAll();

    int counted = 0, exempt = 0;
    const int n = tokens.count();
    for (int i = 0; i < n; ++i) {
        const int token = tokens.getAt(i);
        if (std::find(std::begin(kUncountedFaults), std::end(kUncountedFaults), token) !=
            std::end(kUncountedFaults))
            continue;
        if (faultEntities) faultEntities->add(entities.getAt(i));
        if (faults) faults->add(token);
        if (counted < kMaxIgesCodes) setIgesErrorCode(counted, token);
        ++counted;
        if (level == 1 && token == edsps::CHECK_FAULT_SELF_INTERSECTING) ++exempt;
    }
    setIgesErrorCount(counted);
    return counted - exempt;
}

int gcBody_w::check() { return check(nullptr, nullptr, 0); }

int gcBody_w::checkSelfIntersect() {
    const int options[] = {edsps::CHECK_OPT_EDGES, edsps::CHECK_OPT_SELF_INTERSECTION, edsps::CHECK_OPT_VERTICES};
    gcIntList_c tokens;
    gcEntityList_c entities, made;
    int t = tag(), maxFaults = 1, nopts = 3, nfaults = 0, ifail = 0;
    gc_kernelCall([&] {
        CHCKEN(&t, &maxFaults, &nopts, options, tokens, entities, made, &nfaults, &ifail);
    });
    made.deleteAll();
    return nfaults;
}
