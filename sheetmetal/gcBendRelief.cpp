// Bend reliefs: which bend ends need one, the frame of the relief at a single end or at the
// corner of two linked ends, the rectangle and four-edge tools built from it, and the cut.
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendEnd.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgIntersect.h"
#include "modelling/gcSweep.h"
#include "edsps/pk.h"
#include <algorithm>
#include <cmath>

namespace {

// The written right angle the bend formulas use, and the window about it in which two linked
// bends get a corner relief.
constexpr double kRightAngle = 1.5707963267949;
constexpr double kCornerAngleLow = 1.5707963267849;
constexpr double kCornerAngleHigh = 1.5707963268049;
constexpr double kPerpendicular = 1e-8;
// The corner's outline is this much longer along the end's own bend side.
constexpr double kCornerStretch = 1.1;
// The tool reaches this share of the thickness below the sheet.
constexpr double kDepthFactor = 1.01;
constexpr double kWidening = 0.01;
// Edge ids of a tool: from 1 at end 1, from 100001 at end 0.
constexpr unsigned long kEndOneIds = 1, kEndZeroIds = 100001;

mgUnitVector_c faceNormalOf(const gcCoEdge_w* c) {
    gcLoop_w* loop = c != nullptr ? c->loop() : nullptr;
    gcFace_w* face = loop != nullptr ? loop->face() : nullptr;
    return face != nullptr ? mgUnitVector_c(face->normal()) : mgUnitVector_c();
}

mgUnitVector_c startToEnd(const gcCoEdge_w* c) {
    mgPoint_c s, e;
    c->getEndPts(&s, &e);
    return mgUnitVector_c(e - s);
}

mgPoint_c endPointOf(const gcCoEdge_w* c) {
    mgPoint_c s, e;
    c->getEndPts(&s, &e);
    return e;
}

// The edge's direction at the vertex; (0, 0, 0) when it cannot be told.
mgUnitVector_c edgeDirAt(const gcCoEdge_w* c, gcVertex_w* v) {
    mgUnitVector_c d;
    gcEdge_w* edge = c != nullptr ? c->edge() : nullptr;
    if (edge == nullptr || !edge->dirAtEndPt(v, &d, 0)) return mgUnitVector_c();
    return d;
}

// The tool's ids go round its profile from the given edge.
unsigned long firstIdAt(int endIndex) { return endIndex != 0 ? kEndOneIds : kEndZeroIds; }

// Sweeps the profile from its rise above the face down through the sheet, drops the profile
// and lets the host name the cap faces; null when the sweep fails.
gcBody_w* sweepTool(gcBendEnd_c* end, gcBody_w* profile, const mgUnitVector_c& normal, double depth) {
    mgVector_c along = -depth * normal;
    gcEntityList_c lateral, caps;
    gcBody_w* tool = gc_GenericSweep(profile, &along, &lateral, &caps, nullptr);
    profile->destroy();
    if (tool != nullptr && gcBendEnd_c::pAssignEndIds != nullptr) gcBendEnd_c::pAssignEndIds(end, &caps);
    return tool;
}

}  // namespace

// ---- The bend's members ----------------------------------------------------------------------

int gcBendData_c::needsRelief(int which) {
    if (preMadeBendFace != nullptr) return 0;
    if (which == 0 || which == 1) return end[which].needsRelief();
    return end[0].needsRelief() || end[1].needsRelief() ? 1 : 0;
}

int gcBendData_c::addAutoRelief(int which, double reliefFactor, gcBody_w** newBody) {
    if (which != 0 && which != 1) {
        if (newBody != nullptr) *newBody = nullptr;
        return 0;
    }
    return end[which].addAutoRelief(reliefFactor, newBody);
}

// ---- The end's members -----------------------------------------------------------------------

