/*
 * Builds bodies by handing a copy to the kernel's sweeps: SWIENT turns it about an axis, SWEENT
 * moves it along a vector. Both kernel calls change the body they are given, so the copy becomes
 * the result and is deleted when the sweep fails. They also return two matched lists, the new
 * faces and the edges these came from, which is how edge identities reach the lateral faces. The
 * two gcBody_w methods check their const axis and pass local copies of it on to the functions
 * above them.
 */
#include "modelling/gcRevolve.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurveChain.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgLine.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "modelling/gcSweep.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cmath>

namespace {
constexpr double kFullTurn = 6.2831853071796;
// An angle this close to a full turn counts as one: 6.2831853 is 7e-9 short and does, 6.283185 is
// 3e-7 short and does not.
constexpr double kFullTurnTolerance = 1e-8;

// SWIENT on the body in place; false on a fault or when the kernel made nothing.
bool revolve(gcBody_w* body, const mgPoint_c& point, const mgUnitVector_c& dir, double angle,
             gcEntityList_c& faces, gcEntityList_c& edges) {
    int t = body->tag(), count = 0, state = 0, ifail = 0;
    double p[3] = {point.x, point.y, point.z}, d[3] = {dir.x(), dir.y(), dir.z()};
    gc_kernelCall([&] { SWIENT(&t, p, d, &angle, faces, edges, &count, &state, &ifail); });
    // Both results are tested, as the sweep reports its own failure in state apart from ifail.
    return ifail == 0 && state != edsps::SWEEP_FAILED;
}

void deleteBody(gcBody_w* body) {
    int t = body->tag(), ifail = 0;
    // This is cleanup on a failure path, so ifail is not looked at.
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}
}  // namespace

gcBody_w* gc_revolveProfileSheet(gcBody_w* profile, double angle, mgPoint_c* axisPoint, mgUnitVector_c* axisDir,
                                 mgXform_c* placement, gcEntityList_c* lateral, gcEntityList_c* ends) {
    if (profile == nullptr || axisPoint == nullptr || axisDir == nullptr) return nullptr;
    mgVector_c along(*axisDir);
    gcBody_w* sheet = gc_makeSweepProfileSheet(profile, &along, nullptr);
    if (sheet == nullptr) return nullptr;
    bool fullTurn = std::fabs(angle - kFullTurn) < kFullTurnTolerance;
    // Taken while the sheet is still the unswept profile; after the sweep the first face could be
    // another one.
    gcFace_w* profileFace = sheet->getFirstFace();

    // The loop order has to be read before the sweep too. The array belongs to this function and
    // stays null without lateral, which delete[] accepts.
    int nOrdered = 0;
    gcEdge_w** ordered = nullptr;
    if (lateral != nullptr) nOrdered = gc_getOrderedEdges(profileFace->tag(), &ordered);

    mgPoint_c point = *axisPoint;
    mgUnitVector_c dir = *axisDir;
    // The placement is applied to local copies, so the caller's axis stays as it was.
    if (placement != nullptr) {
        point = point * *placement;
        dir = dir * *placement;
    }
    mgLine_c axis(point, dir);

    gcEntityList_c faces, sources;
    // On failure lateral and ends have not been touched yet.
    if (!revolve(sheet, point, dir, angle, faces, sources)) {
        delete[] ordered;
        deleteBody(sheet);
        return nullptr;
    }
    if (lateral != nullptr) {
        for (int i = 0; i < nOrdered; ++i) {
            // faces and sources run in parallel, so the edge's place in sources is also its face's
            // place in faces. An edge that is not found adds null, which keeps entry i of lateral
            // matched to edge i of the loop.
            int pos = ordered[i] != nullptr ? sources.find(ordered[i]) : -1;
            auto* face = pos >= 0 ? static_cast<gcFace_w*>(faces.getAt(pos)) : nullptr;
            if (face != nullptr) ordered[i]->propagateEdgeIds(face, 1, &axis, 0);
            lateral->add(face);
        }
        delete[] ordered;
    }
    // A full turn closes on itself and leaves no end faces to report.
    if (ends != nullptr && !fullTurn) {
        ends->add(profileFace);
        ends->add(gc_findSweepStartCap(sheet, &faces, profileFace));
    }
    return sheet;
}

