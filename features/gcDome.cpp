#include "features/gcDome.h"
#include "features/gcDomeGeneral.h"
#include "features/gcDomeInternal.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcSheet.h"
#include "geometry/gcBsurface.h"
#include "geometry/gcCurve.h"
#include "geometry/gcProjection.h"
#include "geometry/gcSurface.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kFaceCheckFlags = 32;
constexpr double kRayStartOffset = 1e-8;
constexpr double kHitTolerance = 1e-8;
// The pole circles' radius. At 1e-6, ten times the kernel's tolerance, the kernel's section of a
// disc lying against a pole comes out empty or leaves a corrupt face, depending on the disc's
// turn; at 1e-5 it splits the pole off soundly.
constexpr double kPoleRadius = 1e-5;

// The edges of the face's first loop in their order around it (the corner walks need
// neighbours next to each other).
std::vector<gcEdge_w*> loopEdges(gcFace_w* face) {
    std::vector<gcEdge_w*> result;
    int loops = 0;
    gcLoop_w** loopArray = nullptr;
    face->getLoops(&loops, &loopArray);
    gcArrayKeeper_c keepLoops(loopArray);
    if (loops < 1) return result;
    int count = 0;
    gcEdge_w** edges = nullptr;
    loopArray[0]->getEdges(&count, &edges);
    gcArrayKeeper_c keepEdges(edges);
    result.assign(edges, edges + count);
    return result;
}

// The kernel's face-surface exchange; a fault, or a result other than the two exchanged tokens,
// gives non-zero.
int exchangeFaceSurface(gcFace_w* face, gcSurface_w* surface, int sense) {
    const int faceTag = face->tag(), surfaceTag = surface->tag();
    gcSurface_w* old = face->getSurface();
    int result = 0, ifail = 0;
    // The surface is turned to run with the face: the exchange closes a boundary that runs round
    // a periodic direction (a seam to add) only on a surface whose normal agrees with the face's.
    if (sense == 0) {
        gc_kernelCall([&] { NEGENT(&surfaceTag, &ifail); });
        if (ifail != 0) return ifail;
        sense = 1;
    }
    gcIntList_c senses;
    senses.add(sense);
    gc_kernelCall([&] { TWSUFA(&faceTag, &surfaceTag, senses, &result, &ifail); });
    if (ifail != 0) return ifail;
    if (result != edsps::FACE_EXCHANGE_OK && result != edsps::FACE_EXCHANGE_OK_TOO) return 1;
    // The plane the face leaves is free geometry now that nobody else deletes; the kernel refuses
    // the delete while another face still uses it (the rest of a face an ellipse was imprinted on).
    if (old != nullptr && old->tag() != surfaceTag && old->isValid()) old->destroy();
    return 0;
}

int faceHasFault(gcFace_w* face) {
    gcEnt_w* fault = nullptr;
    return reinterpret_cast<gcEnt_w*>(face)->genericCheck(kFaceCheckFlags, &fault) != 0 ? 1 : 0;
}

// Imprints a disc of kPoleRadius about the pole, normal as given, on the face alone.
void imprintPoleDisc(gcFace_w* face, const mgPoint_c& pole, const mgUnitVector_c& normal) {
    gcSheet_w* disc = gcSheet_w::makeCircle(kPoleRadius, pole, normal);
    if (disc == nullptr) return;
    gcEntKeeper_c keepDisc(disc);
    gcEntityList_c target;
    target.add(reinterpret_cast<gcTopEnt_w*>(face));
    gcEntityList_c made[4];
    const int targetList = target.getTag(), tool = disc->tag();
    const int nopts = 1, opts[1] = {edsps::IMPRINT_OPT_TARGET_ONLY};
    int count = 0, ifail = 0;
    gc_kernelCall([&] {
        IMPRNT(&targetList, &tool, &nopts, opts, made[0], made[1], made[2], made[3], &count, &ifail);
    });
}

} // namespace

gcCurve_w* velDomeFirstEdgeCurve(gcFace_w* face) {
    int count = 0;
    gcEdge_w** edges = nullptr;
    face->getEdges(&count, &edges);
    gcArrayKeeper_c keep(edges);
    return count > 0 ? edges[0]->getCurve() : nullptr;
}

