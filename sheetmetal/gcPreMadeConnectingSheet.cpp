// The connecting sheet of a pre-made bend: its cylindrical bend face moved into the flat layout
// with the fixed region, offset to the neutral fibre and unrolled onto a planar sheet spanning
// the two region sheets' bend edges; unrolled B-spline sides that miss those edges are
// stretched onto them.
#include "sheetmetal/gcConnectingSheet.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcConnectingSheetInternal.h"
#include "sheetmetal/gcCylToPlaneMapper.h"
#include "sheetmetal/smgRegion.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcSheet.h"
#include "brep/gcVertex.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgMatrix.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcBodyOffset.h"
#include "modelling/gcSweep.h"
#include "edsps/ki.h"
#include <cmath>
#include <vector>

namespace {

// Bounds two tests: an end shift shorter than this counts as already in place, and a bend angle
// below it counts as flat and is never divided by.
constexpr double kTol = 1e-8;
// The quad is made this many bend-edge lengths longer and wider, so that the unrolled face
// lies well inside it.
constexpr double kEnlarge = 10.0;
// Edge identifiers handed out round the finished sheet's loop: four edges starting at the fixed
// bend edge get 1000, 1500, 2000 and 2500.
constexpr unsigned long kFirstId = 1000, kIdStep = 500;

using smConnect::endOf;
using smConnect::startOf;

// The edges of the face's peripheral loop in loop order.
std::vector<gcEdge_w*> peripheralEdges(const gcFace_w* face) {
    std::vector<gcEdge_w*> out;
    gcLoop_w* loop = face->getPeripheralLoop();
    if (loop == nullptr) return out;
    int n = 0;
    // The array filled by getEdges is released here with gc_MemoryFree, so the pointers are copied
    // out first. A face without a peripheral loop gives an empty list, which needsUnrolling
    // answers with false.
    gcEdge_w** edges = nullptr;
    loop->getEdges(&n, &edges);
    for (int i = 0; i < n && edges != nullptr; ++i) out.push_back(edges[i]);
    gc_MemoryFree(edges);
    return out;
}

// Four edges of which one, before any edge without a curve, is neither a line nor a circle: an
// outline the plain four-sided sheet cannot stand for.
bool needsUnrolling(const std::vector<gcEdge_w*>& edges) {
    if (edges.size() != 4) return false;
    for (gcEdge_w* e : edges) {
        gcCurve_w* c = e->getCurve();
        if (c == nullptr) return false;
        const int kind = c->identity();
        if (kind != gcCurve_w::lineType() && kind != gcCurve_w::circleType()) return true;
    }
    return false;
}

bool isVertexOf(const gcCoEdge_w* c, const gcVertex_w* v) { return c->startVertex() == v || c->endVertex() == v; }

}  // namespace

// Records how far one end of a side edge must move to land on the nearer end of the bend edge.
// With the vertex at 0 and the bend edge's ends at 3 and -1 on one line, the shift is -1; on a tie
// the start point wins. Without a vertex or a target the shift keeps its default value.
void smgEndShift_s::set(gcEdge_w* sideEdge, gcVertex_w* end, gcEdge_w* bendEdge) {
    edge = sideEdge;
    vertex = end;
    target = bendEdge;
    shift = mgVector_c();
    if (vertex == nullptr || target == nullptr) return;
    mgPoint_c s, e;
    target->getEndPts(&s, &e);
    const mgPoint_c p = vertexPoint();
    shift = s - p;
    const mgVector_c toEnd = e - p;
    if (toEnd.len() < shift.len()) shift = toEnd;
}

mgPoint_c smgEndShift_s::vertexPoint() const { return vertex != nullptr ? vertex->point() : mgPoint_c(); }

