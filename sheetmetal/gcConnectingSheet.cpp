// Connecting sheets of a bend: the loop over the merged bends, the choice by bend type, the
// outline that follows the region sheets' side edges and the plain four-sided sheet.
#include "sheetmetal/gcConnectingSheet.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcConnectingSheetInternal.h"
#include "sheetmetal/smgRegion.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/pk.h"
#include "mathgeom/mgIntersect.h"
#include "mathgeom/mgPlane.h"
#include <cmath>
#include <vector>

namespace {

// Serves as a distance and, in the corner test of the outline, also as a tolerance on line
// parameters, which are fractions of the neighbour edge's length.
constexpr double kTol = 1e-8;
constexpr unsigned long kFixedEdgeId = 1000, kQuadSideId = 1500, kMovingEdgeId = 2000, kQuadBackId = 2500;

bool bothZero(const smgCSHelper_c& cs) { return std::fabs(cs.lengthA) < kTol && std::fabs(cs.zoneWidth) < kTol; }

// The line edges through the points in turn, closed back to the first, with the ids, made
// into one wire sheet; null (nothing left behind) when an edge or the wire cannot be made.
gcBody_w* polygonSheet(const std::vector<mgPoint_c>& points, const std::vector<unsigned long>& ids) {
    // Edge i runs from point i to the next one and takes ids[i], so ids must hold as many entries
    // as points; the last entry belongs to the closing edge.
    const int n = static_cast<int>(points.size());
    std::vector<gcEdge_w*> edges(n, nullptr);
    for (int i = 0; i < n; ++i) {
        edges[i] = gcEdge_w::make(points[i], points[(i + 1) % n]);
        if (edges[i] == nullptr) {
            for (int j = 0; j < i; ++j) edges[j]->destroy();
            return nullptr;
        }
        edges[i]->assignId(ids[i]);
    }
    // The wire consumes the edges' bodies, also when it fails.
    return gcBody_w::makeEwire(n, edges.data(), nullptr, 1, nullptr, nullptr, 0);
}

using smConnect::endOf;
using smConnect::startOf;

}  // namespace

// ---- Shared pieces -------------------------------------------------------------------------

namespace smConnect {

int largestComponent(const mgVector_c& v) {
    const double* c = static_cast<const double*>(v);
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(c[i]) > std::fabs(c[k])) k = i;
    return k;
}

// The division uses the largest coordinate to keep the divisor away from zero. With v = (0, 4, 1)
// and x - origin = (0, 2, 0.5) it reads y and gives 2 / 4 = 0.5. The other coordinates are not
// looked at, so x must already lie on the line.
double paramAlong(const mgPoint_c& x, const mgPoint_c& origin, const mgVector_c& v) {
    const int k = largestComponent(v);
    const double d = static_cast<const double*>(v)[k];
    if (d == 0.0) return 0.0;
    return static_cast<const double*>(mgVector_c(x - origin))[k] / d;
}

// An edge can carry several tracking marks, so they are searched until one holds this very bend;
// the comparison is by pointer.
bool isTrackedBy(gcEdge_w* edge, const gcBendData_c* bend) {
    gcAttrib_w** marks = nullptr;
    const int n = gcAttrib_w::getAllFromEntity(edge, gcPointerAttrib_w::trackEdge_ad, &marks);
    bool found = false;
    for (int i = 0; i < n && marks != nullptr && !found; ++i)
        found = static_cast<gcPointerAttrib_w*>(marks[i])->getPointer() == bend;
    gcAttrib_w::freeAttribList(marks);
    return found;
}

void trackBy(gcEdge_w* edge, gcBendData_c* bend) {
    gcPointerAttrib_w::makeAttribute(edge, gcPointerAttrib_w::trackEdge_ad, bend);
}

gcCoEdge_w* finOf(const gcEdge_w* edge) {
    if (edge == nullptr) return nullptr;
    if (gcCoEdge_w* c = edge->coEdge()) return c;
    int n = 0;
    gcCoEdge_w** fins = nullptr;
    edge->getCoEdges(&n, &fins);
    gcCoEdge_w* first = n > 0 && fins != nullptr ? fins[0] : nullptr;
    gc_MemoryFree(fins);
    return first;
}

mgPoint_c startOf(const gcCoEdge_w* c) {
    mgPoint_c s, e;
    c->getEndPts(&s, &e);
    return s;
}

mgPoint_c endOf(const gcCoEdge_w* c) {
    mgPoint_c s, e;
    c->getEndPts(&s, &e);
    return e;
}

void destroyBodies(std::initializer_list<gcBody_w*> bodies) {
    for (gcBody_w* b : bodies)
        if (b != nullptr && b->isValid()) b->destroy(1);
}

bool deleteSheetFace(gcFace_w* face) {
    const int tag = face != nullptr ? face->tag() : 0;
    return gc_kernelCall([&] { return PK_FACE_delete_from_sheet_body(tag); }) == 0;
}

