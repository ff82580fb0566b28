// Wires and sketches projected by sweeping them into sheets and cutting those with the targets.
// Defined here, above geometry, because the wires are swept (gc_SweepOpenWire). The sheets and
// sweeps made on the way are deleted before returning.
#include "geometry/gcProjection.h"
#include "geometry/gcProjectionInternal.h"
#include "modelling/gcRevolve.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEntityListInternal.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXformBuild.h"
#include "zepmfcu/utStatus.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kBoxGrowth = 1e-6;  // the boxes the sketch sweeps span

void dropBody(gcBody_w* body) {
    if (body != nullptr) body->destroy(0);
}

// A closed wire sweeps into a solid: its end caps (faces swept from no edge) go, without
// healing, leaving the open lateral sheet.
void removeEndCaps(gcBody_w* sweep) {
    gcEntityList_c faces, caps;
    sweep->getFaces(&faces);
    for (int i = 0; i < faces.count(); ++i) {
        gcTopEnt_w* f = faces.getAt(i);
        if (gcAttrib_w::getFromEntity(f, gcFaceIdAttrib_w::fromEdgeId_ad) == nullptr) caps.add(f);
    }
    if (caps.count() == 0) return;
    int list = caps.getTag(), nopts = 1, option = edsps::DELFAS_NO_HEAL, bodies = 0, states = 0, ifail = 0;
    gc_kernelCall([&] { DELFAS(&list, &nopts, &option, &bodies, &states, &ifail); });
    // Pieces split off the lateral sheet other than the swept body itself are not wanted.
    for (int b : gc_listTags(bodies))
        if (b != sweep->tag()) dropBody(gc_wrap<gcBody_w>(b));
    gcListOps::deleteList(bodies);
    gcListOps::deleteList(states);
}

// The wire swept along unit direction d across the box on both sides of it: moved back by v,
// swept along 2v and moved forward again, where v reaches the farther side of the box from the
// mid point of its first edge. Null when no sweep results.
gcBody_w* sweepAcross(gcBody_w* wire, const mgUnitVector_c& d, const mgBBox_c& box) {
    gcEdge_w* first = wire->getFirstEdge();
    mgPoint_c mid;
    if (first == nullptr || !first->getMidData(&mid, nullptr, nullptr)) return nullptr;
    const double a = (box.low() - mid) % d, b = (box.high() - mid) % d;
    const mgVector_c v = (std::fabs(b) >= std::fabs(a) ? 2.0 * b : 2.0 * a) * d;
    mgVector_c along = 2.0 * v;
    gcEntityList_c lateral;  // asked for so that each face gets its edge's identities
    wire->applyXform(mg_TranslateXform(-v));
    gcBody_w* sweep = gc_SweepOpenWire(wire, &along, &lateral, 0);
    wire->applyXform(mg_TranslateXform(v));
    return sweep;
}

}  // namespace

int gc_projectWireOntoFaces(gcEntityList_c* faces, gcBody_w* wire, mgVector_c direction, gcCurve_w*** curves,
                            CDWordArray* firstIds, CDWordArray* secondIds, utStatus_c* status) {
    if (curves) *curves = nullptr;
    std::vector<int> tags;
    for (int i = 0; faces != nullptr && i < faces->count(); ++i) tags.push_back(gc_tagOf(faces->getAt(i)));
    int count = static_cast<int>(tags.size()), sheetTag = 0, ifail = 0;
    if (count > 0) gc_kernelCall([&] { CRSHFA(&count, tags.data(), &sheetTag, &ifail); });
    if (count == 0 || ifail != 0 || sheetTag == 0) {
        if (status) *status = utStatus_c(gcMsgProjectionSheetFailed, utSeverityWarning);
        return 0;
    }
    gcBody_w* sheet = gc_wrap<gcBody_w>(sheetTag);
    gcEntityList_c lateral;
    gcBody_w* sweep = wire != nullptr ? gc_SweepOpenWire(wire, &direction, &lateral, 0) : nullptr;
    if (sweep == nullptr) {
        dropBody(sheet);
        if (status) *status = utStatus_c(gcMsgProjectionSweepFailed, utSeverityWarning);
        return 0;
    }
    if (sweep->isSolid()) removeEndCaps(sweep);
    const int n = gc_collectFaceIntersections(sweep, sheet, curves, firstIds, secondIds, true);
    dropBody(sweep);
    dropBody(sheet);
    return n;
}

int gc_projectSketchOntoBody(gcBody_w* sketch, mgVector_c direction, mgVector_c secondDirection, gcBody_w* second,
                             gcCurve_w*** curves, CDWordArray* firstIds, CDWordArray* secondIds) {
    if (curves) *curves = nullptr;
    if (sketch == nullptr || second == nullptr || curves == nullptr) return 0;
    // The sweeps must span the boxes whatever the length of the directions given.
    if (direction.len() < 1e-12 || secondDirection.len() < 1e-12) return 0;
    mgBBox_c box, other;
    if (!sketch->getBBox(&box) || !second->getBBox(&other)) return 0;
    box |= other;
    box += kBoxGrowth;
    gcBody_w* firstSweep = sweepAcross(sketch, mgUnitVector_c(direction), box);
    if (firstSweep == nullptr) return 0;
    gcBody_w* secondSweep = sweepAcross(second, mgUnitVector_c(secondDirection), box);
    if (secondSweep == nullptr) {
        dropBody(firstSweep);
        return 0;
    }
    const int n = gc_collectFaceIntersections(firstSweep, secondSweep, curves, firstIds, secondIds, false);
    dropBody(firstSweep);
    dropBody(secondSweep);
    return n;
}
