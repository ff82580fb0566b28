// Bends that run into each other at a corner of a face they share: the setback lines of their
// sides, the test whether an end of one meets an end of the other, and the links between such
// ends, which let one relief serve both.
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendEnd.h"
#include "brep/gcCoEdge.h"
#include "mathgeom/mgIntersect.h"
#include <cmath>

namespace {

// The windows in which a parameter along a segment counts as inside it.
constexpr double kInsideLow = 1e-8;
constexpr double kInsideHigh = 0.99999999;
// The other bend's first-pass window is a little wider on both sides.
constexpr double kOtherInsideLow = -1e-8;
constexpr double kOtherInsideHigh = 1.00000001;
// The parameter of a point along a null segment.
constexpr double kNoParam = -1000.0;

int sideOf(int side) { return side == gcBendData_c::movingSide ? 1 : 0; }

// The parameter of q along s -> e, read in the coordinate in which the segment is longest
// (the lowest of equal ones); kNoParam for a null segment.
double paramAlong(const mgPoint_c& q, const mgPoint_c& s, const mgPoint_c& e) {
    const mgVector_c d = e - s;
    if (d.isNull()) return kNoParam;
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(d.component(i)) > std::fabs(d.component(k))) k = i;
    const double qs[3] = {q.x, q.y, q.z}, ss[3] = {s.x, s.y, s.z};
    return (qs[k] - ss[k]) / d.component(k);
}

bool inside(double t) { return t >= kInsideLow && t <= kInsideHigh; }

// Which end a parameter along a side's segment is nearer: 1 at the segment's end, 0 at its
// start. Segments run like their side's coedge, and end 0 lies at the end of the moving
// coedge, so the index is flipped on the moving side.
int endIndexAt(bool nearEnd, int side) { return (nearEnd ? 1 : 0) ^ sideOf(side); }

}  // namespace

int gcBendEnd_c::needsRelief() const {
    if (relieved) return 0;
    if (endKind == 3) return 1;
    if (endKind == 2 && owner != nullptr && owner->getBendRadius() > 0.0) return 1;
    return intersectingEnd != nullptr ? 1 : 0;
}

int gcBendEnd_c::linkTo(gcBendEnd_c* other) {
    intersectingEnd = other;
    if (other != nullptr) other->intersectingEnd = this;
    return 1;
}

int gcBendData_c::howManyIntersectingEnds() const {
    const gcBendEnd_c* a = end[0].intersectingEnd;
    const gcBendEnd_c* b = end[1].intersectingEnd;
    if (a == nullptr && b == nullptr) return 0;
    // Links are mutual and single, so two linked ends hold two different ends; "the same link"
    // is both ends linked to the ends of one bend.
    return a != nullptr && b != nullptr && a->owner == b->owner ? 2 : 1;
}

void gcBendData_c::getSetbackLine(int side, double extension, mgPoint_c* start, mgPoint_c* end) const {
    const int s = sideOf(side);
    mgPoint_c p, q;
    if (coedge[s] != nullptr) coedge[s]->getEndPts(&p, &q);
    const double setback = getSetback();
    p += setback * sideDir[s];
    q += setback * sideDir[s];
    if (extension > 0.0) {
        p -= extension * bendDir[s];
        q += extension * bendDir[s];
    }
    if (start != nullptr) *start = p;
    if (end != nullptr) *end = q;
}

int gcBendData_c::intersectSetbackLines(const gcBendData_c* other, int side, int otherSide, mgPoint_c* point,
                                        double* t, double* otherT, double extension) const {
    if (other == nullptr) return mgIntNoIntersection;
    mgPoint_c s, e, os, oe, q;
    getSetbackLine(side, extension, &s, &e);
    other->getSetbackLine(otherSide, extension, &os, &oe);
    const int code = mg_LineIntLine(s, bendDir[sideOf(side)], os, other->bendDir[sideOf(otherSide)], &q);
    if (code != mgIntOnePoint) return code;
    if (point != nullptr) *point = q;
    if (t != nullptr) *t = paramAlong(q, s, e);
    if (otherT != nullptr) *otherT = paramAlong(q, os, oe);
    return code;
}

int gcBendData_c::endSidesCross(const gcBendData_c* other, int side, int selector, int otherSide,
                                int otherSelector, double extension) const {
    if (other == nullptr) return 0;
    // The segment from the bend edge across the zone at the selected end of one bend.
    auto endSide = [extension](const gcBendData_c& b, int s, int sel, mgPoint_c* g, mgPoint_c* p) {
        mgPoint_c start, end;
        b.getSetbackLine(s, 0.0, &start, &end);
        // The segment runs like the side's coedge: on the moving side end 1 lies at its start.
        const bool atSegmentEnd = (sel != 0) != (sideOf(s) == 1);
        *p = atSegmentEnd ? end : start;
        const mgUnitVector_c& across = b.sideDir[sideOf(s)];
        *g = *p - b.getSetback() * across;
        *p += extension * across;
    };
    mgPoint_c ga, pa, gb, pb, x;
    endSide(*this, side, selector, &ga, &pa);
    endSide(*other, otherSide, otherSelector, &gb, &pb);
    if (mg_LineIntLine(ga, sideDir[sideOf(side)], gb, other->sideDir[sideOf(otherSide)], &x) != mgIntOnePoint)
        return 0;
    return inside(paramAlong(x, ga, pa)) && inside(paramAlong(x, gb, pb)) ? 1 : 0;
}

int gcBendData_c::intersectEnds(gcBendData_c* other, double reliefFactor) {
    int a = 2, b = 2;
    if (other == nullptr || other == this || !findCommonSide(*other, &a, &b)) return 1;
    double tA = 0.0, tB = 0.0;
    if (intersectSetbackLines(other, a, b, nullptr, &tA, &tB, 0.0) != mgIntOnePoint) return 1;

    bool insideA = false, nearEndA = false;
    if (tA > kInsideHigh) nearEndA = true;
    else if (tA < kInsideLow) nearEndA = false;
    else insideA = true, nearEndA = std::fabs(tA - 1.0) < std::fabs(tA);
    bool insideB = false, nearEndB = false;
    if (tB > kOtherInsideHigh) nearEndB = true;
    else if (tB < kOtherInsideLow) nearEndB = false;
    else insideB = true, nearEndB = std::fabs(tB - 1.0) < std::fabs(tB);

    const int indexA = endIndexAt(nearEndA, a), indexB = endIndexAt(nearEndB, b);
    gcBendEnd_c* pA = &end[indexA];
    gcBendEnd_c* pB = &other->end[indexB];

    if (!(insideA && insideB)) {
        if (!pB->needsRelief() && !pA->needsRelief()) return 1;
        // Again with the lines reaching as far as a relief would.
        const double reach = reliefFactor * thickness;
        if (intersectSetbackLines(other, a, b, nullptr, &tA, &tB, reach) != mgIntOnePoint) return 1;
        if (!(inside(tA) && inside(tB)) && !endSidesCross(other, a, indexA, b, indexB, reach)) return 1;
    }
    if (pA->intersectingEnd == nullptr && pB->intersectingEnd == nullptr) pA->linkTo(pB);
    return 1;
}