gcEdge_w* gc_findStretchEdge(gcEdge_w* fixedImage, gcCoEdge_w* fixedBend, gcEdge_w* movingImage,
                             gcCoEdge_w* movingBend, smgEndShift_s* atFixed, smgEndShift_s* atMoving, int forward) {
    // Looks for the one side edge between the images of the two bend edges, walking the loop from
    // the fixed image with next() when forward is 1 and previous() otherwise. Calling it once each
    // way covers both sides of a four-edged outline. The two shift records may be filled even when
    // null is returned.
    if (fixedImage == nullptr || movingImage == nullptr || fixedBend == nullptr || movingBend == nullptr ||
        atFixed == nullptr || atMoving == nullptr)
        return nullptr;
    gcCoEdge_w* a = smConnect::finOf(fixedImage);
    gcCoEdge_w* b = smConnect::finOf(movingImage);
    if (a == nullptr || b == nullptr) return nullptr;
    gcCoEdge_w* s = forward == 1 ? a->next() : a->previous();
    gcCoEdge_w* n = s == nullptr ? nullptr : forward == 1 ? s->next() : s->previous();
    // Exactly one edge may lie between the images; a side made of several pieces is not handled
    // and gives null.
    if (n != b || s->edge() == nullptr) return nullptr;
    gcCurve_w* curve = s->edge()->getCurve();
    if (curve == nullptr || curve->identity() != gcCurve_w::splineCurveType()) return nullptr;
    // The loop direction decides which end of the side comes first, so each end is assigned by the
    // image it shares a vertex with, not by being start or end.
    for (gcVertex_w* v : {s->startVertex(), s->endVertex()}) {
        if (isVertexOf(a, v)) atFixed->set(s->edge(), v, fixedBend->edge());
        else if (isVertexOf(b, v)) atMoving->set(s->edge(), v, movingBend->edge());
    }
    // One end off its target is enough; with both in place null tells the caller that this side
    // needs no stretching.
    if (atFixed->getShift().len() >= kTol || atMoving->getShift().len() >= kTol) return s->edge();
    return nullptr;
}

// Bends a copy of the side's B-spline so that its ends take the two shifts, scribes it onto the
// sheet's first face and drops the smaller piece. Success returns the same sheet pointer, not a
// new body; null leaves the sheet for the caller to destroy.
gcBody_w* gc_stretchSideEdge(gcBody_w* sheet, gcCurve_w* curve, const smgEndShift_s& a, const smgEndShift_s& b) {
    if (sheet == nullptr || curve == nullptr || curve->identity() != gcCurve_w::splineCurveType()) return nullptr;
    int dim = 0, order = 0, n = 0, periodic = 0;
    double* data = nullptr;
    static_cast<gcBcurve_w*>(curve)->getCtrlPtsData(dim, order, n, periodic, &data, 1);
    if (data == nullptr || n < 1 || dim < 3) {
        delete[] data;
        return nullptr;
    }
    // The data block holds n * dim control values followed by the knots, and the knot count
    // depends on periodicity: 5 points of order 4 have 9 knots when open and 6 when periodic.
    const int nKnots = periodic ? n + 1 : n + order;
    std::vector<double> ctrl(data, data + n * dim), knots(data + n * dim, data + n * dim + nKnots);
    delete[] data;

    // The curve may run from either image, so its first control point decides which shift belongs
    // to its start. If it matches neither vertex, p and q keep their defaults.
    const mgPoint_c first(ctrl[0], ctrl[1], ctrl[2]);
    mgVector_c p, q;
    if (first == a.vertexPoint()) {
        p = a.getShift();
        q = b.getShift();
    } else if (first == b.vertexPoint()) {
        p = b.getShift();
        q = a.getShift();
    }
    // Each control point moves by a blend of the shifts, weighted by a knot's place in the knot
    // range. For order 4 and knots 0 0 0 0 0.5 1 1 1 1, the five weights are 0, 0.5, 1, 1, 1: the
    // first point takes p in full and the last takes q. A zero span or an index past the knots
    // gives weight 0.
    const double span = knots.back() - knots.front();
    for (int i = 0; i < n; ++i) {
        const int k = i + order - 1;
        const double w = span != 0.0 && k < nKnots ? (knots[k] - knots.front()) / span : 0.0;
        const mgVector_c move = (1.0 - w) * p + w * q;
        for (int c = 0; c < 3; ++c) ctrl[i * dim + c] += static_cast<const double*>(move)[c];
    }
    gcBcurve_w* stretched = gcBcurve_w::make(dim, order, n, periodic, knots.data(), ctrl.data());
    if (stretched == nullptr) return nullptr;

    gcFace_w* face = sheet->getFirstFace();
    mgPoint_c s, e;
    stretched->getEndPts(&s, &e);
    int target = face != nullptr ? face->tag() : 0, c = stretched->tag(), ifail = 0;
    gcEntityList_c edges, faces;
    gc_kernelCall([&] {
        SCRIBE(&target, &c, static_cast<const double*>(s), static_cast<const double*>(e), edges, faces, &ifail);
    });
    if (ifail != 0 || edges.count() == 0) return nullptr;
    gcFace_w* two[2] = {nullptr, nullptr};
    int count = 0;
    // The new edge must separate two faces; any other count means the scribe did not split the
    // sheet, so there is no strip to remove.
    static_cast<gcEdge_w*>(edges.getAt(0))->getTwoAdjacentFaces(two, &count);
    if (count != 2) return nullptr;
    double area0 = 0.0, area1 = 0.0;
    two[0]->getArea(&area0, 0.0);
    two[1]->getArea(&area1, 0.0);
    // The strip cut off by the slightly moved side is taken to be the smaller piece; sizes are
    // compared without sign.
    return smConnect::deleteSheetFace(std::fabs(area0) < std::fabs(area1) ? two[0] : two[1]) ? sheet : nullptr;
}

