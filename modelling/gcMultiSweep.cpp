// The first step of an extrusion: every profile swept by one vector, the caps of solid sweeps
// given the host's temporary face identities, and the nesting of the profiles worked out.
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceIdInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcRevolve.h"
#include "modelling/gcSweep.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include <vector>

namespace {

utStatus_c sweepFailed() { return utStatus_c(gcMsgSweepFailed, utSeverityWarning); }

// Entry [a][b] of the row-by-row n x n matrix.
int& at(int* m, int n, int a, int b) { return m[a * n + b]; }
}  // namespace

// Sweeps in two passes: the first makes body i from profile i and notes a point and a start face
// for it, the second compares those points and faces pairwise for the nesting. The second pass
// needs data of all profiles, so it cannot be folded into the sweep loop.
utStatus_c gcBody_w::makeMultiSweep(gcEntityList_c* profiles, mgUnitVector_c* direction, double distance,
                                    int* nesting, gcEntityList_c* results, suObArray& surfaceIds,
                                    int identityOrder, gcEndSpec_c*, gcBodyType kind) {
    int n = profiles != nullptr ? profiles->count() : 0;
    if (n == 0 || direction == nullptr || (kind != gcSolidBody && kind != gcSheetBody)) return sweepFailed();
    // Every solid profile needs its pair of identities: refuse before anything is swept.
    if (kind == gcSolidBody && surfaceIds.GetSize() < n) return sweepFailed();
    // The sign of distance goes straight into the vector, so a negative distance sweeps against
    // direction.
    mgVector_c vector = mgVector_c(*direction) * distance;

    // Entry i of both arrays belongs to profile i. startFaces stays null for sheet sweeps, which
    // is why the nesting below is limited to solids.
    std::vector<gcFace_w*> startFaces(static_cast<size_t>(n), nullptr);
    std::vector<mgPoint_c> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto* profile = static_cast<gcBody_w*>(profiles->getAt(i));
        gcEntityList_c lateral, ends;
        gcBody_w* swept = kind == gcSolidBody ? gc_GenericSweep(profile, &vector, &lateral, &ends, this)
                                              : gc_SweepOpenWire(profile, &vector, nullptr, 0);
        if (swept == nullptr) return sweepFailed();
        if (results != nullptr) results->add(swept);
        points[i] = profile->getAPoint();
        if (kind == gcSolidBody) {
            gcFace_w* start = nullptr;
            // The start face is found by geometry, not by its place in ends: it is the first face
            // accepted for the profile's own point and the sweep direction.
            for (gcFace_w* f = swept->getFirstFace(); f != nullptr && start == nullptr; f = f->getNextInBody())
                if (f->checkPointOnPlanarFace(&points[i], direction)) start = f;
            if (start == nullptr) return sweepFailed();
            startFaces[i] = start;
            // An entry is read as an array of two identities, one per cap; a null entry leaves the
            // caps without one.
            auto* pair = reinterpret_cast<gcSurfaceId_c*>(surfaceIds.GetAt(i));
            for (int j = 0; j < 2 && pair != nullptr; ++j) {
                auto* face = static_cast<gcFace_w*>(ends.getAt(j));
                if (face == nullptr) continue;
                // With identityOrder set, ends entry 0 takes pair[0]; with 0 the pair is crossed
                // and entry 0 takes pair[1].
                int which = identityOrder ? j : 1 - j;
                gc_AssignTempId(face, gc_GetSurfaceIdRep(&pair[which]), 0);
            }
        }
        int t = swept->tag(), ifail = 0;
        gc_kernelCall([&] { MERGEN(&t, &ifail); });  // nothing to merge is no failure
    }

    if (identityOrder == 0 && kind == gcSolidBody && nesting != nullptr) {
        for (int k = 0; k < n * n; ++k) nesting[k] = 0;
        for (int i = 1; i < n; ++i) {
            for (int j = 0; j < i; ++j) {
                if (at(nesting, n, i, j) != 0) continue;
                if (startFaces[j]->isPointOn(points[i]) == 1) {
                    // The matrix is kept antisymmetric: -1 at [i][j] means profile i lies inside
                    // profile j, and [j][i] then holds 1. Zero means neither contains the other.
                    at(nesting, n, i, j) = -1, at(nesting, n, j, i) = 1;
                    // Containment is passed on without a further point test. With i = 2, j = 0, k
                    // = 1: if 2 is inside 0 and 0 is inside 1, then 2 is inside 1, and the zero
                    // test above skips that pair later.
                    for (int k = j + 1; k < i; ++k)
                        if (at(nesting, n, j, k) == -1) at(nesting, n, i, k) = -1, at(nesting, n, k, i) = 1;
                } else if (startFaces[i]->isPointOn(points[j]) == 1) {
                    at(nesting, n, i, j) = 1, at(nesting, n, j, i) = -1;
                    for (int k = j + 1; k < i; ++k)
                        if (at(nesting, n, j, k) == 1) at(nesting, n, i, k) = 1, at(nesting, n, k, i) = -1;
                }
            }
        }
    }
    return utStatus_c();
}
