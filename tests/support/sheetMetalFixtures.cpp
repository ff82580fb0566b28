#include "tests/support/sheetMetalFixtures.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include <cmath>

namespace zep {
namespace fixtures {

namespace {

// The target less the box, in place, coplanar faces merged into one; 0 (and the target
// deleted) on failure.
int cutBox(int target, double x0, double y0, double z0, double x1, double y1, double z1) {
    if (target == 0) return 0;
    int tool = boxFromTo(x0, y0, z0, x1, y1, z1);
    int opts[2] = {edsps::BOOL_SUBTRACT, edsps::BOOL_MERGE}, data[2] = {0, 0}, nopts = 2;
    int results = 0, nresults = 0, ifail = tool == 0 ? 1 : 0;
    if (tool != 0) gc_kernelCall([&] { BOPBYS(&target, &tool, &nopts, opts, data, &results, &nresults, &ifail); });
    if (results != 0) gc_kernelCall([&] { int dummy = 0; DELIST(&results, &dummy); });
    if (ifail != 0) {
        deleteEntity(target);
        return 0;
    }
    return target;
}

bool samePoint(const mgPoint_c& a, const mgPoint_c& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

}  // namespace

int sharpLBracket() { return cutBox(boxFromTo(0, 0, 0, 20, 10, 20), 2, -1, 2, 21, 11, 21); }

int formedLBracket() {
    int body = sharpLBracket();
    if (body == 0) return 0;
    gcEdge_w* inner = edgeBetween(body, mgPoint_c(2, 0, 2), mgPoint_c(2, 10, 2));
    if (inner == nullptr || filletEdge(body, inner->tag(), 1.0) <= 0) return deleteEntity(body), 0;
    gcEdge_w* outer = edgeBetween(body, mgPoint_c(0, 0, 0), mgPoint_c(0, 10, 0));
    if (outer == nullptr || filletEdge(body, outer->tag(), 3.0) <= 0) return deleteEntity(body), 0;
    return body;
}

int plateWithTab() {
    int body = cutBox(boxFromTo(0, 0, 0, 20, 20, 20), 2, -1, 2, 21, 21, 21);
    return cutBox(body, -1, 10, 2, 3, 21, 21);
}

int plateWithTabAndLedge() {
    int body = cutBox(boxFromTo(-5, 0, 0, 20, 20, 20), 2, -1, 2, 21, 21, 21);
    body = cutBox(body, -6, 10, 2, 3, 21, 21);
    return cutBox(body, -6, -1, -1, 0, 10, 21);
}

int plateWithTabAndReliefSlot() { return cutBox(plateWithTab(), -1, 9, -1, 4, 11, 2); }

int trayWithTwoFlanges() { return cutBox(boxFromTo(0, 0, 0, 20, 20, 20), 2, 2, 2, 21, 21, 21); }

int notchedLBracket() { return cutBox(sharpLBracket(), 1, 4, 1, 3, 6, 3); }

int trayWithNotchedCorner() { return cutBox(trayWithTwoFlanges(), -1, -1, 2, 3, 3, 21); }

bool SharpLBend::complete() const {
    return body && top && inner && bottom && outer && front && back && fixedCoedge && movingCoedge;
}

SharpLBend sharpLBend(int body) {
    SharpLBend picks;
    picks.body = body;
    picks.top = flatFaceAt(body, 2, 2.0);
    picks.inner = flatFaceAt(body, 0, 2.0);
    picks.bottom = flatFaceAt(body, 2, 0.0);
    picks.outer = flatFaceAt(body, 0, 0.0);
    picks.front = flatFaceAt(body, 1, 0.0);
    picks.back = flatFaceAt(body, 1, 10.0);
    picks.fixedCoedge = coedgeBetween(body, {2, 0, 2}, {2, 10, 2}, picks.top);
    picks.movingCoedge = coedgeBetween(body, {2, 0, 2}, {2, 10, 2}, picks.inner);
    return picks;
}

void fillSharpLBend(gcBendData_c& bend, const SharpLBend& p) {
    bend.init(p.movingCoedge, p.fixedCoedge, as<gcFace_w>(p.outer), as<gcFace_w>(p.bottom), 2.0);
    bend.setBendRadius(1.0);
}

bool FormedLBend::complete() const {
    return body && cylinder && fixedFlange && movingFlange && fixedOther && movingOther && fixedCoedge &&
           movingCoedge;
}

FormedLBend formedLBend(int body) {
    FormedLBend picks;
    picks.body = body;
    picks.cylinder = cylinderFaceOfRadius(body, 1.0);
    picks.fixedFlange = flatFaceAt(body, 2, 2.0);
    picks.movingFlange = flatFaceAt(body, 0, 2.0);
    picks.fixedOther = flatFaceAt(body, 2, 0.0);
    picks.movingOther = flatFaceAt(body, 0, 0.0);
    picks.fixedCoedge = coedgeBetween(body, {3, 0, 2}, {3, 10, 2}, picks.fixedFlange);
    picks.movingCoedge = coedgeBetween(body, {2, 0, 3}, {2, 10, 3}, picks.movingFlange);
    return picks;
}

void fillFormedLBend(gcBendData_c& bend, const FormedLBend& p) {
    bend.initPreMade(as<gcFace_w>(p.cylinder), p.movingCoedge, p.fixedCoedge, as<gcFace_w>(p.movingOther),
                     as<gcFace_w>(p.fixedOther), 2.0);
    bend.setBendRadius(1.0);
}

void fillTrayBends(int tray, double corner, double radius, gcBendData_c& wallX, gcBendData_c& wallY) {
    const int base = flatFaceAt(tray, 2, 2.0);
    const mgPoint_c atX(2, corner, 2), farX(2, 20, 2), atY(corner, 2, 2), farY(20, 2, 2);
    wallX.init(coedgeBetween(tray, atX, farX, flatFaceAt(tray, 0, 2.0)), coedgeBetween(tray, atX, farX, base),
               nullptr, nullptr, 2.0);
    wallY.init(coedgeBetween(tray, atY, farY, flatFaceAt(tray, 1, 2.0)), coedgeBetween(tray, atY, farY, base),
               nullptr, nullptr, 2.0);
    wallX.setBendRadius(radius);
    wallY.setBendRadius(radius);
}

gcBendEnd_c* bendEndAt(gcBendData_c& bend, const mgPoint_c& point) {
    for (int i = 0; i < 2; ++i) {
        gcBendEnd_c& end = gcBendRecordAccess::end(bend, i);
        mgPoint_c start, finish;
        gcCoEdge_w* c = gcBendRecordAccess::coedge(end);
        if (c != nullptr && c->getEndPts(&start, &finish) && samePoint(start, point)) return &end;
    }
    return nullptr;
}

void TrayBendsTest::make(int (*tray)(), double corner, double radius) {
    body = tray();
    ASSERT_NE(body, 0);
    x = std::make_unique<gcBendData_c>(gcBendData_c::sharpBend);
    y = std::make_unique<gcBendData_c>(gcBendData_c::sharpBend);
    fillTrayBends(body, corner, radius, *x, *y);
    ASSERT_EQ(x->isValid(), 1);
    ASSERT_EQ(y->isValid(), 1);
    findCornerEnds(corner);
}

void TrayBendsTest::findCornerEnds(double corner) {
    cornerX = bendEndAt(*x, {2, corner, 2});
    cornerY = bendEndAt(*y, {corner, 2, 2});
    ASSERT_NE(cornerX, nullptr);
    ASSERT_NE(cornerY, nullptr);
}

void SharpLBendTest::SetUp() {
    KernelSessionTest::SetUp();
    static_cast<SharpLBend&>(*this) = sharpLBend(sharpLBracket());
    ASSERT_TRUE(complete());
}

void FormedLBendTest::SetUp() {
    KernelSessionTest::SetUp();
    static_cast<FormedLBend&>(*this) = formedLBend(formedLBracket());
    ASSERT_TRUE(complete());
    fillFormedLBend(bend, *this);
    ASSERT_EQ(bend.isValid(), 1);
}

gcEdge_w* edgeBetween(int body, const mgPoint_c& p, const mgPoint_c& q) {
    for (int e : edgesOf(body)) {
        mgPoint_c s, t;
        if (as<gcEdge_w>(e)->getEndPts(&s, &t) != 2) continue;
        if ((samePoint(s, p) && samePoint(t, q)) || (samePoint(s, q) && samePoint(t, p))) return as<gcEdge_w>(e);
    }
    return nullptr;
}

gcCoEdge_w* coedgeBetween(int body, const mgPoint_c& p, const mgPoint_c& q, int face) {
    gcEdge_w* edge = edgeBetween(body, p, q);
    return edge != nullptr ? edge->getCoEdgeOnFace(as<gcFace_w>(face)) : nullptr;
}

int cylinderFaceOfRadius(int body, double radius) {
    for (int f : facesOf(body)) {
        gcFace_w* face = as<gcFace_w>(f);
        if (!face->isCylindrical()) continue;
        auto* surface = static_cast<gcCylinder_w*>(face->getSurface());
        if (std::fabs(surface->radius() - radius) < 1e-9) return f;
    }
    return 0;
}

}  // namespace fixtures
}  // namespace zep