gcBody_w* regionSheet(const smgRegion_c* region) { return region != nullptr ? region->getSheet() : nullptr; }

}  // namespace smConnect

gcBody_w* gc_makeQuadSheet(const mgPoint_c& p0, const mgPoint_c& p1, const mgPoint_c& p2, const mgPoint_c& p3) {
    // The first three points fix the plane, which leaves p3 as the only one to test.
    const mgUnitVector_c n(mgVector_c(mgUnitVector_c(p1 - p0) * mgUnitVector_c(p2 - p1)));
    if (!mgPlane_c(p0, n).isPointOn(p3, kTol)) return nullptr;
    mgPoint_c q[4] = {p0, p1, p2, p3};
    // When both segments run the same way, the ends of the second are swapped so that the loop
    // does not cross itself. Segments (0,0)->(4,0) and (0,2)->(4,2) give the loop (0,0), (4,0),
    // (4,2), (0,2).
    if (mgVector_c(p1 - p0).isSameDirection(p3 - p2)) {
        q[2] = p3;
        q[3] = p2;
    }
    mgPoint_c x;
    // The lines of the two connecting sides may meet, but not within the side q[1]->q[2]. For
    // (0,0), (4,0), (3,2), (1,2) they meet at (2,4), where t = 4 / 2 = 2, so the trapezoid is
    // accepted; t from 0 to 1 refuses it. Parallel sides, as in a rectangle, pass.
    switch (mg_LineIntLine(q[1], q[2] - q[1], q[3], q[0] - q[3], &x)) {
        case mgIntNoIntersection:
        case mgIntLinesParallel: break;
        case mgIntOnePoint: {
            const double t = smConnect::paramAlong(x, q[1], q[2] - q[1]);
            if (t >= 0.0 && t <= 1.0) return nullptr;
            break;
        }
        default: return nullptr;
    }
    return polygonSheet({q[0], q[1], q[2], q[3]}, {kFixedEdgeId, kQuadSideId, kMovingEdgeId, kQuadBackId});
}

// ---- The bend's members --------------------------------------------------------------------

gcCoEdge_w* gcBendData_c::findBendCoedge(gcBody_w* sheet) const {
    // The first edge in body order that carries this bend's mark wins. Its coedge may run either
    // way along the bend, so callers compare directions before they pair two of them.
    if (sheet == nullptr || !sheet->isValid()) return nullptr;
    for (gcEdge_w* e = sheet->getFirstEdge(); e != nullptr; e = e->getNextInBody())
        if (smConnect::isTrackedBy(e, this)) return smConnect::finOf(e);
    return nullptr;
}

// This bend comes first, then the adjacent ones in list order. A failure stops the loop but leaves
// the sheets made so far in the list; otherwise the status returned is that of the last bend
// handled.
csStatus_e gcBendData_c::makeConnectingSheets(const smgCSHelper_c& cs) {
    csStatus_e r = makeConnectingSheet(cs, &connectingSheets);
    if (r == csFailed) return r;
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) {
        // The adjacent bend's sheet joins this bend's list.
        r = adjacentAt(i)->makeConnectingSheet(cs, &connectingSheets);
        if (r == csFailed) return r;
    }
    return r;
}

csStatus_e gcBendData_c::makeConnectingSheet(const smgCSHelper_c& cs, suPtrArray* sheets) {
    gcBody_w* sheet = nullptr;
    int r = csFailed;
    if (type == preMadeBend) {
        r = makePreMadeConnectingSheet(cs, &sheet);
    } else {
        // The trim runs before any bend coedge is looked up, so the end points used below are
        // those of the trimmed region sheets.
        if (std::fabs(cs.zoneWidth - cs.lengthA) > kTol && needsRelief(-1) == 0 &&
            trimRegionSheets(cs, 1.0) == csFailed)
            return csFailed;
        if (cs.quadOnly == 0) {
            r = makeOutlineSheet(cs, &sheet);
        } else if (bothZero(cs)) {
            // Tested before the coedges are looked up, so a zone without width is reported as
            // nothing to make even if a region sheet has no marked edge.
            r = csNothingToMake;
        } else {
            gcCoEdge_w* f = findBendCoedge(smConnect::regionSheet(getFixedRegion()));
            gcCoEdge_w* m = findBendCoedge(smConnect::regionSheet(getMovingRegion()));
            if (f == nullptr || m == nullptr) return csFailed;
            sheet = gc_makeQuadSheet(startOf(f), endOf(f), startOf(m), endOf(m));
            r = sheet != nullptr ? csSheetMade : csFailed;
        }
    }
    // The flag is raised only when a sheet came out; a bend with nothing to make leaves it as it
    // was.
    if (sheet != nullptr) {
        if (sheets != nullptr) sheets->Add(sheet);
        connectingSheetsDone = 1;
    }
    return static_cast<csStatus_e>(r);
}

