// Free edges made from points, circles, ellipses and polylines, and cylinder-like surfaces.
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "tests/support/bodyFixtures.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace zep::fixtures;

namespace {
class EdgeMakersTest : public KernelSessionTest {};
double lengthOf(gcEdge_w* e) { return e ? e->curveLength() : -1.0; }
} // namespace

TEST_F(EdgeMakersTest, MadeEdgesHaveTheirLengths) {
    const mgPoint_c o(0, 0, 0);
    const mgUnitVector_c z(0, 0, 1), x(1, 0, 0), y(0, 1, 0);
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
    mgPoint_c pts[] = {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    gcEdge_w* e = gcEdge_w::makeFromPolyline(5, pts);
    ASSERT_NE(e, nullptr);
    mgPoint_c p, q;
    e->getEndPts(&p, &q);
    EXPECT_TRUE(p == pts[0]);
    EXPECT_TRUE(q == pts[4]);
    e->destroy();
    EXPECT_EQ(gcEdge_w::makeFromPolyline(1, pts), nullptr);
    EXPECT_EQ(gcEdge_w::makeFromPolyline(3, nullptr), nullptr);
}

TEST_F(EdgeMakersTest, CylinderLikeAlongADirection) {
    const int cyl = cylinder(5.0, 20.0);
    ASSERT_NE(cyl, 0);
    const mgUnitVector_c z(0, 0, 1), negZ(0, 0, -1), x(1, 0, 0);
    for (int f : facesOf(cyl)) {
        gcSurface_w* s = as<gcFace_w>(f)->getSurface();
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
            EXPECT_EQ(s->isCylindricalInDir(z, 1, &kind), 0);
        }
    }
}