int gcBendEnd_c::addAutoRelief(double reliefFactor, gcBody_w** newBody) {
    if (newBody != nullptr) *newBody = nullptr;
    // The shared corner relief was cut from the other side already.
    if (intersectingEnd != nullptr && intersectingEnd->relieved == 1) {
        relieved = 1;
        return 1;
    }
    gcBody_w* tool = makeReliefTool(reliefFactor);
    if (tool == nullptr) return 0;
    gcEdge_w* edge = coedge != nullptr ? coedge->edge() : nullptr;
    gcBody_w* part = edge != nullptr ? edge->getBody() : nullptr;
    if (part == nullptr) {
        tool->destroy();
        return 0;
    }
    gcBody_w* kept = nullptr;
    const utStatus_c status = part->subtract(tool, nullptr, &kept);
    // A failed boolean leaves its tool alive; the caller never sees it.
    if (tool->isValid()) tool->destroy();
    if (kept != nullptr && kept != part && newBody != nullptr) *newBody = kept;
    if (!status.isOk()) return 0;
    relieved = 1;
    return 1;
}

gcBody_w* gcBendEnd_c::makeReliefTool(double reliefFactor) {
    mgPoint_c origin;
    mgUnitVector_c dirA[2], dirB[2], normal;
    double extentA = 0.0, extentB = 0.0, rise = 0.0;
    switch (getReliefFrame(&origin, dirA, dirB, &normal, &extentA, &extentB, &rise, reliefFactor)) {
        case 1: return makeRectReliefTool(origin, dirA, dirB, normal, extentA, extentB, rise, reliefFactor);
        case 2: return makeQuadReliefTool(origin, dirA, dirB, normal, extentA, extentB, rise, reliefFactor);
        default: return nullptr;
    }
}

int gcBendEnd_c::getReliefFrame(mgPoint_c* origin, mgUnitVector_c* dirA, mgUnitVector_c* dirB,
                                mgUnitVector_c* normal, double* extentA, double* extentB, double* rise,
                                double reliefFactor) {
    if (owner == nullptr) return 0;
    *extentB = 0.0;
    *rise = owner->getSetback();
    if (intersectingEnd != nullptr) {
        const int kind =
            getCornerReliefFrame(intersectingEnd, origin, dirA, dirB, normal, extentA, extentB, rise, reliefFactor);
        if (intersectingEnd->owner != nullptr) *rise = std::max(owner->getSetback(), intersectingEnd->owner->getSetback());
        return kind;
    }
    if ((endKind != 2 && endKind != 3) || !isValid()) return 0;

    // sel 1 draws the relief on the face of the other side.
    int sel = 0;
    if (endKind == 3) {
        sel = previousConvex ? 1 : 0;
    } else {
        const mgUnitVector_c d = edgeDirAt(coedge, coedge->startVertex());
        const double c0 = std::fabs(edgeDirAt(previous, previous->endVertex()) % d);
        const double c1 = std::fabs(edgeDirAt(next, next->startVertex()) % d);
        sel = c0 < c1 ? 1 : 0;
    }
    // Out of the bend through this end.
    dirB[0] = -startToEnd(coedge);
    *normal = faceNormalOf(sel ? otherCoedge : coedge);
    if (endKind == 3) {
        // K runs from the bend's end vertex outward along the non-convex neighbour edge.
        gcCoEdge_w* k = sel ? next : previous->partner();
        if (k == nullptr) return 0;
        *origin = endPointOf(k);
        dirA[0] = -startToEnd(k);
        *extentA = owner->getSetback() + owner->getThicknessRun();
    } else {
        dirA[0] = mgUnitVector_c(dirB[0] * *normal);
        if (sel) dirA[0] = -dirA[0];
        *origin = endPointOf(previous);
        *extentA = owner->getSetback();
    }
    return 1;
}