int velDomeIsApexObstructed(gcFace_w* face, const mgPoint_c& base, const mgPoint_c& apex) {
    gcBody_w* body = face != nullptr ? face->getBody() : nullptr;
    if (body == nullptr) return 0;
    const mgUnitVector_c a(apex - base);
    const mgPoint_c start = base + 100.0 * (kRayStartOffset * a);
    mgPoint_c hit;
    gcFace_w* hitFace = nullptr;
    if (!body->getFirstRayHit(start, a, &hitFace, &hit, nullptr, nullptr)) return 0;
    return ((hit - apex) % a) < kHitTolerance ? 1 : 0;
}

void velDomeImprintPoles(gcFace_w* face, const mgPoint_c* poles) {
    if (face == nullptr || poles == nullptr || poles[0].isSame(poles[1], kHitTolerance)) return;
    const mgUnitVector_c v(poles[1] - poles[0]);
    imprintPoleDisc(face, poles[0], -v);
    imprintPoleDisc(face, poles[1], v);
}

utStatus_c velDomeReplaceFaceGeometry(gcFace_w* face, gcSurface_w* surface, int sense, int poleFlag,
                                      const mgPoint_c* poles) {
    // Every dome surface goes through the exchange: the attach refuses a surface whose normals
    // cross the plane's along the boundary, as a hemisphere's do.
    if (face == nullptr || surface == nullptr) return domeFailure(gcMsgDomeReplaceFailed);
    if (exchangeFaceSurface(face, surface, sense) != 0) return domeFailure(gcMsgDomeReplaceFailed);
    if (poleFlag) velDomeImprintPoles(face, poles);
    if (faceHasFault(face)) return domeFailure(gcMsgDomeCheckFailed);
    return utStatus_c();
}

utStatus_c velDomeCheckBody(gcFace_w* face, int reversed, int bodyChecking) {
    if (faceHasFault(face)) return domeFailure(gcMsgDomeCheckFailed);
    suPtrArray neighbours;
    face->getNeighbors(2, &neighbours, nullptr, 1);
    for (INT_PTR i = 0; i < neighbours.GetSize(); ++i) {
        auto* other = static_cast<gcFace_w*>(neighbours.GetAt(i));
        if (other != nullptr && faceHasFault(other)) return domeFailure(gcMsgDomeCheckFailed);
    }
    if (reversed || bodyChecking) {
        for (INT_PTR i = 0; i < neighbours.GetSize(); ++i) {
            auto* other = static_cast<gcFace_w*>(neighbours.GetAt(i));
            if (other != nullptr && face->isInconsistent(other)) return domeFailure(gcMsgDomeObstructed);
        }
    }
    return utStatus_c();
}

namespace {

// 1 when the surface's normal runs with the face's. The apex is a pole of the revolved and
// half-ellipsoid surfaces, where the normal's sign is not to be trusted, so the normal is read
// off the dome's axis: from a point inside the dome, 0.4 of the way up and 0.4 of the way out to
// the boundary (within the cone from the apex to the boundary, so inside any of these domes).
// The face's normal points out of the dome when the dome rises out of the body (apex on the
// normal's side), into it otherwise.
int domeSense(gcFace_w* face, gcSurface_w* surface, const mgPoint_c& apex) {
    const mgVector_c n = face->normal();
    mgPoint_c centre, rim, rimEnd;
    gcCurve_w* curve = velDomeFirstEdgeCurve(face);
    double r = 0.0, r2 = 0.0;
    mgUnitVector_c axis, major;
    if (curve == nullptr || (!curve->getCircleData(&r, &centre, &axis) &&
                             !curve->getEllipseData(&centre, &axis, &major, &r, &r2))) {
        centre = apex;
        rim = apex;
    } else {
        curve->getEndPts(&rim, &rimEnd);
    }
    const mgPoint_c inside = centre + 0.4 * (apex - centre) + 0.4 * (rim - centre);
    mgPoint_c foot = inside;
    mgUnitVector_c normal;
    surface->pointPerp(inside, &foot, &normal, nullptr, nullptr);
    const bool surfaceOutward = (normal % (foot - inside)) > 0.0;
    const bool faceOutward = (n % (apex - centre)) > 0.0;
    return surfaceOutward == faceOutward ? 1 : 0;
}

} // namespace

