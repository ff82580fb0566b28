// The bend record's geometry: the bend angle, the side data, the bend line on the top face
// and over the adjacent bends, setback and thickness run, the common side of two bends and
// the lines that bound the bend zone.
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendDataInternal.h"
#include "sheetmetal/gcFaceProximity.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include <cmath>
#include <utility>

using namespace smBend;

namespace {

// The value of pi the bend formulas are defined with.
constexpr double kBendPi = 3.1415926535898;

// A missing face gives a default-constructed vector, so callers need no null test of their own.
mgUnitVector_c faceNormal(const gcFace_w* face) {
    return face != nullptr ? mgUnitVector_c(face->normal()) : mgUnitVector_c();
}

mgPoint_c midPoint(const mgPoint_c& a, const mgPoint_c& b) { return interpolate(0.5, a, b); }

}  // namespace

// Measured between the normals of the two region faces, with the fixed coedge's direction as
// reference. Setback and thickness run are derived from this angle, so it must be computed before
// they are read.
void gcBendData_c::computeBendAngle() {
    const mgUnitVector_c d = coedgeDirection(coedge[fixedSide]);
    const mgUnitVector_c nf = faceNormal(getBendRegionFace(fixedSide));
    const mgUnitVector_c nm = faceNormal(getBendRegionFace(movingSide));
    bendAngle = mg_AngleBetween(nm, nf, d);
}

// Each side's direction runs along its own coedge, hence the sign change on the moving side. The
// cross product of face normal and direction then lies in the face, across the bend edge: normal
// (0,0,1) and direction (1,0,0) give (0,1,0). The setback lines are offset along it, so this must
// be run again when the coedges or region faces change.
void gcBendData_c::updateSideData() {
    bendDir[fixedSide] = coedgeDirection(coedge[fixedSide]);
    bendDir[movingSide] = -bendDir[fixedSide];
    for (int i = 0; i < 2; ++i) {
        end[i].set(this, coedge[i], coedge[(i + 1) % 2], i);
        const mgUnitVector_c n = faceNormal(getBendRegionFace(static_cast<side_e>(i)));
        sideDir[i] = mgUnitVector_c(n * bendDir[i]);
    }
}

int gcBendData_c::findBendLineOnTopFace(gcBody_w* body) {
    if (body == nullptr) return 0;
    // The two region faces of the rebuilt body, each found by its own mark away from the other.
    gcFace_w* region[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k) {
        void* mark = markPointer(topFaceMark[k]);
        if (mark != nullptr)
            region[k] = body->getFaceFromTrackingId2(mark, markPointer(topFaceMark[1 - k]), nullptr, nullptr);
        if (region[k] == nullptr) return 0;
    }

    gcEntityList_c connecting;
    gcEntityList_c along[2];
    gc_findConnectingFaces(region, nullptr, &connecting, &along);
    const int n = connecting.count();
    // The three lists are read with one index below, so unequal counts make them unusable.
    if (n == 0 || along[0].count() != n || along[1].count() != n) return 0;
    if (along[0].getAt(0) == nullptr || along[1].getAt(0) == nullptr) return 0;

    // Of several connecting faces, the one whose edge with a region face runs between the
    // faces marked before and after the bend coedge.
    int chosen = 0;
    // The first face is the default and is never tested itself; it stands when no later face
    // matches.
    for (int i = 1; i < n && chosen == 0; ++i) {
        for (int k = 0; k < 2; ++k) {
            gcFace_w* s = getStartFace(body, k == 0 ? 1 : 0);
            gcFace_w* e = getEndFace(body, k == 0 ? 1 : 0);
            gcCoEdge_w* c = static_cast<gcCoEdge_w*>(along[k].getAt(i));
            if (s == nullptr || e == nullptr || c == nullptr) return 0;
            gcCoEdge_w* p = c->partner();
            gcFace_w* before = p != nullptr ? faceAcrossCoedge(p->previous()) : nullptr;
            gcFace_w* after = p != nullptr ? faceAcrossCoedge(p->next()) : nullptr;
            if ((before == s && after == e) || (before == e && after == s)) {
                chosen = i;
                break;
            }
        }
    }

    gcCoEdge_w* a = static_cast<gcCoEdge_w*>(along[0].getAt(chosen));
    gcCoEdge_w* b = static_cast<gcCoEdge_w*>(along[1].getAt(chosen));
    mgPoint_c aStart, aEnd, bStart, bEnd;
    a->getEndPts(&aStart, &aEnd);
    b->getEndPts(&bStart, &bEnd);
    // The two coedges bound the same face from opposite sides and run opposite ways, so the start
    // of one faces the end of the other. With a from (0,0) to (10,0) and b from (10,4) to (0,4),
    // the line runs from (0,2) to (10,2).
    bendLineStart = midPoint(bEnd, aStart);
    bendLineEnd = midPoint(aEnd, bStart);
    setTopFaceMark(static_cast<gcFace_w*>(connecting.getAt(chosen)));

    // Merged pieces need lines of their own for the extended line. If one fails the whole call
    // fails, though this bend's line and mark are already set.
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i)
        if (!adjacentAt(i)->findBendLineOnTopFace(body)) return 0;
    return 1;
}

