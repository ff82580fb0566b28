// Thickening and offsetting: the in-place workers and the makers that work on a copy.
#include "modelling/gcBodyOffset.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>

namespace {
// Thickens a sheet or offsets the faces of a body, in place or on a copy. The workers turn the
// mode into distances, call the kernel and return the pointer they were given, so a non-null
// result means success. The makers run a worker on a copy and destroy that copy on failure, which
// leaves the original as it was.
constexpr double kMinTolerance = 1e-6;
constexpr int kThickenPasses = 10;

// The status is written only here, so on success, or for a null body, it keeps the value it had.
gcBody_w* failed(utStatus_c* status) {
    if (status != nullptr) *status = utStatus_c(gcMsgOffsetFailed, utSeverityWarning);
    return nullptr;
}
}  // namespace

gcBody_w* gc_thickenSheet(gcBody_w* sheet, double* distances, int mode, int kernelOption, int identityFlag,
                          int /*notRead*/, utStatus_c* status) {
    if (sheet == nullptr) return nullptr;
    double front = 0.0, back = 0.0;
    // Modes 0 to 2 read distances, mode 2 two entries of it; other modes never touch it, so null
    // is accepted there.
    if (mode >= 0 && mode <= 2 && distances == nullptr) return failed(status);
    switch (mode) {
    case 0: front = distances[0]; break;
    case 1: back = distances[0]; break;
    case 2:
        front = distances[0];
        back = distances[1];
        break;
    default: break;
    }
    gcEntityList_c edges, walls, unused;
    int body = sheet->tag(), passes = kThickenPasses, result = 0, ifail = 0;
    double tolerance = kMinTolerance;
    gc_kernelCall([&] {
        THIKEN(&body, &front, &back, &kernelOption, &tolerance, &passes, edges, walls, unused, &result, &ifail);
    });
    // A call without a fault can still report a result other than OFFSET_OK, so both are tested.
    if (ifail != 0 || result != edsps::OFFSET_OK) return failed(status);
    if (identityFlag != 0) {
        // The edge at index i belongs to the side face at index i. The smaller count keeps the
        // loop inside both lists.
        int n = std::min(edges.count(), walls.count());
        for (int i = 0; i < n; ++i) {
            gcTopEnt_w* e = edges.getAt(i);
            gcTopEnt_w* wall = walls.getAt(i);
            if (e == nullptr || wall == nullptr || e->identity() != gcTopEnt_w::edgeType()) continue;
            static_cast<gcEdge_w*>(e)->propagateEdgeIds(static_cast<gcFace_w*>(wall), 1, nullptr, 1);
        }
    }
    return sheet;
}

// Example: -2 gives 0.02, while 0.00005 gives 5e-7 and is raised to 1e-6.
double gc_offsetTolerance(double distance) { return std::max(std::fabs(distance) * 0.01, kMinTolerance); }

gcBody_w* gc_offsetBody(gcBody_w* body, double distance, int mode, int /*notRead*/, utStatus_c* status) {
    if (body == nullptr) return nullptr;
    // In mode 1 a distance of 3 becomes -3; the tolerance stays 0.03, as it comes from the
    // absolute value.
    double d = mode == 1 ? -distance : distance;
    double tolerance = gc_offsetTolerance(d);
    int tag = body->tag(), zero = 0, extra = 0, result = 0, ifail = 0;
    gc_kernelCall([&] {
        OFFABY(&tag, &d, &zero, &zero, &zero, &zero, &tolerance, &zero, &extra, &result, &ifail);
    });
    if (ifail != 0 || result != edsps::OFFSET_OK) return failed(status);
    return body;
}

gcBody_w* gcBody_w::makeThicken(gcBody_w* sheet, double* distances, int mode, int kernelOption, int identityFlag,
                                int notRead, utStatus_c* status) {
    if (sheet == nullptr) return nullptr;
    gcBody_w* copy = sheet->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    // A failed copy gives null without setting the status.
    if (copy == nullptr) return nullptr;
    gcBody_w* made = gc_thickenSheet(copy, distances, mode, kernelOption, identityFlag, notRead, status);
    if (made == nullptr) copy->destroy();  // the caller never sees the failed copy
    return made;
}

gcBody_w* gcBody_w::makeOffset(gcBody_w* body, double distance, int mode, int notRead, utStatus_c* status) {
    if (body == nullptr) return nullptr;
    gcBody_w* copy = body->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    if (copy == nullptr) return nullptr;
    gcBody_w* made = gc_offsetBody(copy, distance, mode, notRead, status);
    if (made == nullptr) copy->destroy();  // the caller never sees the failed copy
    return made;
}
