#include "geometry/gcCircle.h"
#include "geometry/gcLine.h"
#include "kernel/gcMessageIds.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>

using namespace zep::fixtures;

namespace {

const mgUnitVector_c kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
const mgPoint_c kOrigin(0, 0, 0);

void expectNear(const mgPoint_c& got, const mgPoint_c& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what;
    EXPECT_NEAR(got.z, want.z, 1e-6) << what;
}

class CurveFilletTest : public KernelSessionTest {
protected:
    struct Fillet {
        utStatus_c status;
        mgPoint_c centre{-9, -9, -9};
        int sense = 0;
        mgPoint_c tangents[2] = {{-9, -9, -9}, {-9, -9, -9}};
    };
    // Runs the fillet and checks it leaves no kernel entity behind.
    Fillet run(gcCurve_w* c1, gcCurve_w* c2, double radius, mgPoint_c const& p1, mgPoint_c const& p2,
               int rev1 = 0, int rev2 = 0) {
        Fillet f;
        const int live = edsps_live_entity_count();
        f.status = gcCurve_w::filletCurves(c1, c2, radius, kOrigin, p1, p2, rev1, rev2, &f.centre, &f.sense,
                                           f.tangents);
        EXPECT_EQ(edsps_live_entity_count(), live);
        return f;
    }
    void expectFailure(const Fillet& f) {
        EXPECT_EQ(f.status.getMessageId(), gcMsgFilletFailed);
        EXPECT_EQ(f.status.getSeverity(), utSeverityWarning);
        EXPECT_EQ(f.sense, 0);  // nothing written
        EXPECT_EQ(f.centre.x, -9.0);
    }
};

// The fillet is tangent to both curves at the radius: centre at the radius from each tangent
// point, the radius along the curve's normal there.
TEST_F(CurveFilletTest, PerpendicularLinesInEitherOrder) {
    gcCurve_w* x = gcLine_w::make(kOrigin, kX);
    gcCurve_w* y = gcLine_w::make(kOrigin, kY);
    ASSERT_TRUE(x && y);
    Fillet f = run(x, y, 0.5, mgPoint_c(1, 0, 0), mgPoint_c(0, 1, 0));
    ASSERT_TRUE(f.status.isOk());
    expectNear(f.centre, mgPoint_c(0.5, 0.5, 0), "centre");
    expectNear(f.tangents[0], mgPoint_c(0.5, 0, 0), "on curve 1");
    expectNear(f.tangents[1], mgPoint_c(0, 0.5, 0), "on curve 2");
    EXPECT_EQ(f.sense, -1);

    Fillet g = run(y, x, 0.5, mgPoint_c(0, 1, 0), mgPoint_c(1, 0, 0));
    ASSERT_TRUE(g.status.isOk());
    expectNear(g.centre, mgPoint_c(0.5, 0.5, 0), "centre");
    expectNear(g.tangents[0], mgPoint_c(0, 0.5, 0), "on curve 1");
    expectNear(g.tangents[1], mgPoint_c(0.5, 0, 0), "on curve 2");
    EXPECT_EQ(g.sense, 1);

    // A reversed line leaves the corner the other way: the fillet moves to that quadrant.
    Fillet r = run(x, y, 0.5, mgPoint_c(-1, 0, 0), mgPoint_c(0, 1, 0), 1, 0);
    ASSERT_TRUE(r.status.isOk());
    expectNear(r.centre, mgPoint_c(-0.5, 0.5, 0), "centre");
    EXPECT_EQ(r.sense, 1);
    x->destroy();
    y->destroy();
}

// A line tangent to a circle at the corner: the curvature decides the side; the fillet touches
// the line and the circle from outside. With the circle's seam at point 2 the piece runs through
// the seam.
TEST_F(CurveFilletTest, LineTangentToCircle) {
    gcCurve_w* line = gcLine_w::make(kOrigin, kX);
    gcCurve_w* circles[] = {gcCircle_w::make(mgPoint_c(0, 1, 0), kZ, 1.0, nullptr),
                            gcCircle_w::make(mgPoint_c(0, 1, 0), kZ, 1.0, mgPoint_c(1, 1, 0), mgPoint_c(1, 1, 0))};
    ASSERT_TRUE(line && circles[0] && circles[1]);
    mgPoint_c seam;
    ASSERT_TRUE(circles[1]->getParamPnt(0.0, &seam, nullptr, nullptr, nullptr));
    expectNear(seam, mgPoint_c(1, 1, 0), "seam");
    for (gcCurve_w* circle : circles) {
        Fillet f = run(line, circle, 0.25, mgPoint_c(3, 0, 0), mgPoint_c(1, 1, 0));
        ASSERT_TRUE(f.status.isOk());
        expectNear(f.centre, mgPoint_c(1, 0.25, 0), "centre");
        expectNear(f.tangents[0], mgPoint_c(1, 0, 0), "on the line");
        expectNear(f.tangents[1], mgPoint_c(0.8, 0.4, 0), "on the circle");
        EXPECT_EQ(f.sense, -1);
        circle->destroy();
    }
    line->destroy();
}

// Curve 2 crosses curve 1 again before point 2: the fillet is made on the piece up to that
// crossing (the lower half of the circle), inside the half disc.
TEST_F(CurveFilletTest, SecondCrossingCutsThePiece) {
    gcCurve_w* line = gcLine_w::make(kOrigin, kX);
    gcCurve_w* circle = gcCircle_w::make(mgPoint_c(1, 0, 0), kZ, 1.0, mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 0));
    ASSERT_TRUE(line && circle);
    Fillet f = run(line, circle, 0.25, mgPoint_c(4, 0, 0), mgPoint_c(1, 1, 0));
    ASSERT_TRUE(f.status.isOk());
    const double cx = 1.0 - std::sqrt(0.5);
    expectNear(f.centre, mgPoint_c(cx, -0.25, 0), "centre");
    expectNear(f.tangents[0], mgPoint_c(cx, 0, 0), "on the line");
    EXPECT_LT(f.tangents[1].y, 0.0);
    EXPECT_NEAR(std::hypot(f.tangents[1].x - 1.0, f.tangents[1].y), 1.0, 1e-6);
    EXPECT_EQ(f.sense, 1);
    line->destroy();
    circle->destroy();
}

TEST_F(CurveFilletTest, NoFilletFails) {
    gcCurve_w* x = gcLine_w::make(kOrigin, kX);
    gcCurve_w* x2 = gcLine_w::make(kOrigin, kX);
    gcCurve_w* y = gcLine_w::make(kOrigin, kY);
    ASSERT_TRUE(x && x2 && y);
    // Opposite directions, both pieces straight along one tangent, and a piece of no length.
    expectFailure(run(x, x2, 0.5, mgPoint_c(1, 0, 0), mgPoint_c(-1, 0, 0)));
    expectFailure(run(x, x2, 0.5, mgPoint_c(1, 0, 0), mgPoint_c(2, 0, 0)));
    expectFailure(run(x, y, 0.5, kOrigin, mgPoint_c(0, 1, 0)));
    expectFailure(run(x, y, 0.0, mgPoint_c(1, 0, 0), mgPoint_c(0, 1, 0)));
    x->destroy();
    x2->destroy();
    y->destroy();
}

} // namespace