gcBsurface_w* velDomeMakeSurface(gcFace_w* face) {
    if (face == nullptr) return nullptr;
    std::vector<gcEdge_w*> edges = loopEdges(face);
    const int n = int(edges.size());
    if (n < 1) return nullptr;
    auto corner = [&](int before, int at) { return gc_areEdgesTangent(edges[before], edges[at]) == 0; };
    int start = 0;
    for (int i = 0; i < n; ++i)
        if (corner((i + n - 1) % n, i)) {
            start = i;
            break;
        }
    std::vector<gcEdge_w*> sides[4];
    int side = 0;
    sides[0].push_back(edges[start]);
    for (int j = 0; j < n - 1; ++j) {
        const int current = (start + j) % n, next = (start + j + 1) % n;
        if (corner(current, next) && ++side > 3) return nullptr;
        auto& list = sides[side];
        if (std::find(list.begin(), list.end(), edges[next]) == list.end()) list.push_back(edges[next]);
    }
    if (side != 3) return nullptr;
    gcBody_w* wires[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < 4; ++i) wires[i] = gc_makeBodyFromEdges(int(sides[i].size()), sides[i].data(), 0, 0, nullptr, 0);
    gcSurface_w* surface = nullptr;
    if (wires[0] && wires[1] && wires[2] && wires[3])
        surface = gcBsurface_w::createFourSidedSurface(wires[0], wires[2], wires[1], wires[3]);
    for (gcBody_w* w : wires)
        if (w != nullptr) w->destroy();
    return static_cast<gcBsurface_w*>(surface);
}

utStatus_c velDomeFourSidedFace(gcFace_w* face, mgPoint_c const& apex) {
    gcBsurface_w* bounded = velDomeMakeSurface(face);
    if (bounded == nullptr) return domeFailure(gcMsgDomeFailed);
    gcEntKeeper_c keepBounded(bounded);
    gcBsurface_w* pushed = bounded->forceBsurfaceThroughApex(apex);
    if (pushed == nullptr) return domeFailure(gcMsgDomeNoApexSurface);
    mgPoint_c at;
    mgVector_c normal;
    bounded->evaluateNormal(0.0, 0.0, &at, &normal);
    int sense = (normal % face->normal()) > 0.0 ? 1 : 0;
    if (bounded->oppositeSense() != pushed->oppositeSense()) sense = 1 - sense;
    utStatus_c status = velDomeReplaceFaceGeometry(face, pushed, sense, 0, nullptr);
    if (status.getMessageId() == gcMsgDomeReplaceFailed) pushed->destroy();  // else the body's
    return status;
}

utStatus_c velDomeIsGoodFace(gcFace_w* face, gcDomeFaceType_e* kind) {
    if (kind != nullptr) *kind = gcDomeUnclassified;
    if (face == nullptr || !face->isPlanar()) return domeFailure(gcMsgDomeNotPlanar);
    int loops = 0;
    gcLoop_w** loopArray = nullptr;
    face->getLoops(&loops, &loopArray);
    gcArrayKeeper_c keepLoops(loopArray);
    if (loops != 1) return domeFailure(gcMsgDomeManyLoops);
    std::vector<gcEdge_w*> edges = loopEdges(face);
    const int count = int(edges.size());
    gcDomeFaceType_e found = gcDomeGeneralFace;
    int corners = 0;
    if (count > 3)
        for (int i = 0; i < count; ++i)
            if (gc_areEdgesTangent(edges[(i + count - 1) % count], edges[i]) == 0) ++corners;
    if (count > 3 && corners == 4) {
        found = gcDomeFourSidedFace;
    } else if (count == 1) {
        gcCurve_w* curve = edges[0]->getCurve();
        const int type = curve ? curve->identity() : 0;
        if (type == gcCurve_w::circleType()) found = gcDomeCircularFace;
        if (type == gcCurve_w::ellipseType()) found = gcDomeEllipticalFace;
    }
    if (kind != nullptr) *kind = found;
    return utStatus_c();
}