int gcBendEnd_c::getCornerReliefFrame(gcBendEnd_c* linked, mgPoint_c* origin, mgUnitVector_c* dirA,
                                      mgUnitVector_c* dirB, mgUnitVector_c* normal, double* extentA,
                                      double* extentB, double* /*rise*/, double reliefFactor) {
    const gcBendData_c* e = owner;
    const gcBendData_c* l = linked != nullptr ? linked->owner : nullptr;
    int sE = 2, sL = 2;
    if (e == nullptr || l == nullptr || !e->findCommonSide(*l, &sE, &sL)) return 0;

    *normal = faceNormalOf(e->coedge[sE]);
    dirA[0] = e->sideDir[sE];
    *extentA = kCornerStretch * (e->getSetback() + e->getThicknessRun());
    dirB[0] = -l->sideDir[sL];
    *extentB = l->getSetback() + l->getThicknessRun();

    const double reach = reliefFactor * e->thickness;
    mgPoint_c corner;
    // Without the corner of the two setback lines there is no place for the outline.
    if (e->intersectSetbackLines(l, sE, sL, &corner, nullptr, nullptr, reach) != mgIntOnePoint) return 0;
    *origin = corner - *extentA * dirA[0] - reach * dirB[0];
    *extentB += reach;

    dirB[1] = e->bendDir[sE];
    dirA[1] = l->bendDir[sL];
    if (mgUnitVector_c(dirA[0] * dirB[0]) % *normal < 0.0) {
        dirA[1] = -dirA[1];
        dirB[1] = -dirB[1];
    }
    for (const gcBendData_c* b : {e, l})
        if (b->bendAngle > kCornerAngleHigh || b->bendAngle < kCornerAngleLow) return 3;
    return std::fabs(dirA[0] % dirB[0]) <= kPerpendicular ? 1 : 2;
}

int gcBendEnd_c::needsWiderRelief() const {
    if (endKind != 3) return 0;
    const gcCoEdge_w *c0 = nullptr, *c1 = nullptr;
    gcVertex_w* v = nullptr;
    if (!nextConvex && next != nullptr) {
        c0 = next;
        c1 = next->next();
        v = next->endVertex();
    } else if (!previousConvex && previous != nullptr) {
        c0 = previous;
        c1 = previous->previous();
        v = previous->startVertex();
    }
    if (c1 == nullptr || v == nullptr) return 0;
    // Each edge's direction at v, turned to run like its coedge.
    mgUnitVector_c d0 = edgeDirAt(c0, v), d1 = edgeDirAt(c1, v);
    if (!c0->sameDirectionAsEdge()) d0 = -d0;
    if (!c1->sameDirectionAsEdge()) d1 = -d1;
    const double a = mg_AngleBetween(d0, d1);
    return a - kRightAngle > 1e-8 || a < 1e-8 ? 1 : 0;
}

