// Free edges made from points, circles, ellipses and polylines, and cylinder-like surfaces.
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "tests/support/bodyFixtures.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace zep::fixtures;

namespace {
// Checks the static edge and wire makers of gcEdge_w by measuring what they return: lengths, end
// points, curve types and bodies. Most tests are tables whose initialisers already call the
// makers, so the entities of a table exist together before its loop starts, and the loop then
// measures and destroys them row by row. A negative expected length marks input that must be
// refused with null. The session comes from KernelSessionTest, and the small helpers turn a
// missing or unexpected edge into -1, which no real length can equal.
class EdgeMakersTest : public KernelSessionTest {};
double lengthOf(gcEdge_w* e) { return e ? e->curveLength() : -1.0; }
} // namespace

TEST_F(EdgeMakersTest, MadeEdgesHaveTheirLengths) {
    const mgPoint_c o(0, 0, 0);
    const mgUnitVector_c z(0, 0, 1), x(1, 0, 0), y(0, 1, 0);
    // The expected lengths follow from radius times angle: the quarter arc is 2 * pi/2 = pi, and
    // equal start and end points mean a full turn, 2 * 2 pi = 4 pi, not an empty arc. The two
    // large radii straddle the limit: 9999.99999999 is accepted and 10000 is refused. In the
    // uneven arc the end radii are 1 and 1.1, so both points miss the mean radius 1.05 by 0.05.
    struct Case {
        const char* what;
        gcEdge_w* edge;
        double length;  // < 0: no edge
    } cases[] = {
        {"line", gcEdge_w::make(o, mgPoint_c(3, 4, 0)), 5.0},
        {"circle", gcEdge_w::makeCircle(o, z, 2.0), 4 * M_PI},
        {"quarter arc", gcEdge_w::makeCirArc(o, mgPoint_c(2, 0, 0), mgPoint_c(0, 2, 0), z), M_PI},
        {"full arc", gcEdge_w::makeCirArc(o, mgPoint_c(2, 0, 0), mgPoint_c(2, 0, 0), z), 4 * M_PI},
        {"largest radius", gcEdge_w::makeCirArc(o, mgPoint_c(9999.99999999, 0, 0), mgPoint_c(0, 9999.99999999, 0), z),
         M_PI / 2 * 9999.99999999},
        {"radius too large", gcEdge_w::makeCirArc(o, mgPoint_c(10000, 0, 0), mgPoint_c(0, 10000, 0), z), -1},
        {"start off the mean circle", gcEdge_w::makeCirArc(o, mgPoint_c(1, 0, 0), mgPoint_c(0, 1.1, 0), z), -1},
        {"start at the centre", gcEdge_w::makeCirArc(o, o, mgPoint_c(0, 1, 0), z), -1},
    };
    for (const Case& c : cases) {
        if (c.length < 0) {
            EXPECT_EQ(c.edge, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(c.edge, nullptr) << c.what;
        // The tolerance grows with the length but never drops below 1e-6; for the largest arc,
        // about 15708 long, it is about 0.016.
        EXPECT_NEAR(lengthOf(c.edge), c.length, 1e-6 * std::max(1.0, c.length)) << c.what;
        c.edge->destroy();
    }
}

TEST_F(EdgeMakersTest, HalfEllipseRunsFromStartToEnd) {
    const mgPoint_c o(0, 0, 0);
    gcEdge_w* e = gcEdge_w::makeEllipticalArc(o, mgPoint_c(3, 0, 0), mgPoint_c(-3, 0, 0), mgUnitVector_c(1, 0, 0),
                                              mgUnitVector_c(0, 1, 0), mgUnitVector_c(0, 0, 1), 3, 1);
    ASSERT_NE(e, nullptr);
    mgPoint_c p, q;
    e->getEndPts(&p, &q);
    EXPECT_NEAR(p.x, 3.0, 1e-9);
    EXPECT_NEAR(q.x, -3.0, 1e-9);
    e->destroy();
    // Start equal to end: the full ellipse, the second direction major on a tie of radii.
    gcEdge_w* full = gcEdge_w::makeEllipticalArc(o, mgPoint_c(0, 3, 0), mgPoint_c(0, 3, 0), mgUnitVector_c(1, 0, 0),
                                                 mgUnitVector_c(0, 1, 0), mgUnitVector_c(0, 0, 1), 2, 3);
    ASSERT_NE(full, nullptr);
    // A circle of the smaller radius 2 measures about 12.57. The full ellipse of radii 2 and 3 is
    // about 15.87 long, while half of it would be about 7.9, so this bound also catches an edge
    // that covers only part of the turn.
    EXPECT_GT(full->curveLength(), 2 * M_PI * 2);
    full->destroy();
    // Equal radii: an ellipse that is a circle.
    gcEdge_w* round = gcEdge_w::makeEllipticalArc(o, mgPoint_c(3, 0, 0), mgPoint_c(-3, 0, 0), mgUnitVector_c(1, 0, 0),
                                                  mgUnitVector_c(0, 1, 0), mgUnitVector_c(0, 0, 1), 3, 3);
    ASSERT_NE(round, nullptr);
    EXPECT_NEAR(round->curveLength(), 3 * M_PI, 1e-3);  // measured along the kernel's polyline
    round->destroy();
}

TEST_F(EdgeMakersTest, PolylineEdgeDropsRepeatedPoints) {
    // The second and third points coincide, so the maker has four distinct points to work with;
    // the first and last must still be the ends of the edge.
    mgPoint_c pts[] = {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    gcEdge_w* e = gcEdge_w::makeFromPolyline(5, pts);
    ASSERT_NE(e, nullptr);
    mgPoint_c p, q;
    e->getEndPts(&p, &q);
    EXPECT_TRUE(p == pts[0]);
    EXPECT_TRUE(q == pts[4]);
    e->destroy();
    // One point spans no curve, and a count without an array has nothing to read; both give null.
    EXPECT_EQ(gcEdge_w::makeFromPolyline(1, pts), nullptr);
    EXPECT_EQ(gcEdge_w::makeFromPolyline(3, nullptr), nullptr);
}

TEST_F(EdgeMakersTest, CylinderLikeAlongADirection) {
    const int cyl = cylinder(5.0, 20.0);
    ASSERT_NE(cyl, 0);
    const mgUnitVector_c z(0, 0, 1), negZ(0, 0, -1), x(1, 0, 0);
    for (int f : facesOf(cyl)) {
        gcSurface_w* s = as<gcFace_w>(f)->getSurface();
        // 7 is neither of the expected kinds, 0 for a cylinder and 1 for a plane, so the checks
        // below prove that the call wrote the value.
        int kind = 7;
        if (s->identity() == gcSurface_w::cylinderType()) {
            EXPECT_EQ(s->isCylindricalInDir(z, 0, nullptr), 1);
            EXPECT_EQ(s->isCylindricalInDir(negZ, 0, &kind), 1);
            EXPECT_EQ(kind, 0);
            EXPECT_EQ(s->isCylindricalInDir(x, 0, nullptr), 0);
        } else {
            // The caps: a plane only with the plane flag, and then for directions in it.
            EXPECT_EQ(s->isCylindricalInDir(x, 0, nullptr), 0);
            EXPECT_EQ(s->isCylindricalInDir(x, 1, &kind), 1);
            EXPECT_EQ(kind, 1);
            // z is normal to the caps, not in them, so even with the plane flag set the answer is
            // no.
            EXPECT_EQ(s->isCylindricalInDir(z, 1, &kind), 0);
        }
    }
}

namespace {

int circleCurve(double radius) {
    const double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int circle = 0, ifail = 0;
    // The lambda writes the tag and the failure code into these locals by reference. Both start at
    // 0, and a nonzero code makes the function return 0, which the caller's assertion on the curve
    // rejects.
    gc_kernelCall([&] { CRCICU(centre, axis, &radius, &circle, &ifail); });
    return ifail == 0 ? circle : 0;
}

int lineCurve() {
    // The direction has unit length, so parameters along the line are distances, and the range -1
    // to 5 below gives length 6.
    const double point[3] = {0, 0, 0}, dir[3] = {1, 0, 0};
    int line = 0, ifail = 0;
    gc_kernelCall([&] { CRLICU(point, dir, &line, &ifail); });
    return ifail == 0 ? line : 0;
}

double onlyEdgeLength(gcBody_w* wire) {
    std::vector<int> e = edgesOf(wire->tag());
    // A wire with more than one edge also yields -1, so a curve split into pieces fails the length
    // check even if its total is right.
    return e.size() == 1 ? as<gcEdge_w>(e[0])->curveLength() : -1.0;
}

} // namespace

TEST_F(EdgeMakersTest, GeneralWireBoundsTheCurveUnlessAskedForAllOfIt) {
    struct Case {
        const char* what;
        int curve;
        double t0, t1;
        double length;  // < 0: no body
    } cases[] = {
        {"whole circle", circleCurve(2.0), -1.0, -2.0, 4 * M_PI},
        {"half circle", circleCurve(2.0), 0.0, M_PI, 2 * M_PI},
        {"line bounded from -1", lineCurve(), -1.0, 5.0, 6.0},
        {"unbounded line, whole", lineCurve(), -1.0, -2.0, -1},
        {"empty range", circleCurve(1.0), 1.0, 1.0, -1},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.curve, 0) << c.what;
        gcBody_w* wire = gcEdge_w::makeGeneralWire(as<gcCurve_w>(c.curve), c.t0, c.t1);
        if (c.length < 0) {
            EXPECT_EQ(wire, nullptr) << c.what;
            // After a refusal the curve still belongs to the caller, so it is deleted here; after
            // success, destroying the wire takes the curve with it.
            deleteEntity(c.curve);
            continue;
        }
        ASSERT_NE(wire, nullptr) << c.what;
        EXPECT_EQ(bodyType(wire->tag()), edsps::BODY_TYPE_WIRE) << c.what;
        EXPECT_NEAR(onlyEdgeLength(wire), c.length, 1e-9) << c.what;
        wire->destroy();
        EXPECT_FALSE(alive(c.curve)) << c.what << ": the curve went to the body";
    }
    EXPECT_EQ(gcEdge_w::makeGeneralWire(nullptr, -1.0, -2.0), nullptr);
    // A curve that already belongs to a body is refused.
    const int box = block();
    EXPECT_EQ(gcEdge_w::makeGeneralWire(as<gcEdge_w>(edgesOf(box)[0])->getCurve(), -1.0, -2.0), nullptr);
}

TEST_F(EdgeMakersTest, CopiesHaveTheGeometryOfTheirEdges) {
    const mgPoint_c o(0, 0, 0);
    const mgUnitVector_c z(0, 0, 1);
    mgPoint_c spline[] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 3, 0}};
    struct Case {
        const char* what;
        gcEdge_w* edge;
    } cases[] = {
        {"line", gcEdge_w::make(mgPoint_c(1, 2, 3), mgPoint_c(4, 6, 3))},
        {"circle", gcEdge_w::makeCircle(mgPoint_c(1, 1, 1), z, 3.0)},
        {"arc", gcEdge_w::makeCirArc(o, mgPoint_c(0, 2, 0), mgPoint_c(-2, 0, 0), z)},
        {"elliptical arc", gcEdge_w::makeEllipticalArc(o, mgPoint_c(4, 0, 0), mgPoint_c(0, -2, 0), mgUnitVector_c(1, 0, 0),
                                                       mgUnitVector_c(0, 1, 0), z, 4, 2)},
        {"b-spline", gcEdge_w::makeFromPolyline(4, spline)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.edge, nullptr) << c.what;
        gcEdge_w* copy = c.edge->makeCopy();
        ASSERT_NE(copy, nullptr) << c.what;
        // The copy has a body of its own, which is why copy and original are destroyed separately
        // below.
        EXPECT_NE(copy->getBody(), c.edge->getBody()) << c.what;
        EXPECT_EQ(copy->curveType(), c.edge->curveType()) << c.what;
        EXPECT_NEAR(copy->curveLength(), c.edge->curveLength(), 1e-6) << c.what;
        // The copy's ends and middle lie on the original.
        mgPoint_c s, e, mid;
        copy->getEndPts(&s, &e);
        double t0 = 0.0, t1 = 0.0;
        int closed = 0;
        copy->getEndParams(&t0, &t1, &closed);
        // Curves can share both ends and still differ between them, so the point at the mean of
        // the end parameters is tested too.
        ASSERT_EQ(copy->getParamPt(0.5 * (t0 + t1), &mid, nullptr), 1) << c.what;
        for (const mgPoint_c& p : {s, e, mid}) EXPECT_EQ(c.edge->isPointOn(p, 1e-6), 1) << c.what;
        copy->destroy();
        c.edge->destroy();
    }
    EXPECT_EQ(static_cast<const gcEdge_w*>(nullptr)->makeCopy(), nullptr);

    // A piece of a B-spline edge copies as that piece, not as the whole curve.
    gcEdge_w* whole = gcEdge_w::makeFromPolyline(4, spline);
    ASSERT_NE(whole, nullptr);
    double t0 = 0.0, t1 = 0.0;
    int closed = 0;
    whole->getEndParams(&t0, &t1, &closed);
    mgPoint_c at;
    // The middle parameter lies strictly inside the range, so the split leaves a real piece on
    // either side.
    ASSERT_EQ(whole->getParamPt(0.5 * (t0 + t1), &at, nullptr), 1);
    gcEdge_w *first = nullptr, *second = nullptr;
    ASSERT_EQ(whole->splitAtPoint(at, &first, &second), 1);
    ASSERT_NE(first, nullptr);
    gcEdge_w* piece = first->makeCopy();
    ASSERT_NE(piece, nullptr);
    // A copy that took the full curve would be longer than the first piece and fail here.
    EXPECT_NEAR(piece->curveLength(), first->curveLength(), 1e-6);
    piece->destroy();
    first->destroy();
}

TEST_F(EdgeMakersTest, CopiesOfDeadWrongAndUncopiedEdgesAreNull) {
    gcEdge_w* line = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(1, 0, 0));
    ASSERT_NE(line, nullptr);
    const int box = block();
    gcEdge_w* faceAsEdge = as<gcEdge_w>(facesOf(box)[0]);
    line->destroy();
    // Counted after the line is destroyed and the block is made, so a change can only come from
    // the two copy attempts.
    const int before = edsps_live_entity_count();
    EXPECT_EQ(line->makeCopy(), nullptr);
    EXPECT_EQ(faceAsEdge->makeCopy(), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}
