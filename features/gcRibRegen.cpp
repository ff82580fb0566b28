// Rib regenerators: the factory, the root and material side, and the rib body from the wire
// (extended ends, the split disc, the depth cut, the thickening).
#include "features/gcRibRegen.h"
#include "features/gcRibInternal.h"
#include "features/gcRibSpec.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "brep/gcVertex.h"
#include "brep/gcWire.h"
#include "geometry/gcCurve.h"
#include "geometry/gcLine.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPlane.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <new>

namespace {

// Widens the work box a little beyond the target and the wire.
constexpr double kWorkBoxGrowth = 1e-5;
constexpr double kMaterialStep = 200 * 1e-8;       // root to material point
// Length 0.005 of the line that marks the disc's material side.
constexpr double kMarkerLineLength = 500000 * 1e-8;
constexpr double kThickenTolFactor = 0.01;
constexpr double kThickenTolFloor = 1e-6;
// Below this tangent cutRibDepth makes no cut, which also keeps its division away from zero.
constexpr double kDraftTanFloor = 1e-11;
// Holds the depth cut just short of where the drafted walls would meet.
constexpr double kDepthCutMargin = 5e-5;
constexpr double kDepthCutTolerance = 1e-7;
constexpr double kSameEnd = 1e-8;
// Identifiers for the extensions at the wire's first and second end.
constexpr unsigned long kFirstExtensionId = 100001, kSecondExtensionId = 100002;

// A zero tag is ignored, so callers can pass the tag of something that wasn't made. The kernel's
// fault isn't passed on.
void deleteEntity(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

bool samePoint(const mgPoint_c& a, const mgPoint_c& b) { return (a - b).len() < kSameEnd; }

// The free end of the wire at point p: its edge and end index, or null.
gcEdge_w* wireEndAt(gcWire_w* wire, const mgPoint_c& p, int* end) {
    gcEdge_w* e[2] = {nullptr, nullptr};
    int ends[2] = {0, 0};
    if (wire->getTwoEnds(&e[0], &ends[0], &e[1], &ends[1]) == 0) return nullptr;
    for (int i = 0; i < 2; ++i) {
        if (e[i] == nullptr) continue;
        mgPoint_c s, f;
        e[i]->getEndPts(&s, &f);
        // End index 0 stands for the start point, any other value for the finish.
        if (samePoint(ends[i] == 0 ? s : f, p)) {
            *end = ends[i];
            return e[i];
        }
    }
    return nullptr;
}

mgPoint_c endPointOf(gcEdge_w* edge, int end) {
    mgPoint_c s, f;
    edge->getEndPts(&s, &f);
    return end == 0 ? s : f;
}

}  // namespace

// A null body gives an empty list; mergeRibBody counts on this when its copy of the rib couldn't
// be made.
std::vector<gcEdge_w*> gc_ribEdgesOf(gcBody_w* body) {
    std::vector<gcEdge_w*> edges;
    for (gcEdge_w* e = body != nullptr ? body->getFirstEdge() : nullptr; e != nullptr; e = e->getNextInBody())
        edges.push_back(e);
    return edges;
}

std::vector<gcFace_w*> gc_ribFacesOf(gcBody_w* body) {
    std::vector<gcFace_w*> faces;
    if (body == nullptr) return faces;
    gcEntityList_c list;
    body->getFaces(&list);
    for (int i = 0; i < list.count(); ++i) faces.push_back(reinterpret_cast<gcFace_w*>(list.getAt(i)));
    return faces;
}

void gc_ribFail(utStatus_c* status, int messageId) {
    if (status != nullptr) *status = utStatus_c(messageId, utSeverityWarning);
}

// ---- Factory and construction ------------------------------------------------------------

gcRibRegen_c* gcRibRegen_c::makeRegenObj(gcBody_w* target, gcWire_w* wire, mgUnitVector_c& wireNormal,
                                         mgUnitVector_c& secondDir, int notRead, gcRibSpec_c* spec) {
    // A null spec falls through to the thickening kind, whose doRibBody then refuses the rib.
    // Either allocation may return null.
    if (spec != nullptr && spec->hasProp(gcRibNoBody))
        return new (std::nothrow) gcRibRegenNoBody_c(target, wire, wireNormal, secondDir, notRead, spec);
    return new (std::nothrow) gcRibRegenThicken_c(target, wire, wireNormal, secondDir, notRead, spec);
}

// The material direction starts from a zero vector, and the derived constructor fills it in once
// the reference edge is found. That lets makeRibBody tell a missing root by the vector's length.
gcRibRegen_c::gcRibRegen_c(gcBody_w* target, gcWire_w* wire, mgUnitVector_c& wireNormal, mgUnitVector_c& secondDir,
                           int /*notRead*/, gcRibSpec_c* spec)
    : m_target(target), m_wire(wire), m_wireNormal(wireNormal), m_secondDir(secondDir), m_spec(spec),
      m_rootPoint(0.0, 0.0, 0.0), m_materialPoint(0.0, 0.0, 0.0), m_materialDir(mgVector_c(0.0, 0.0, 0.0)) {
    if (m_target != nullptr) m_target->getBBox(&m_bodyBox);
    // The work box encloses target and wire together, and its sphere later sizes the wire's
    // extensions and the disc. The body box stays that of the target alone.
    m_workBox = m_bodyBox;
    mgBBox_c wireBox;
    if (m_wire != nullptr && m_wire->getBBox(&wireBox)) m_workBox |= wireBox;
    m_workBox += kWorkBoxGrowth;
}

gcRibRegen_c::~gcRibRegen_c() = default;

gcBody_w* gcRibRegen_c::makeRibBody(gcWire_w* /*wire*/, utStatus_c* /*status*/) { return nullptr; }

gcRibRegenNoBody_c::gcRibRegenNoBody_c(gcBody_w* target, gcWire_w* wire, mgUnitVector_c& wireNormal,
                                       mgUnitVector_c& secondDir, int notRead, gcRibSpec_c* spec)
    : gcRibRegen_c(target, wire, wireNormal, secondDir, notRead, spec) {}

gcRibRegenNoBody_c::~gcRibRegenNoBody_c() = default;

// By the time this is reached doRibBody has extended the wire, so this kind leaves the extended
// wire behind and returns no body.
gcBody_w* gcRibRegenNoBody_c::makeRibBody(gcWire_w* /*wire*/, utStatus_c* /*status*/) { return nullptr; }

gcRibRegenThicken_c::gcRibRegenThicken_c(gcBody_w* target, gcWire_w* wire, mgUnitVector_c& wireNormal,
                                         mgUnitVector_c& secondDir, int notRead, gcRibSpec_c* spec)
    : gcRibRegen_c(target, wire, wireNormal, secondDir, notRead, spec) {
    if (m_wire == nullptr || m_spec == nullptr) return;
    int index = 0;
    gcEdge_w* edge = m_wire->getEdgeById(m_spec->getReferenceEdge(), &index);
    mgUnitVector_c tangent;
    // Without the reference edge the root stays at zero and doRibBody refuses the rib.
    if (edge == nullptr || !edge->getMidData(&m_rootPoint, &tangent, nullptr)) return;
    // The cross product lies in the rib's plane, square to the wire: tangent (1,0,0) and wire
    // normal (0,0,1) give (0,-1,0), and the flip turns it to (0,1,0).
    m_materialDir = mgUnitVector_c(tangent * m_wireNormal);
    if (m_spec->hasProp(gcRibFlipMaterial)) m_materialDir = -m_materialDir;
    // A point 2e-6 off the wire, by which makeRibBody tells the two sides of the split disc apart.
    m_materialPoint = m_rootPoint + kMaterialStep * m_materialDir;
}

gcRibRegenThicken_c::~gcRibRegenThicken_c() = default;

// ---- Rib body ------------------------------------------------------------------------------

gcBody_w* gcRibRegen_c::doRibBody(utStatus_c* status) {
    // The status is read as well as written below, so a local one stands in for null.
    utStatus_c local;
    if (status == nullptr) status = &local;
    // Cleared first, so a failed run can't leave mergeRibBody an edge from an earlier body.
    m_resultEdge = nullptr;
    if (m_wire == nullptr || m_spec == nullptr) {
        gc_ribFail(status, gcMsgRibNotMade);
        return nullptr;
    }
    mgPoint_c ends[2];
    // Both are tested because the wire is also returned when one of its extensions has set a
    // failure.
    if (extendWireEnds(m_wire, ends, status) == nullptr || !status->isOk()) return nullptr;
    // The regenerator's own kind decides whether a body is made at all.
    gcBody_w* body = makeRibBody(m_wire, status);
    if (body == nullptr) return nullptr;
    if (m_spec->hasProp(gcRibDraft)) {
        body = draftRibBody(body, status);
        if (body == nullptr) return nullptr;
    }
    // Comes after the draft and before the marker search: findResultEdge picks walls by their
    // marks and may scribe a further edge on one.
    markRibFaces(body);
    m_resultEdge = findResultEdge(body);
    if (m_resultEdge == nullptr) {
        body->destroy();
        gc_ribFail(status, gcMsgRibNotMade);
        return nullptr;
    }
    return body;
}

// Lengthens the wire at both ends so that it can divide the disc. A wire without two ends, such as
// a closed one, is refused.
gcWire_w* gcRibRegen_c::extendWireEnds(gcWire_w* wire, mgPoint_c* /*ends*/, utStatus_c* status) {
    gcEdge_w* e[2] = {nullptr, nullptr};
    int end[2] = {0, 0};
    if (wire == nullptr || wire->getTwoEnds(&e[0], &end[0], &e[1], &end[1]) == 0 || e[0] == nullptr ||
        e[1] == nullptr) {
        gc_ribFail(status, gcMsgRibWireNotOpen);
        return nullptr;
    }
    // The second end by its point: extending the first may merge its edge away.
    const mgPoint_c secondEnd = endPointOf(e[1], end[1]);
    const unsigned long ids[2] = {kFirstExtensionId, kSecondExtensionId};
    for (int i = 0; i < 2; ++i) {
        // The lookup also rewrites end[1], since the edge now found at that point may run the
        // other way; the call below reads the new value.
        gcEdge_w* edge = i == 0 ? e[0] : wireEndAt(wire, secondEnd, &end[1]);
        if (edge == nullptr) continue;
        mgPoint_c endPoint;
        gcEdge_w* extension = nullptr;
        extendWireEnd(wire, edge, end[i], &endPoint, &extension, status);
        // An extension that merged into its end edge comes back null and gets no identifier of its
        // own.
        if (extension != nullptr) extension->assignId(ids[i]);
    }
    return wire;
}

// Scribes a straight line from the wire's end, along the outward tangent, to the far side of a
// cube around the work box, then tries to merge it with the end edge. Failures go into the status,
// while the wire stays in use.
void gcRibRegen_c::extendWireEnd(gcWire_w* wire, gcEdge_w* endEdge, int endIndex, mgPoint_c* /*endPoint*/,
                                 gcEdge_w** newEdge, utStatus_c* status) {
    if (newEdge != nullptr) *newEdge = nullptr;
    if (wire == nullptr || endEdge == nullptr) return;
    const mgPoint_c e = endPointOf(endEdge, endIndex);
    mgUnitVector_c t;
    if (!endEdge->dirAtEndPt(e, &t, 1)) return;
    const mgBBox_c cube(m_workBox.sphCenter(), m_workBox.sphRadius());
    double tMin = 0.0, tMax = 0.0;
    cube.limitRay(e, t, &tMin, &tMax);
    // A negative upper limit means the cube lies wholly behind the end, so there is nothing to
    // extend towards.
    if (tMax < 0.0) return;
    // The point where the ray leaves the cube: from x = 4 along +x in a cube reaching x = 10, tMax
    // is 6 and p lies at x = 10.
    const mgPoint_c p = e + tMax * t;
    // The line runs the way the wire runs through this end (against the outward tangent at the
    // start), so the extension and the end edge meet head to tail and the merge can join them.
    gcLine_w* line = gcLine_w::make(e, endIndex == 0 ? -t : t);
    if (line == nullptr) {
        gc_ribFail(status, gcMsgRibScribeFailed);
        return;
    }
    int body = wire->tag(), curve = line->tag(), ifail = 0;
    gcEntityList_c edges, faces;
    gc_kernelCall([&] { SCRIBE(&body, &curve, e, p, edges, faces, &ifail); });
    // The line served the scribe alone and goes whether that worked or not.
    deleteEntity(curve);
    if (ifail != 0 || edges.count() == 0) {
        gc_ribFail(status, gcMsgRibScribeFailed);
        return;
    }
    gcVertex_w* vertex = endIndex == 0 ? endEdge->startVertex() : endEdge->endVertex();
    // Merging at the shared vertex makes one edge of a straight end and its extension. An arc and
    // its tangent line can't become one curve; when the kernel reports nothing merged, the
    // extension is handed back as an edge of its own.
    int v = gc_tagOf(vertex), fault = 0;
    gc_kernelCall([&] { MERGEN(&v, &fault); });
    if (fault == edsps::FAULT_NOTHING_MERGED && newEdge != nullptr)
        *newEdge = reinterpret_cast<gcEdge_w*>(edges.getAt(0));
    // Tested after the extension is in place, since the added line may be what crosses the wire.
    // The status then stops doRibBody before a body is made.
    if (wire->isSelfIntersecting() != 0) gc_ribFail(status, gcMsgRibWireCrossesItself);
}

// Builds a circular sheet in the wire's plane, splits it along the wire, drops the half away from
// the material, trims it to the draft depth and thickens what is left. The order matters: the
// split needs the identities of the wire's edges, the trim needs the marker line, and the
// thickening works on the one sheet that remains.
gcBody_w* gcRibRegenThicken_c::makeRibBody(gcWire_w* wire, utStatus_c* status) {
    utStatus_c local;
    if (status == nullptr) status = &local;
    // A reference edge that is not on the wire leaves no root and no material side.
    if (wire == nullptr || m_spec == nullptr || m_materialDir.len() < 0.5) {
        gc_ribFail(status, gcMsgRibNotMade);
        return nullptr;
    }
    const mgPoint_c c = m_workBox.sphCenter();
    const double r = m_workBox.sphRadius();
    mgPoint_c centre;
    // The sphere's centre is dropped onto the wire plane and its full radius kept. With radius 5
    // and a plane 3 from the centre, the sphere's section has radius 4, so the disc covers it with
    // room to spare.
    mgPlane_c(m_rootPoint, m_wireNormal).pointPerp(c, &centre);

    PK_AXIS2_sf_t basis;
    for (int i = 0; i < 3; ++i) {
        basis.location[i] = centre[i];
        basis.axis[i] = m_wireNormal[i];
        basis.ref_direction[i] = m_secondDir[i];
    }
    int discTag = 0;
    if (gc_kernelCall([&] { return PK_BODY_create_sheet_circle(r, &basis, &discTag); }) != 0 || discTag == 0) {
        gc_ribFail(status, gcMsgRibNotMade);
        return nullptr;
    }
    gcBody_w* disc = gc_wrap<gcBody_w>(discTag);
    gcEntKeeper_c keeper(disc);
    // Marked while the sheet still has a single face and a single edge, so the first of each is
    // the right one.
    disc->getFirstFace()->setTrackingId(gcRibTrackDiscFace);
    disc->getFirstEdge()->setTrackingId(gcRibTrackDiscBoundary);

    // The wire's edges onto the disc, each taking the identities of its wire edge.
    for (gcEdge_w* wireEdge : gc_ribEdgesOf(wire)) {
        gcCurve_w* curve = wireEdge->getCurve();
        // The scribe gets a copy, which is deleted afterwards, so the wire keeps its own curve.
        gcCurve_w* copy = curve != nullptr ? curve->copy() : nullptr;
        mgPoint_c a, b;
        wireEdge->getEndPts(&a, &b);
        mgPoint_c mid;
        wireEdge->getMidData(&mid, nullptr, nullptr);
        gcFace_w* onto = nullptr;
        // Earlier wire edges may already have split the disc. An answer of 2 is taken as off the
        // face, so the first face answering otherwise receives the edge.
        for (gcFace_w* f : gc_ribFacesOf(disc))
            if (onto == nullptr && f->isPointOn(mid) != 2) onto = f;
        if (onto == nullptr) onto = disc->getFirstFace();
        // A missing curve presets the fault, which skips the scribe and joins the failure path
        // below.
        int face = onto->tag(), c2 = gc_tagOf(copy), ifail = copy == nullptr ? 1 : 0;
        gcEntityList_c edges, faces;
        if (ifail == 0) gc_kernelCall([&] { SCRIBE(&face, &c2, a, b, edges, faces, &ifail); });
        deleteEntity(c2);
        // Exactly one new edge is required, because the wire edge's identities are passed on to a
        // single edge.
        if (ifail != 0 || edges.count() != 1) {
            gc_ribFail(status, gcMsgRibScribeFailed);
            return nullptr;
        }
        wireEdge->propagateEdgeIds(reinterpret_cast<gcEdge_w*>(edges.getAt(0)));
    }

    // The side away from the material goes.
    gcFace_w* away = nullptr;
    for (gcFace_w* f : gc_ribFacesOf(disc))
        if (f->isPointOn(m_materialPoint) == 2) away = f;
    // When every face holds the material point, as with a disc that wasn't split, nothing is
    // removed.
    if (away != nullptr) {
        int face = away->tag(), ifail = 0;
        gc_kernelCall([&] { PIERCE(&face, &ifail); });
    }

    const mgPoint_c m = m_materialPoint;
    // Continues from the material point straight away from the root. Starting 2e-6 off the wire,
    // the line doesn't touch the split and lies on the material side.
    const mgPoint_c m2 = m + kMarkerLineLength * mgUnitVector_c(m - m_rootPoint);
    gcEdge_w* markerLine = disc->getFirstFace() != nullptr ? disc->getFirstFace()->scribeLine(&m, &m2) : nullptr;
    if (markerLine == nullptr) {
        gc_ribFail(status, gcMsgRibNotMade);
        return nullptr;
    }
    markerLine->setTrackingId(gcRibTrackMarkerLine);

    // Has to follow the marker line, by which the face to keep is recognised. It returns nothing,
    // so a failure shows in the status alone.
    cutRibDepth(disc, status);
    if (!status->isOk()) return nullptr;

    const double t = m_spec->thickness();
    // For thickness 4 the front and back offsets are 4 and 0 by default, 2 and 2 for both sides, 0
    // and 4 for the back side. Both sides wins when the two properties are set.
    double front = t, back = 0.0;
    if (m_spec->hasProp(gcRibBothSides)) {
        front = t / 2;
        back = t / 2;
    } else if (m_spec->hasProp(gcRibBackSide)) {
        front = 0.0;
        back = t;
    }
    double tol = t * kThickenTolFactor;
    // Thickness 3 gives 0.03, while 0.00005 would give 5e-7 and is raised to 1e-6. Written as a
    // negated test, it also replaces a tolerance that is not a number.
    if (!(tol > kThickenTolFloor)) tol = kThickenTolFloor;
    int body = disc->tag(), option = 0, passes = 0, result = 0, ifail = 0;
    gcEntityList_c edgeList, wallList, extraList;
    gc_kernelCall([&] {
        THIKEN(&body, &front, &back, &option, &tol, &passes, edgeList, wallList, extraList, &result, &ifail);
    });
    if (ifail != 0 || result != edsps::OFFSET_OK) {
        gc_ribFail(status, gcMsgRibNotMade);
        return nullptr;
    }
    // The sheet has become the solid rib under the same pointer, and from here it belongs to the
    // caller.
    keeper.dontKeep();
    return disc;
}

// Shortens a drafted rib's sheet to stop before its leaning walls would meet. Without the draft
// property the sheet is left as it is.
void gcRibRegen_c::cutRibDepth(gcBody_w* disc, utStatus_c* status) {
    if (disc == nullptr || m_spec == nullptr || !m_spec->hasProp(gcRibDraft)) return;
    const double x = std::tan(m_spec->draftAngle());
    if (x < kDraftTanFloor) return;
    // Both walls lean in by x per unit of depth and so meet at thickness / (2x). Thickness 2 and
    // tangent 0.1 give 10, less the margin 9.99995.
    const double depth = m_spec->thickness() / (2 * x) - kDepthCutMargin;
    const mgUnitVector_c v = m_spec->hasProp(gcRibFlipDraft) ? -m_materialDir : m_materialDir;
    gcPlane_w* plane = gcPlane_w::make(m_rootPoint + depth * v, v);
    if (plane == nullptr) return;
    int n = 0;
    PK_ENTITY_t* cut = nullptr;
    const int fault = gc_kernelCall(
        [&] { return PK_BODY_imprint_plane(disc->tag(), plane->tag(), kDepthCutTolerance, &n, &cut); });
    // The plane was needed for the imprint alone and goes even after a fault.
    deleteEntity(plane->tag());
    std::vector<int> cutEdges = fault == 0 ? gc_takeTags(n, cut) : std::vector<int>();
    // No new edges, after a fault or where the plane misses the sheet, means nothing to trim; the
    // sheet keeps its full depth.
    if (cutEdges.empty()) return;
    // mergeRibBody follows these marks to refuse a rib whose depth cut would still show after the
    // unite.
    for (int e : cutEdges) gc_wrap<gcEdge_w>(e)->setTrackingId(gcRibTrackDepthCut);
    // The piece next to the wire is known by the marker line, which starts at the material point.
    // Without such a face the trim has nothing to keep, so the rib fails.
    gcFace_w* keep = nullptr;
    for (gcFace_w* f : gc_ribFacesOf(disc))
        if (f->getEdgeWithTrackingId(gcRibTrackMarkerLine) != nullptr) keep = f;
    if (keep == nullptr) {
        gc_ribFail(status, gcMsgRibDraftFailed);
        return;
    }
    const PK_ENTITY_t keepFace = keep->tag();
    gc_kernelCall([&] {
        return PK_BODY_trim(disc->tag(), int(cutEdges.size()), cutEdges.data(), 1, &keepFace, 1);
    });
}
