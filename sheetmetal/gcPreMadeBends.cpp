// The search for formed bends: candidate cylinders with two flat tangent neighbours, paired
// from the last with the coaxial ones before them whose flanges face theirs across the sheet.
#include "sheetmetal/gcPreMadeBends.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendFinder.h"
#include "sheetmetal/gcFaceProximity.h"
#include "sheetmetal/gcOppositeFaces.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgLine.h"
#include "zepmfcu/suContainers.h"
#include "edsps/pk.h"
#include <cmath>
#include <type_traits>
#include <vector>

static_assert(std::is_trivially_copyable<smPreMadeCylinder_s>::value, "records are copied by their bytes");

namespace {

constexpr double kSameThickness = 1e-8;

gcCylinder_w* cylinderOf(const gcFace_w* face) {
    return face != nullptr && face->isCylindrical() ? static_cast<gcCylinder_w*>(face->getSurface()) : nullptr;
}

// The candidate record of a cylindrical face with exactly two tangent neighbours, both flat.
bool makeRecord(gcFace_w* face, smPreMadeCylinder_s* record) {
    gcCylinder_w* cylinder = cylinderOf(face);
    if (cylinder == nullptr) return false;
    gcEntityList_c tangent;
    if (face->getTangeInciFaces(&tangent, 1) != 2) return false;
    for (int k = 0; k < 2; ++k) {
        record->plane[k] = static_cast<gcFace_w*>(tangent.getAt(k));
        if (record->plane[k] == nullptr || !record->plane[k]->isPlanar()) return false;
    }
    record->face = face;
    record->axis = cylinder->axis();
    record->origin = cylinder->origin();
    return true;
}

// 1 when the kernel reports the face against its surface: for a cylinder, the face normal
// points towards the axis, so the face is the inner one of the bend. A failed query is 0.
bool facesItsAxis(const gcFace_w* face) {
    PK_ENTITY_t surface = 0;
    PK_LOGICAL_t orientation = 1;
    const int fault =
        gc_kernelCall([&] { return PK_FACE_ask_oriented_surf(gc_tagOf(face), &surface, &orientation); });
    return fault == 0 && orientation == 0;
}

// The coedge in the flange of the edge it shares with the cylinder; null when none.
gcCoEdge_w* coedgeAlong(const gcFace_w* flange, const gcFace_w* cylinder) {
    gcEdge_w* edge = gcFace_w::commonEdge(flange, cylinder, nullptr);
    return edge != nullptr ? edge->getCoEdgeOnFace(flange) : nullptr;
}

struct Match {
    int index;
    int pairing;
};

}  // namespace

gcBendData_c* gc_makePreMadeBend(smPreMadeCylinder_s& r, const suDynamicArray<smPreMadeCylinder_s>& records,
                                 suDynamicArray<double>& thicknesses, int* partner) {
    const mgVector_c nR0 = r.plane[0]->normal(), nR1 = r.plane[1]->normal();
    const mgLine_c axisLine(r.origin, r.axis);
    std::vector<Match> matches;
    for (int j = 0; j < records.getSize(); ++j) {
        const smPreMadeCylinder_s& q = records[j];
        if (q.face == r.face) continue;
        if (!r.axis.isParallelTo(q.axis) || !axisLine.isPointOn(q.origin)) continue;
        const mgVector_c nQ0 = q.plane[0]->normal(), nQ1 = q.plane[1]->normal();
        if (nR0.isOppositeDirection(nQ0) && nR1.isOppositeDirection(nQ1))
            matches.push_back({j, 0});
        else if (nR0.isOppositeDirection(nQ1) && nR1.isOppositeDirection(nQ0))
            matches.push_back({j, 1});
    }
    for (const Match& m : matches) {
        const smPreMadeCylinder_s& q = records[m.index];
        const double t = gc_getDistBetweenSurfaces(r.face, q.face);
        const double d0 = gc_getDistBetweenPlanes(r.plane[0], q.plane[m.pairing == 0 ? 0 : 1]);
        const double d1 = gc_getDistBetweenPlanes(r.plane[1], q.plane[m.pairing == 0 ? 1 : 0]);
        if (std::fabs(d0 - t) > kSameThickness || std::fabs(d1 - t) > kSameThickness) continue;
        // C is the inner cylinder; of the other record, X faces C's plane 1 and Y its plane 0.
        const bool rInner = facesItsAxis(r.face);
        const smPreMadeCylinder_s& c = rInner ? r : q;
        const smPreMadeCylinder_s& o = rInner ? q : r;
        gcFace_w* p0 = c.plane[0];
        gcFace_w* p1 = c.plane[1];
        gcFace_w* x = o.plane[m.pairing == 0 ? 1 : 0];
        gcFace_w* y = o.plane[m.pairing == 0 ? 0 : 1];
        if (!gc_facesOverlapAcross(p1, x) || !gc_facesOverlapAcross(p0, y)) continue;
        gcCylinder_w* cylinder = cylinderOf(c.face);
        if (cylinder == nullptr) continue;
        thicknesses.Add(t);
        auto* bend = new gcBendData_c(gcBendData_c::preMadeBend);
        bend->initPreMade(c.face, coedgeAlong(p0, c.face), coedgeAlong(p1, c.face), y, x, t);
        bend->setBendRadius(cylinder->radius());
        r.match = m.index;
        r.pairing = m.pairing;
        if (partner != nullptr) *partner = m.index;
        return bend;
    }
    return nullptr;
}

int gc_findPreMadeBends(gcBody_w* body, const suPtrArray&, suPtrArray& knownFaces, suPtrArray* allBends,
                        suPtrArray* newBends, double thickness) {
    if (body == nullptr || allBends == nullptr || newBends == nullptr) return 0;
    suDynamicArray<smPreMadeCylinder_s> records;
    for (gcFace_w* f = body->getFirstFace(); f != nullptr; f = f->getNextInBody()) {
        smPreMadeCylinder_s record;
        if (makeRecord(f, &record)) records.Add(record);
    }
    // Each record is paired only with the records before it.
    suPtrArray found;
    suDynamicArray<double> thicknesses;
    while (records.getSize() > 0) {
        smPreMadeCylinder_s last = records[records.getSize() - 1];
        records.setSize(records.getSize() - 1);
        int partner = -1;
        gcBendData_c* bend = gc_makePreMadeBend(last, records, thicknesses, &partner);
        if (bend == nullptr) continue;
        voDynamicArrayRemoveAt(records.getHandle(), partner, 1);
        found.Add(bend);
    }
    if (found.GetSize() == 0) return 0;
    for (INT_PTR i = found.GetSize() - 1; i >= 0; --i) {
        auto* bend = static_cast<gcBendData_c*>(found.GetAt(i));
        if (std::fabs(thickness - bend->getThickness()) > kSameThickness) {
            delete bend;
            found.RemoveAt(i);
        }
    }
    gc_mergeSameBends(found, &knownFaces);
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        auto* bend = static_cast<gcBendData_c*>(found.GetAt(i));
        allBends->Add(bend);
        if (!knownFaces.isIn(bend->getPreMadeBendFace())) newBends->Add(bend);
    }
    return static_cast<int>(allBends->GetSize());
}
