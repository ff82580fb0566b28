/*
 * Builds small test parts in the modelling kernel and turns them into bend records. Solids start
 * as a block, lose further boxes, and may have the two edges of a bend rounded; sheets are made
 * directly from rectangles, polygons or cylinders. Tags travel between the steps, with 0 standing
 * for failure. Faces, edges and coedges are then found again by their coordinates, so a changed
 * dimension in a maker must be matched in the picks that search for it. The test classes run the
 * whole chain: start the session, build, pick, check, fill the record.
 */
#include "tests/support/sheetMetalFixtures.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "tests/support/bodyFixtures.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "kernel/gcKernelLock.h"
#include "geometry/gcWireBody.h"
#include "mathgeom/mgPoint.h"

#include <cmath>

namespace zep {
namespace fixtures {

namespace {

// The target less the box, in place, coplanar faces merged into one; 0 (and the target
// deleted) on failure.
int cutBox(int target, double x0, double y0, double z0, double x1, double y1, double z1) {
    // A 0 passes straight through, so makers can nest cuts and check only the final tag.
    if (target == 0) return 0;
    int tool = boxFromTo(x0, y0, z0, x1, y1, z1);
    int opts[2] = {edsps::BOOL_SUBTRACT, edsps::BOOL_MERGE}, data[2] = {0, 0}, nopts = 2;
    int results = 0, nresults = 0, ifail = tool == 0 ? 1 : 0;
    // ifail starts at 1 when the tool box could not be made, which skips the subtraction but still
    // takes the failure path below, where the target is deleted.
    if (tool != 0) gc_kernelCall([&] { BOPBYS(&target, &tool, &nopts, opts, data, &results, &nresults, &ifail); });
    // The result comes back as a list with its own tag; only that list is dropped here, and the
    // target keeps its tag.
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

// Forms the sharp bend along y whose concave edge runs at x = 2, z = 2 over [y0, y1] and whose
// convex edge runs at x = 0, z = 0 over [y0Outer, y1]: radii 1 and 3 about x = 3, z = 3.
int formBendAlongY(int body, double y0, double y0Outer, double y1) {
    // Both radii must share one centre to keep the wall 2 thick: the inner edge gives 2 + 1 = 3
    // and the outer 0 + 3 = 3, in x and in z alike. The outer edge is looked up after the first
    // rounding, by its own start y0Outer, because a second wall can shorten the inner edge alone.
    if (body == 0) return 0;
    gcEdge_w* inner = edgeBetween(body, mgPoint_c(2, y0, 2), mgPoint_c(2, y1, 2));
    if (inner == nullptr || filletEdge(body, inner->tag(), 1.0) <= 0) return deleteEntity(body), 0;
    gcEdge_w* outer = edgeBetween(body, mgPoint_c(0, y0Outer, 0), mgPoint_c(0, y1, 0));
    if (outer == nullptr || filletEdge(body, outer->tag(), 3.0) <= 0) return deleteEntity(body), 0;
    return body;
}

}  // namespace

// The tool passes the block by 1 on each open side, so only its planes x = 2 and z = 2 leave new
// faces.
int sharpLBracket() { return cutBox(boxFromTo(0, 0, 0, 20, 10, 20), 2, -1, 2, 21, 11, 21); }

int formedLBracket() { return formBendAlongY(sharpLBracket(), 0, 0, 10); }

int plateWithTab() {
    int body = cutBox(boxFromTo(0, 0, 0, 20, 20, 20), 2, -1, 2, 21, 21, 21);
    // Removes the wall above the plate from y = 10 on; the tool starts at z = 2, level with the
    // plate top, so merging leaves that top as one face.
    return cutBox(body, -1, 10, 2, 3, 21, 21);
}

int plateWithTabAndLedge() {
    int body = cutBox(boxFromTo(-5, 0, 0, 20, 20, 20), 2, -1, 2, 21, 21, 21);
    body = cutBox(body, -6, 10, 2, 3, 21, 21);
    // The block began at x = -5, so this cut takes the whole strip x < 0 for y < 10, at full
    // height, and leaves the ledge behind it.
    return cutBox(body, -6, -1, -1, 0, 10, 21);
}

// The tool stops at z = 2, so it goes through the plate but leaves the tab above it whole.
int plateWithTabAndReliefSlot() { return cutBox(plateWithTab(), -1, 9, -1, 4, 11, 2); }

int trayWithTwoFlanges() { return cutBox(boxFromTo(0, 0, 0, 20, 20, 20), 2, 2, 2, 21, 21, 21); }

int trayWithFormedFlange() { return formBendAlongY(trayWithTwoFlanges(), 2, 0, 20); }

// With gap 3 the tool reaches x = 5 and y = 5, and both bend edges start there. Its floor is level
// with the base top, so the base keeps its thickness.
int trayWithOpenCorner(double gap) { return cutBox(trayWithTwoFlanges(), -1, -1, 2, 2 + gap, 2 + gap, 21); }

int notchedLBracket() { return cutBox(sharpLBracket(), 1, 4, 1, 3, 6, 3); }

// Takes no parameters and so fits the int (*)() that TrayBendsTest::make expects;
// trayWithOpenCorner does not, even with its default argument.
int trayWithNotchedCorner() { return trayWithOpenCorner(1.0); }

bool SharpLBend::complete() const {
    return body && top && inner && bottom && outer && front && back && fixedCoedge && movingCoedge;
}

SharpLBend sharpLBend(int body) {
    SharpLBend picks;
    picks.body = body;
    // The second argument of flatFaceAt is the axis the face is square to (0 = x, 1 = y, 2 = z),
    // the third its position on that axis.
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
    // Unlike the sharp bend, the two coedges lie on different edges: the cylinder about (3, 3)
    // with radius 1 touches z = 2 at x = 3 and x = 2 at z = 3.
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
    // The corner value must be exactly where the bend edges start, since the lookup matches both
    // end points; any other value finds no edge and yields null coedges.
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
        // Only the start point is compared, because the coedge's finish belongs to the bend's
        // other end.
        if (c != nullptr && c->getEndPts(&start, &finish) && samePoint(start, point)) return &end;
    }
    return nullptr;
}

// May be called again in one test: new records replace the old ones, and the corner ends, which
// point into them, are then looked up afresh. A failed ASSERT leaves only this function, not the
// calling test.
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
    // The session has to be running before any body is built.
    KernelSessionTest::SetUp();
    // Assigns just the picks part of the test object; complete() and the fill functions then read
    // it from there.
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
        // Either direction matches. If two edges share the same end points, the first one listed
        // is returned.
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
        // The cast relies on the isCylindrical test above.
        auto* surface = static_cast<gcCylinder_w*>(face->getSurface());
        if (std::fabs(surface->radius() - radius) < 1e-9) return f;
    }
    return 0;
}