gcBody_w* gc_revolveEntity(gcBody_w* body, double angle, mgPoint_c* axisPoint, mgUnitVector_c* axisDir) {
    if (body == nullptr || axisPoint == nullptr || axisDir == nullptr) return nullptr;
    gcBody_w* copy = body->copy(gcCopyDropFaceIds, gcCopyAddRefs);
    if (copy == nullptr) return nullptr;
    gcEntityList_c faces, sources;
    if (!revolve(copy, *axisPoint, mgUnitVector_c(*axisDir), angle, faces, sources)) {
        copy->destroy(0);
        return nullptr;
    }
    return copy;
}

gcBody_w* gc_SweepOpenWire(gcBody_w* wire, mgVector_c* vector, gcEntityList_c* lateral, int parentFlag) {
    if (wire == nullptr || vector == nullptr) return nullptr;
    int wt = wire->tag(), sheet = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&wt, &sheet, &ifail); });
    if (ifail != 0 || sheet == 0) return nullptr;
    gcEntityList_c faces, sources;
    int count = 0, state = 0;
    double v[3] = {vector->x(), vector->y(), vector->z()};
    // The tag in sheet names the wire copy before this call and the swept body after it. A closed
    // wire can come out as a solid, which gc_projectWireOntoFaces tests for.
    gc_kernelCall([&] { SWEENT(&sheet, v, faces, sources, &count, &state, &ifail); });
    gcBody_w* result = gc_wrap<gcBody_w>(sheet);
    if (ifail != 0 || state == edsps::SWEEP_FAILED) {
        deleteBody(result);
        return nullptr;
    }
    if (lateral != nullptr) {
        // Identities are passed on only where both face and edge are present; the second loop adds
        // the faces whether or not they had a source edge.
        for (int i = 0; i < count; ++i) {
            auto* face = static_cast<gcFace_w*>(faces.getAt(i));
            auto* edge = static_cast<gcEdge_w*>(sources.getAt(i));
            if (face == nullptr || edge == nullptr) continue;
            if (parentFlag) edge->propagateParentEntAttribute(face);
            else edge->propagateEdgeIds(face, 1, nullptr, 0);
        }
        for (int i = 0; i < count; ++i) lateral->add(faces.getAt(i));
    }
    // The mark works once: it is taken off the caller's wire here, so a second sweep of the same
    // wire is not reversed.
    if (wire->hasFlipAttribute()) {
        gc_kernelCall([&] { NEGENT(&sheet, &ifail); });
        wire->removeFlipAttribute();
    }
    return result;
}

gcBody_w* gcBody_w::makeRevolution(gcBody_w* profile, double angle, mgPoint_c const* axisPoint,
                                   mgUnitVector_c const* axisDir, gcEntityList_c* lateral, gcEntityList_c* ends) {
    mgPoint_c point = axisPoint ? *axisPoint : mgPoint_c();
    mgUnitVector_c dir = axisDir ? *axisDir : mgUnitVector_c();
    if (axisPoint == nullptr || axisDir == nullptr) return nullptr;
    return gc_revolveProfileSheet(profile, angle, &point, &dir, nullptr, lateral, ends);
}

gcBody_w* gcBody_w::makeRevolutionSheet(gcBody_w* body, double angle, mgPoint_c const* axisPoint,
                                        mgUnitVector_c const* axisDir) {
    if (axisPoint == nullptr || axisDir == nullptr) return nullptr;
    mgPoint_c point = *axisPoint;
    mgUnitVector_c dir = *axisDir;
    return gc_revolveEntity(body, angle, &point, &dir);
}