int velDomeGetApex(gcFace_w* face, gcDomeFaceType_e kind, double height, int reversed, mgPoint_c* base,
                   mgPoint_c* apex) {
    if (face == nullptr) return 0;
    mgPoint_c centre;
    gcCurve_w* curve = kind == gcDomeCircularFace || kind == gcDomeEllipticalFace ? velDomeFirstEdgeCurve(face) : nullptr;
    if (kind == gcDomeCircularFace) {
        double r = 0.0;
        mgUnitVector_c axis;
        if (curve == nullptr || !curve->getCircleData(&r, &centre, &axis)) return 0;
    } else if (kind == gcDomeEllipticalFace) {
        mgUnitVector_c axis, major;
        double r1 = 0.0, r2 = 0.0;
        if (curve == nullptr || !curve->getEllipseData(&centre, &axis, &major, &r1, &r2)) return 0;
    } else if (!face->calcMprop(nullptr, -1.0, nullptr, &centre, nullptr, nullptr, nullptr)) {
        return 0;
    }
    mgUnitVector_c n(face->normal());
    if (reversed) n = -n;
    if (base != nullptr) *base = centre;
    if (apex != nullptr) *apex = centre + height * n;
    return 1;
}

utStatus_c velDomeEllipticOrSphericalFace(gcFace_w* face, mgPoint_c& apex, int elliptic) {
    gcFace_w* faces[1] = {face};
    gcSheet_w* sheet = gcSheet_w::makeFromFaces(faces, 1, 1);
    if (sheet == nullptr) return domeFailure(gcMsgDomeFailed);
    int poleFlag = 0;
    mgPoint_c poles[2];
    gcSurface_w* surface = gcBsurface_w::createEllipsolidSurface(reinterpret_cast<gcWire_w*>(sheet), apex,
                                                                 elliptic ? 0 : 1, &poleFlag, poles);
    // The sphere and B-surface paths consume the sheet; the revolved ones leave it.
    PK_LOGICAL_t alive = 0;
    const int sheetTag = reinterpret_cast<gcBody_w*>(sheet)->tag();
    gc_kernelCall([&] { return PK_ENTITY_is(sheetTag, &alive); });
    if (alive) reinterpret_cast<gcBody_w*>(sheet)->destroy();
    if (surface == nullptr) return domeFailure(gcMsgDomeFailed);
    const int sense = domeSense(face, surface, apex);
    utStatus_c status = velDomeReplaceFaceGeometry(face, surface, sense, poleFlag, poles);
    if (status.getMessageId() == gcMsgDomeReplaceFailed) surface->destroy();  // else the body's
    return status;
}

utStatus_c velDomeFace(gcFace_w* face, gcDomeFaceType_e* kind, double height, int reversed, int elliptic,
                       mgPoint_c* base, mgPoint_c* apex, int loft, int noIdentityCopy, gcBody_w** domeBody) {
    gcDomeFaceType_e found = gcDomeUnclassified;
    utStatus_c status = velDomeIsGoodFace(face, &found);
    if (!status.isOk()) return status;
    if (kind != nullptr) *kind = found;
    mgPoint_c b, a;
    if (!velDomeGetApex(face, found, height, reversed, &b, &a)) return domeFailure(gcMsgDomeFailed);
    if (base != nullptr) *base = b;
    if (apex != nullptr) *apex = a;
    if (velDomeIsApexObstructed(face, b, a)) return domeFailure(gcMsgDomeObstructed);
    if (found == gcDomeFourSidedFace)
        status = velDomeFourSidedFace(face, a);
    else if (found == gcDomeCircularFace || found == gcDomeEllipticalFace)
        status = velDomeEllipticOrSphericalFace(face, a, elliptic);
    else  // a separate dome body for the host; the target is not changed
        return loft ? velDomeLoftToApex(face, &b, &a, loft, noIdentityCopy, domeBody)
                    : velDomePatchesToApex(face, &b, &a, noIdentityCopy, domeBody);
    if (!status.isOk()) return status;
    return velDomeCheckBody(face, reversed, gcEnvironment_c::get()->getBodyCheckingOn());
}