gcBody_w* gcBendEnd_c::makeRectReliefTool(const mgPoint_c& origin, const mgUnitVector_c* dirA,
                                          const mgUnitVector_c* dirB, const mgUnitVector_c& normal, double extentA,
                                          double extentB, double rise, double reliefFactor) {
    if (owner == nullptr) return nullptr;
    if (std::fabs(dirA[0] % dirB[0]) > kPerpendicular) return nullptr;
    const double t = owner->thickness, reach = reliefFactor * t;
    double lengthA = extentA + reach;
    const double lengthB = extentB + reach, height = rise + reach;
    mgPoint_c corner = origin + height * normal;
    mgPoint_c centre = corner + 0.5 * lengthB * dirB[0] + 0.5 * lengthA * dirA[0];
    if (needsWiderRelief()) {
        // Grown on its far side.
        const double w = kWidening * lengthA;
        corner -= w * dirA[0];
        centre -= 0.5 * w * dirA[0];
        lengthA += w;
    }
    if (std::fabs(normal % dirA[0]) >= kPerpendicular) return nullptr;
    const mgUnitVector_c axis(normal - (normal % dirA[0]) * dirA[0]);

    PK_AXIS2_sf_t basis;
    for (int i = 0; i < 3; ++i) {
        basis.location[i] = static_cast<const double*>(centre)[i];
        basis.axis[i] = static_cast<const double*>(axis)[i];
        basis.ref_direction[i] = static_cast<const double*>(dirA[0])[i];
    }
    PK_ENTITY_t sheetTag = 0;
    const PK_ERROR_code_t fault =
        gc_kernelCall([&] { return PK_BODY_create_sheet_rectangle(lengthA, lengthB, &basis, &sheetTag); });
    if (fault != 0 || sheetTag == 0) return nullptr;
    gcBody_w* sheet = gc_wrap<gcBody_w>(sheetTag);

    // The ids go round the loop from the edge that ends in the corner.
    gcFace_w* face = sheet->getFirstFace();
    gcLoop_w* loop = face != nullptr ? face->getFirstLoop() : nullptr;
    gcCoEdge_w* first = loop != nullptr ? loop->getFirstCoEdge() : nullptr;
    gcCoEdge_w* atCorner = nullptr;
    for (gcCoEdge_w* c = first; c != nullptr;) {
        if (endPointOf(c) == corner) {
            atCorner = c;
            break;
        }
        c = c->next();
        if (c == first) break;
    }
    if (atCorner == nullptr) {
        sheet->destroy();
        return nullptr;
    }
    unsigned long id = firstIdAt(endIndex);
    gcCoEdge_w* c = atCorner;
    do {
        if (gcEdge_w* edge = c->edge()) edge->assignId(id);
        ++id;
        c = c->next();
    } while (c != nullptr && c != atCorner);
    return sweepTool(this, sheet, normal, kDepthFactor * t + height);
}

gcBody_w* gcBendEnd_c::makeQuadReliefTool(const mgPoint_c& origin, const mgUnitVector_c* dirA,
                                          const mgUnitVector_c* dirB, const mgUnitVector_c& normal, double extentA,
                                          double extentB, double rise, double reliefFactor) {
    if (owner == nullptr) return nullptr;
    const double t = owner->thickness, reach = reliefFactor * t;
    mgPoint_c p0 = origin + reach * dirB[0] + extentA * dirA[0];
    const mgPoint_c pc = p0;
    const double lengthA = extentA + reach, height = rise + reach, lengthB = extentB + reach;
    mgPoint_c p2;
    const double theta = mg_AngleBetween(-dirA[1], dirB[1]);
    if (theta < kRightAngle) {
        p0 -= lengthA * dirA[0];
        p0 += reach * dirB[1];
        p2 = pc + lengthB * dirB[0] - reach * dirA[1];
    } else {
        const double k = std::cos(theta - kRightAngle);
        // Directions that run back on each other give no outline.
        if (std::fabs(k) < 1e-8) return nullptr;
        p0 += (lengthA / k) * dirA[1] + reach * dirB[1];
        p2 = pc - (lengthB / k) * dirB[1] - reach * dirA[1];
    }
    p0 += height * normal;
    p2 += height * normal;
    mgPoint_c p1, p3;
    if (mg_LineIntLine(p0, dirA[0], p2, -dirB[0], &p1) != mgIntOnePoint ||
        mg_LineIntLine(p2, dirA[1], p0, -dirB[1], &p3) != mgIntOnePoint)
        return nullptr;

    const mgPoint_c corners[4] = {p0, p1, p2, p3};
    gcEdge_w* edges[4] = {nullptr, nullptr, nullptr, nullptr};
    unsigned long id = firstIdAt(endIndex);
    for (int i = 0; i < 4; ++i) {
        edges[i] = gcEdge_w::make(corners[i], corners[(i + 1) % 4]);
        if (edges[i] == nullptr) {
            for (int j = 0; j < i; ++j) edges[j]->destroy();
            return nullptr;
        }
        edges[i]->assignId(id++);
    }
    // The wire consumes the edges' bodies, also when it fails.
    gcBody_w* wire = gcBody_w::makeEwire(4, edges, nullptr, 1, nullptr, nullptr, 0);
    if (wire == nullptr) return nullptr;
    return sweepTool(this, wire, normal, kDepthFactor * t + height);
}