// Returns the plain quad when the outline needs no unrolling; otherwise the quad is only the stock
// from which the unrolled outline is cut. Each later failure destroys the temporary bodies still
// held, and *sheet stays null unless csSheetMade is returned.
csStatus_e gcBendData_c::makePreMadeConnectingSheet(const smgCSHelper_c& cs, gcBody_w** sheet) {
    *sheet = nullptr;
    smgRegion_c* fixedRegion = getFixedRegion();
    gcCoEdge_w* fixedBend = findBendCoedge(smConnect::regionSheet(fixedRegion));
    gcCoEdge_w* movingBend = findBendCoedge(smConnect::regionSheet(getMovingRegion()));
    if (fixedBend == nullptr || movingBend == nullptr || preMadeBendFace == nullptr) return csFailed;
    mgPoint_c fs = startOf(fixedBend), fe = endOf(fixedBend), ms = startOf(movingBend), me = endOf(movingBend);
    // Kept before the corners are pushed outwards, because the mapping frame must start at the
    // real bend edge, not at the enlarged quad's corner.
    const mgPoint_c origin = fs;

    const std::vector<gcEdge_w*> outline = peripheralEdges(preMadeBendFace);
    const bool curved = needsUnrolling(outline);
    if (curved) {
        // A bend edge of length 5 gives l = 50: its line grows by 50 at both ends to 105 and moves
        // 50 away from the other flange. The moving side uses its own direction um, so it widens
        // properly whichever way its coedge runs.
        const double l = kEnlarge * mgVector_c(fe - fs).len();
        const mgUnitVector_c u(fe - fs);
        fs = fs - l * u - l * fixedToMovingDir;
        fe = fe + l * u - l * fixedToMovingDir;
        const double lm = kEnlarge * mgVector_c(me - ms).len();
        const mgUnitVector_c um(me - ms);
        ms = ms - lm * um + lm * fixedToMovingDir;
        me = me + lm * um + lm * fixedToMovingDir;
    }
    gcBody_w* quad = gc_makeQuadSheet(fs, fe, ms, me);
    if (!curved) {
        *sheet = quad;
        return quad != nullptr ? csSheetMade : csFailed;
    }
    // The neutral fibre's distance from the inner bend face; a flat bend has none.
    const double x = bendAngle >= kTol ? cs.zoneWidth / bendAngle - bendRadius : -1.0;
    int loops = preMadeBendFace->getLoops(nullptr);
    if (quad == nullptr || x < 0.0 || loops != 1 || fixedRegion == nullptr || fixedRegion->getTopFace() == nullptr) {
        smConnect::destroyBodies({quad});
        return csFailed;
    }

    gcFace_w* bendFace = preMadeBendFace;
    gcBody_w* s = gcSheet_w::makeFromFaces(&bendFace, 1, 1);
    if (s == nullptr) {
        smConnect::destroyBodies({quad});
        return csFailed;
    }
    const int sharesFixedTop = gcFace_w::commonEdge(bendFace, fixedRegion->getTopFace(), nullptr) != nullptr ? 1 : 0;
    const mgXform_c& flat = fixedRegion->getFlatXform();
    mgUnitVector_c t(fixedRegion->getTopFace()->normal());
    t *= flat;
    s->applyXform(flat);
    const int reverse = fixedRegion->reverseThickenDir();
    const mgUnitVector_c o = reverse ? mgUnitVector_c(-t) : t;
    // The shift by one thickness is applied when the bend face touches the fixed top face and
    // thickening is reversed, or when neither holds. In the two mixed cases the face stays where
    // the flat transform put it.
    if (sharesFixedTop == reverse) s->applyXform(mg_TranslateXform(thickness * o));

    utStatus_c offset;
    gcBody_w* s2 = gc_offsetBody(s, x, 1, 0, &offset);
    if (s2 == nullptr || !offset.isOk()) {
        smConnect::destroyBodies({quad, s, s2});
        return csFailed;
    }
    // Offsetting changes the radius but also moves the cylinder's tangent line by x along the
    // sheet normal; this slide takes it back, so that the cylinder touches the layout plane again.
    s2->applyXform(mg_TranslateXform(sharesFixedTop ? x * t : -x * t));
    gcFace_w* cylinder = s2->getFirstFace();

    mgVector_c down = -o;
    gcBody_w* p = gc_makeSweepProfileSheet(quad, &down, nullptr);
    smConnect::destroyBodies({quad});
    if (p == nullptr) {
        smConnect::destroyBodies({s, s2});
        return csFailed;
    }
    const mgUnitVector_c d(bendLineEnd - bendLineStart);
    gcCylToPlaneMapper_c mapper;
    mapper.cylinderFace = cylinder;
    mapper.planeFace = p->getFirstFace();
    // The frame's rows are the bend line, the direction across it and their cross product, which
    // is the axis, across and normal order the plane and cylinder mapping works in.
    mapper.xform = mg_RestoreXform(mgMatrix_c(d, fixedToMovingDir, mgUnitVector_c(d * fixedToMovingDir)),
                                   mgVector_c(origin - mgPoint_c()), 1.0);
    mapper.mode = 1;
    const int mapped = mapper.map();
    // The mapper holds a face of s2, so these bodies may go only after map() has run.
    smConnect::destroyBodies({s, s2});
    if (mapped == 0) {
        smConnect::destroyBodies({p});
        return csFailed;
    }

    int kF = 0, kM = 0;
    gcEdge_w* matchF = gc_findMatchedEdge(fixedBend->edge(), p, &kF);
    gcEdge_w* matchM = gc_findMatchedEdge(movingBend->edge(), p, &kM);
    if (matchF == nullptr || matchM == nullptr) {
        smConnect::destroyBodies({p});
        return csFailed;
    }
    if (kF != 1 || kM != 1) {
        // Both sides are looked up before either is stretched, since scribing changes the loop
        // that the search walks. When neither needs moving, p goes on unchanged.
        smgEndShift_s a1, a2, b1, b2;
        gcEdge_w* a = gc_findStretchEdge(matchF, fixedBend, matchM, movingBend, &a1, &a2, 1);
        gcEdge_w* b = gc_findStretchEdge(matchF, fixedBend, matchM, movingBend, &b1, &b2, 0);
        gcBody_w* stretched = p;
        if (a != nullptr) stretched = gc_stretchSideEdge(stretched, a->getCurve(), a1, a2);
        if (b != nullptr && stretched != nullptr) stretched = gc_stretchSideEdge(stretched, b->getCurve(), b1, b2);
        if (stretched == nullptr) {
            // A failed stretch leaves no sheet behind.
            smConnect::destroyBodies({p});
            return csFailed;
        }
    }
    gcEdge_w* start = gc_findMatchedEdge(fixedBend->edge(), p, nullptr);
    if (start == nullptr) {
        smConnect::destroyBodies({p});
        return csFailed;
    }
    p->mend(1);
    // Looked up again so that the walk does not start from an edge pointer taken before mend.
    start = gc_findMatchedEdge(fixedBend->edge(), p, nullptr);
    gcCoEdge_w* first = start != nullptr ? smConnect::finOf(start) : nullptr;
    if (first == nullptr) {
        smConnect::destroyBodies({p});
        return csFailed;
    }
    unsigned long id = kFirstId;
    gcCoEdge_w* c = first;
    do {
        if (gcEdge_w* e = c->edge()) e->assignId(id);
        // The identifier advances even past a coedge without an edge, so the numbers follow the
        // position in the loop.
        id += kIdStep;
        c = c->next();
    } while (c != nullptr && c != first);
    *sheet = p;
    return csSheetMade;
}
