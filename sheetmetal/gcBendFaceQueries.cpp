// The face queries the bend record asks of the face-proximity functions, answered here for
// the record's own use.
#include "sheetmetal/gcBendDataInternal.h"
#include "sheetmetal/gcBendData.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPlane.h"
#include <cmath>
#include <vector>

namespace smBend {

// Takes the first face in body order that passes all tests rather than comparing distances:
// planar, its normal equal to the pre-bend normal and perpendicular to the line, its plane through
// both line ends, and the face within 1e-8 of the line. Null when none passes.
gcFace_w* faceNearestBendLine(const gcBody_w* body, const gcBendData_c& bend) {
    if (body == nullptr) return nullptr;
    const mgPoint_c s = bend.getBendLineStart(), e = bend.getBendLineEnd();
    const mgUnitVector_c d(e - s);
    const mgUnitVector_c& required = bend.getPreBendNormal();
    gcEdge_w* line = gcEdge_w::make(s, e);
    if (line == nullptr) return nullptr;
    gcFace_w* found = nullptr;
    gcBody_w* b = const_cast<gcBody_w*>(body);
    for (gcFace_w* f = b->getFirstFace(); f != nullptr && found == nullptr; f = f->getNextInBody()) {
        if (!f->isPlanar() || f->getSurface() == nullptr) continue;
        const mgUnitVector_c n(f->normal());
        if (std::fabs(d % n) > 1e-8 || n != required) continue;
        const mgPlane_c plane(f->anyPointOn(), n);
        // The plane has no bounds, so a coplanar face elsewhere on the part passes here too; the
        // distance to the face itself then rules it out.
        if (!plane.isPointOn(s, -1.0) || !plane.isPointOn(e, -1.0)) continue;
        double distance = -1.0;
        if (line->closestApproach(f, nullptr, nullptr, &distance, nullptr, nullptr) && distance >= 0.0 &&
            distance < 1e-8)
            found = f;
    }
    // A match ends the loop through its condition, not by a return, so the temporary edge is
    // destroyed on that path too.
    line->destroy();
    return found;
}

// Compares the faces across the edges of both inputs. The two partner lists are filled in step
// with the faces found, so one index names a face and its two coedges.
gcFace_w* findConnectingFaces(gcFace_w* const faces[2], const gcFace_w* except, gcEntityList_c* all,
                              gcEntityList_c (*partners)[2]) {
    if (faces[0] == nullptr || faces[1] == nullptr) return nullptr;
    int n0 = 0, n1 = 0;
    gcCoEdge_w** first = nullptr;
    gcCoEdge_w** second = nullptr;
    faces[0]->getCoEdges(&n0, &first);
    faces[1]->getCoEdges(&n1, &second);
    std::vector<gcFace_w*> found;
    for (int i = 0; i < n0; ++i) {
        gcFace_w* f = faceAcrossCoedge(first[i]);
        if (f == nullptr) continue;
        for (int j = 0; j < n1; ++j) {
            if (faceAcrossCoedge(second[j]) != f) continue;
            if (f != except) {
                found.push_back(f);
                if (partners != nullptr) {
                    (*partners)[0].add(first[i]->partner());
                    (*partners)[1].add(second[j]->partner());
                }
            }
            // One match per coedge of the first face is enough, but a face reached over two of its
            // coedges is found twice.
            break;
        }
    }
    delete[] first;
    delete[] second;
    if (all != nullptr)
        for (gcFace_w* f : found) all->add(f);
    return found.empty() ? nullptr : found.front();
}

}  // namespace smBend
