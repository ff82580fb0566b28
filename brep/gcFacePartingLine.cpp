// Parting lines: imprinting the isocline of a draft direction on faces, and the tolerance
// scaled to a face's size that the imprint falls back on.
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "kernel/gcEnt.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
}

// Scales the tolerance by the face's smallest usable box extent but does not go below the floor.
// For a tolerance of 1e-5 the floor is about 2.6e-7; an extent of 0.01 gives 1e-7, so the floor is
// returned, while an extent of 0.5 gives 5e-6.
double gcFace_w::getScaledTolerance(double tolerance) const {
    // Written as a negated comparison so that a NaN also takes the default, along with zero and
    // negative values.
    if (!(tolerance > 0.0)) tolerance = 3e-6;
    // The floor grows with the base tolerance, from 2e-7 at 3e-6 to 1e-6 at 1e-4.
    double floor = 2e-7 + (tolerance - 3e-6) / (1e-4 - 3e-6) * (1e-6 - 2e-7);
    floor = std::min(std::max(floor, 2e-7), 1e-6);
    if (this == nullptr) return tolerance;
    const int face = tag();
    double box[6] = {0, 0, 0, 0, 0, 0};
    int ifail = 0;
    gc_kernelCall([&] {
        ENBXEN(&face, box, &ifail);
        return ifail;
    });
    if (ifail != 0) return tolerance;
    double smallest = -1.0;
    for (int i = 0; i < 3; ++i) {
        const double extent = std::fabs(box[i + 3] - box[i]);
        // Extents up to 1e-8 are passed over, otherwise a flat face lying square to an axis would
        // scale the tolerance to nothing.
        if (extent > 1e-8 && (smallest < 0.0 || extent < smallest)) smallest = extent;
    }
    if (smallest < 0.0) return tolerance;
    return std::max(tolerance * smallest, floor);
}

// The status is written only on failure, so the caller must set it to a good value beforehand. The
// three output arrays are optional and are appended to, not cleared.
void gcFace_w::imprintPartingLine(int n, gcFace_w** const faces, mgUnitVector_c& direction, double angle,
                                  double tolerance, suPtrArray* newFaces, suPtrArray* faceFlags,
                                  suPtrArray* newEdges, utStatus_c* status) {
    auto failed = [&] {
        if (status) *status = utStatus_c(gcMsgPartingLineFailed, utSeverityWarning);
    };
    if (n <= 0 || faces == nullptr) return failed();
    double tol = tolerance;
    // Only the first face sets the default, for the whole set. Its base is 3e-6: a smallest extent
    // of 2 gives 6e-6, and one of 0.1 gives 3e-7, which is raised to 1e-6.
    if (!(tol > 0.0)) tol = std::max(faces[0]->getScaledTolerance(0.0), 1e-6);
    std::vector<int> tags;
    for (int i = 0; i < n; ++i) tags.push_back(gc_tagOf(faces[i]));
    const double dir[3] = {direction.x(), direction.y(), direction.z()};
    int nf = 0, ne = 0;
    int *madeFaces = nullptr, *madeEdges = nullptr;
    char* flags = nullptr;
    const int fault = gc_kernelCall([&] {
        return PK_FACE_imprint_curves_isocline(n, tags.data(), dir, angle, tol, &nf, &madeFaces, &flags, &ne,
                                               &madeEdges);
    });
    // The kernel allocates these three arrays, so each way out after the imprint has to run this
    // once.
    auto freeArrays = [&] {
        gc_kernelCall([&] {
            PK_MEMORY_free(madeFaces);
            PK_MEMORY_free(flags);
            PK_MEMORY_free(madeEdges);
            return 0;
        });
    };
    // An imprint that runs without a fault but makes no edge is also reported as failed.
    if (fault != 0 || ne == 0) {
        freeArrays();
        return failed();
    }
    for (int i = 0; i < nf; ++i) {
        gcFace_w* face = gc_wrap<gcFace_w>(madeFaces[i]);
        // Faces added before this point stay in newFaces when the call gives up here.
        if (face->identity() != faceType()) {
            freeArrays();
            return failed();
        }
        if (newFaces) newFaces->Add(face);
        // The flag's value is stored in the pointer itself, so a reader casts the entry back to an
        // integer and must not dereference it.
        if (faceFlags) faceFlags->Add(reinterpret_cast<void*>(static_cast<std::intptr_t>(flags[i])));
    }
    if (newEdges) {
        for (int i = 0; i < ne; ++i) {
            gcEdge_w* edge = gc_wrap<gcEdge_w>(madeEdges[i]);
            if (edge->identity() != edgeType()) {
                failed();
                break;
            }
            newEdges->Add(edge);
        }
    }
    freeArrays();
}