// Builds the loop from the fixed bend edge across to the moving one and back, adding a corner on
// either side where the region outlines, prolonged into the bend zone, meet before the far bend
// edge. Without such corners the result has four sides.
int gcBendData_c::makeOutlineSheet(const smgCSHelper_c& cs, gcBody_w** sheet) {
    *sheet = nullptr;
    if (bothZero(cs)) return csNothingToMake;
    gcCoEdge_w* f = findBendCoedge(smConnect::regionSheet(getFixedRegion()));
    gcCoEdge_w* m = findBendCoedge(smConnect::regionSheet(getMovingRegion()));
    if (f == nullptr || m == nullptr) return csFailed;
    const mgPoint_c fs = startOf(f), fe = endOf(f), ms = startOf(m), me = endOf(m);
    // These are the side edges touching the bend edges: pF ends at fs and nF starts at fe,
    // likewise pM at ms and nM at me. The corner test prolongs them as lines, so a single missing
    // or curved one sends the whole bend to the plain four-sided sheet.
    gcCoEdge_w *pF = f->previous(), *nF = f->next(), *pM = m->previous(), *nM = m->next();
    for (gcCoEdge_w* c : {pF, nF, pM, nM}) {
        if (c == nullptr || c->edge() == nullptr || !c->edge()->isLinear()) {
            *sheet = gc_makeQuadSheet(fs, fe, ms, me);
            return *sheet != nullptr ? csSheetMade : csFailed;
        }
    }
    // With fs = (0,0), fe = (4,0), ms = (0,2), me = (4,2) both run the same way, so the loop goes
    // from fe to m0 = me and back through m1 = ms. The side edge at me is then nM and the one at
    // ms is pM.
    const bool sameWay = mgVector_c(fe - fs).isSameDirection(me - ms);
    // The moving bend edge is walked back against the fixed one.
    const mgPoint_c m0 = sameWay ? me : ms, m1 = sameWay ? ms : me;
    gcCoEdge_w* afterFixed = sameWay ? nM : pM;   // the moving side edge met after Fe
    gcCoEdge_w* beforeFixed = sameWay ? pM : nM;  // the one met before Fs
    const mgVector_c movingDir = me - ms;

    // A corner where the neighbour's line meets the other sheet's side edge before it reaches
    // the moving bend edge; from is the neighbour's point on the fixed bend edge.
    auto corner = [&](gcCoEdge_w* neighbour, gcCoEdge_w* otherSide, const mgPoint_c& from, mgPoint_c* x) {
        const mgPoint_c a = startOf(neighbour);
        const mgVector_c v = endOf(neighbour) - a;
        mgPoint_c x3;
        if (mg_LineIntLine(a, v, startOf(otherSide), endOf(otherSide) - startOf(otherSide), x) != mgIntOnePoint ||
            mg_LineIntLine(a, v, ms, movingDir, &x3) != mgIntOnePoint)
            return false;
        // Both parameters count from the neighbour's point on the fixed bend edge; they must have
        // the same sign, with x the nearer. Take fe = (4,0), a neighbour running down to (4,-5),
        // the moving edge on y = 2 and its side edge on the line through (5,2) and (7,4). Then x =
        // (4,1), t = -0.2 and t3 = -0.4, so x becomes a corner. An x lying on either bend line
        // adds no point and is turned down.
        const double t = smConnect::paramAlong(*x, from, v), t3 = smConnect::paramAlong(x3, from, v);
        return std::fabs(t) > kTol && t * t3 > 0.0 && std::fabs(t3 - t) >= kTol && std::fabs(t3) > std::fabs(t);
    };

    // points and ids grow together, each id naming the edge that leaves the point of the same
    // index. Without corners the ids are 1000, 1001, 2000, 2001; with both they are 1000, 1001,
    // 1002, 2000, 2001, 2002.
    std::vector<mgPoint_c> points{fs, fe};
    std::vector<unsigned long> ids{kFixedEdgeId};
    unsigned long id = kFixedEdgeId;
    mgPoint_c x1, x2;
    if (corner(nF, afterFixed, fe, &x1)) {
        points.push_back(x1);
        ids.push_back(++id);
    }
    points.push_back(m0);
    ids.push_back(++id);
    points.push_back(m1);
    ids.push_back(kMovingEdgeId);
    id = kMovingEdgeId;
    if (corner(pF, beforeFixed, fs, &x2)) {
        points.push_back(x2);
        ids.push_back(++id);
    }
    // This id has no point of its own: it belongs to the edge that closes the loop back to fs.
    ids.push_back(++id);
    *sheet = polygonSheet(points, ids);
    // A wire that cannot be made is no sheet.
    return *sheet != nullptr ? csSheetMade : csFailed;
}