// Squares the stored directions to the line just found. With the line along (1,0,0), a normal of
// (0.6,0,0.8) loses its part along the line and becomes (0,0,1), and the fixed-to-moving direction
// becomes (0,-1,0).
int gcBendData_c::makeBendLine(gcBody_w* body) {
    if (!findBendLineOnTopFace(body)) return 0;
    const mgUnitVector_c d(bendLineEnd - bendLineStart);
    const mgVector_c a = preBendNormal - (preBendNormal % d) * d;
    const mgUnitVector_c c(a);
    setPreBendNormal(c);
    mgVector_c w = d * c;
    // The cross product is already perpendicular to both; these two steps only take out rounding
    // residue.
    w = w - (w % d) * d;
    w = w - (w % c) * c;
    setFixedToMovingDir(mgUnitVector_c(w));
    return 1;
}

// Each end of an adjacent bend is projected onto the line and moves an end outward only if it
// falls beyond it, so the line never shrinks or turns.
void gcBendData_c::getExtendedBendLine(mgPoint_c* start, mgPoint_c* end) const {
    mgPoint_c s = bendLineStart, e = bendLineEnd;
    for (INT_PTR i = 0; i < adjacentBends.GetSize(); ++i) {
        const gcBendData_c* b = adjacentAt(i);
        for (const mgPoint_c& q : {b->bendLineStart, b->bendLineEnd}) {
            // The parameter refers to the line as extended so far. From 0 to 10, a piece from 12
            // to 20 first gives 1.2 and moves the end to 12, then about 1.67 and moves it to 20.
            const double t = q.getParamOnLine(s, e);
            const mgVector_c v = e - s;
            if (t < 0.0) s = s + t * v;
            else if (t > 1.0) e = s + t * v;
        }
    }
    if (start != nullptr) *start = s;
    if (end != nullptr) *end = e;
}

mgPoint_c gcBendData_c::getExtendedBendLineStart() const {
    mgPoint_c s;
    getExtendedBendLine(&s, nullptr);
    return s;
}

mgPoint_c gcBendData_c::getExtendedBendLineEnd() const {
    mgPoint_c e;
    getExtendedBendLine(nullptr, &e);
    return e;
}

// Only the start of the bend line is tested against the body, not its end.
int gcBendData_c::isOk(gcBody_w* body) const {
    if (body == nullptr) return 0;
    double distance = -1.0;
    mgPoint_c nearest;
    if (!body->closestPointOn(bendLineStart, &nearest, nullptr, &distance, nullptr)) return 0;
    return std::fabs(distance) <= 1e-8 ? 1 : 0;
}

// A radius of 3 gives a setback of 3 at a right angle and about 5.2 at 120 degrees; it grows
// without bound as the angle nears pi.
double gcBendData_c::getSetback() const { return bendRadius / std::fabs(std::tan((kBendPi - bendAngle) / 2.0)); }

// A thickness of 2 gives 2 at a right angle and 4 at 30 degrees. The sine nears zero towards 0 and
// pi, where the result grows without bound.
double gcBendData_c::getThicknessRun() const { return thickness / std::sin(kBendPi - bendAngle); }

// Sides are 1 for moving, 0 for fixed and 2 for none, and the first matching pair wins. Invalid
// bends leave the outputs untouched, while valid bends without a common face set both to 2.
int gcBendData_c::findCommonSide(const gcBendData_c& other, int* thisSide, int* otherSide) const {
    if (!isValid() || !other.isValid()) return 0;
    int mine = 2, theirs = 2;
    if (getFaceToMove() == other.getFaceToMove()) mine = 1, theirs = 1;
    else if (getFaceToFix() == other.getFaceToFix()) mine = 0, theirs = 0;
    else if (getFaceToFix() == other.getFaceToMove()) mine = 0, theirs = 1;
    else if (getFaceToMove() == other.getFaceToFix()) mine = 1, theirs = 0;
    if (thisSide != nullptr) *thisSide = mine;
    if (otherSide != nullptr) *otherSide = theirs;
    return mine != 2 ? 1 : 0;
}

int gcBendData_c::computeBendRegionLines(mgPoint_c& movingStart, mgPoint_c& movingEnd, mgPoint_c& fixedStart,
                                         mgPoint_c& fixedEnd, mgPoint_c& lineStart, mgPoint_c& lineEnd,
                                         double width, int reverse, int extended) const {
    mgVector_c u = fixedToMovingDir;
    mgPoint_c s = bendLineStart, e = bendLineEnd;
    if (extended) getExtendedBendLine(&s, &e);
    // Turning the direction along with the ends puts the moving line on the other side of the bend
    // line.
    if (reverse) {
        std::swap(s, e);
        u = -u;
    }
    lineStart = s;
    lineEnd = e;
    const mgVector_c v = e - s;
    // The zone is centred on the bend line. With a width of 4 and the direction (0,1,0), the
    // moving line lies at +2 and the fixed line at -2.
    const double h = width / 2.0;
    movingStart = s + h * u;
    movingEnd = movingStart + v;
    fixedStart = movingStart - width * u;
    fixedEnd = movingEnd - width * u;
    return 1;
}