int flatPlate() { return boxFromTo(0, 0, 0, 20, 10, 2); }

int plateWithHole() {
    const int plate = flatPlate();
    const double base[3] = {10, 5, -1}, axis[3] = {0, 0, 1};
    // The tool runs from z = -1 to 3, passing the plate by 1 on both sides so that the hole goes
    // right through.
    const int tool = cylinderAlong(2.0, 4.0, base, axis);
    return plate != 0 && tool != 0 && subtract(plate, tool) ? plate : 0;
}

void blocksInRow(int out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = boxFromTo(10.0 * i, 0, 0, 10.0 * (i + 1), 10, 2);
}

int rectangleSheet(double x0, double y0, double x1, double y1) {
    // The kernel centres the rectangle on the basis, hence the midpoints: corners (0, 0) and (20,
    // 10) give centre (10, 5) and sides 20 and 10. x1 must exceed x0 and y1 exceed y0, as the
    // sides are plain differences.
    PK_AXIS2_sf_t basis{{(x0 + x1) / 2, (y0 + y1) / 2, 0}, {0, 0, 1}, {1, 0, 0}};
    PK_ENTITY_t sheet = 0;
    return gc_kernelCall([&] { return PK_BODY_create_sheet_rectangle(x1 - x0, y1 - y0, &basis, &sheet); }) == 0
               ? sheet
               : 0;
}

int polygonSheet(const std::vector<std::pair<double, double>>& corners) {
    std::vector<gcEdge_w*> edges;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        // The modulo closes the outline: with four corners, corner 3 joins corner 0. The first
        // point must therefore not be repeated at the end.
        const auto& b = corners[(i + 1) % corners.size()];
        edges.push_back(gcEdge_w::make(mgPoint_c(a.first, a.second, 0), mgPoint_c(b.first, b.second, 0)));
    }
    gcBody_w* sheet = gc_makeBodyFromEdges(int(edges.size()), edges.data(), 0, 0, nullptr, 0);
    for (gcEdge_w* e : edges) e->destroy();
    return sheet != nullptr && sheet->isSheet() ? sheet->tag() : 0;
}

int bendCylinderSheet(double radius, double x0, double x1, double a0, double a1) {
    const double point[3] = {0, 0, radius}, axis[3] = {1, 0, 0};
    int cylinder = 0, ifail = 0;
    gc_kernelCall([&] { CRCYSU(point, axis, &radius, &cylinder, &ifail); });
    if (ifail != 0) return 0;
    // (u, v) of the fold's points: the contact line's angle, the sense of u and v along x.
    auto params = [&](double x, double angle, double* uv) {
        // Angle 0 gives (x, 0, 0) on the contact line; a quarter turn gives y = radius, z =
        // radius.
        const double p[3] = {x, radius * std::sin(angle), radius * (1 - std::cos(angle))};
        int fault = 0;
        gc_kernelCall([&] { ENPAPS(&cylinder, p, uv, &fault); });
        return fault == 0;
    };
    double at0[2], at1[2], far[2];
    if (!params(x0, 0.0, at0) || !params(x1, 0.1, at1) || !params(x0, 0.1, far)) return 0;
    // The sine ignores a jump of a full turn in u: if u goes from 0 to 2 pi - 0.1, the plain
    // difference is positive, but its sine is negative and gives the true sense, -1.
    const double sense = std::sin(far[0] - at0[0]) > 0 ? 1.0 : -1.0;
    double u0 = at0[0] + sense * a0, u1 = at0[0] + sense * a1;
    // With sense -1 the angles run backwards in u, so the limits are put in rising order for the
    // box.
    if (u0 > u1) std::swap(u0, u1);
    const double v0 = std::fmin(at0[1], at1[1]), v1 = std::fmax(at0[1], at1[1]);
    PK_UVBOX_t box{{u0, v0, u1, v1}};
    PK_ENTITY_t sheet = 0;
    const int fault = gc_kernelCall([&] { return PK_SURF_make_sheet_body(cylinder, box, &sheet); });
    deleteEntity(cylinder);
    return fault == 0 ? sheet : 0;
}

} // namespace fixtures
} // namespace zep
