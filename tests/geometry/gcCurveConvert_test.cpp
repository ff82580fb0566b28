// Curve conversions: reversed copies, B-curve copies and their keep rules, B-curve pieces
// between points and B-curve forms between points.
#include "geometry/gcBcurve.h"
#include "geometry/gcCircle.h"
#include "geometry/gcLine.h"
#include "geometry/gcSpline.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;
using geomtest::near;

namespace {

using geomtest::kOrigin;
using geomtest::kZ;
using geomtest::wave;

// Converts lines, arcs, circles and B-curves into reversed or B-curve form and checks the result
// against the source by end points, length and sampled positions. A conversion may hand back the
// curve it was called on, a new curve, or null, and the tests compare pointers to tell these
// apart. New B-curves and pieces are expected on the range 0..1, which lets later steps pick
// points by fraction. Where null is expected, the live entity count must be unchanged.
class CurveConvertTest : public KernelSessionTest {
protected:
    static void expectUnitRange(gcCurve_w* c) {
        double r[2] = {};
        c->getEndParams(r, nullptr);
        EXPECT_NEAR(r[0], 0.0, 1e-12);
        EXPECT_NEAR(r[1], 1.0, 1e-12);
    }
};

TEST_F(CurveConvertTest, ReverseCopiesRunTheOtherWay) {
    gcCurve_w* seg = gc_makeTrimmedLine(mgPoint_c(0, 0, 0), mgPoint_c(3, 0, 0));
    const double range[2] = {0.25 * kPi, 0.75 * kPi};
    gcCurve_w* arc = gcCircle_w::make(kOrigin, kZ, 2.0, range);
    // A trimmed line, an arc and a B-curve go through the same checks: ends exchanged, length
    // kept.
    for (gcCurve_w* c : {seg, arc, static_cast<gcCurve_w*>(wave())}) {
        gcCurve_w* r = c->makeReverseCopy();
        ASSERT_NE(r, nullptr);
        mgPoint_c s, e, rs, re;
        c->getEndPts(&s, &e);
        r->getEndPts(&rs, &re);
        EXPECT_TRUE(near(rs, e, 1e-9));
        EXPECT_TRUE(near(re, s, 1e-9));
        EXPECT_NEAR(r->getLength(nullptr), c->getLength(nullptr), 1e-9);
        r->destroy();
    }
    EXPECT_EQ(arc->makeReverseCopy()->identity(), 3009);
}

TEST_F(CurveConvertTest, BsplineCopiesFollowTheKeepRules) {
    gcCircle_w* circle = gcCircle_w::make(kOrigin, kZ, 2.0, nullptr);
    // With the three flags after the first argument set, the circle is returned as it is; with
    // them at 0, below, a new B-curve is made.
    EXPECT_EQ(circle->makeBsplineCurve(1.0, 1, 1, 1, 0, 0), circle);
    gcCurve_w* b = circle->makeBsplineCurve(1.0, 0, 0, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b, circle);
    EXPECT_EQ(b->identity(), 3005);
    expectUnitRange(b);
    // The samples stop at 0.99 because on a closed curve 1.0 is the point at 0 again.
    for (int i = 0; i < 100; ++i) {
        mgPoint_c p;
        b->getParamPnt(i / 100.0, &p, nullptr, nullptr, nullptr);
        EXPECT_NEAR((p - kOrigin).len(), 2.0, 1e-12);
    }
    EXPECT_NEAR(b->getLength(nullptr), 4.0 * kPi, 1e-3);  // along the kernel polyline

    gcCurve_w* seg = gc_makeTrimmedLine(mgPoint_c(0, 0, 0), mgPoint_c(3, 0, 0));
    // Asked for before the count is taken, so that a basis tag the line keeps cannot look like
    // something left by the refused conversion.
    ASSERT_EQ(seg->curveType(1), 3001);  // the basis tag, which lives with the trimmed line
    const int before = edsps_live_entity_count();
    EXPECT_EQ(seg->makeBsplineCurve(0.001, 0, 0, 0, 0, 0), nullptr);  // 1e-8 < 2e-8
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_EQ(seg->makeBsplineCurve(1.0, 0, 0, 1, 0, 0), seg);        // a trimmed line kept

    gcCurve_w* w = wave();
    // A B-curve is its own result, whatever its range. Only the fifth argument asks for a separate
    // copy, and that one is moved to 0..1.
    EXPECT_EQ(w->makeBsplineCurve(1.0, 0, 0, 0, 0, 0), w);
    gcCurve_w* fresh = w->makeBsplineCurve(1.0, 0, 0, 0, 1, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, w);
    expectUnitRange(fresh);
    // A trimmed B-curve is always converted.
    double r[2] = {};
    w->getEndParams(r, nullptr);
    // The piece is the first half of the curve's range, so it is a B-curve only through its basis.
    gcCurve_w* piece = gcTrimmedCurve_w::make(w, r[0], 0.5 * (r[0] + r[1]));
    gcCurve_w* converted = piece->makeBsplineCurve(1.0, 1, 1, 1, 0, 0);
    ASSERT_NE(converted, nullptr);
    EXPECT_NE(converted, piece);
    EXPECT_EQ(converted->identity(), 3005);
}

TEST_F(CurveConvertTest, TrimmedBsplinePiecesBetweenPoints) {
    gcCurve_w* w = wave()->makeBsplineCurve(1.0, 0, 0, 0, 1, 0);  // on [0, 1]
    ASSERT_NE(w, nullptr);
    mgPoint_c s, e;
    w->getEndPts(&s, &e);
    // Asking for the whole curve gives the curve itself, so the caller may not treat the result as
    // a separate object.
    EXPECT_EQ(w->makeTrimmedBsplineCurve(s, e, nullptr), w);
    mgPoint_c a, b;
    w->getParamPnt(0.2, &a, nullptr, nullptr, nullptr);
    // The two points are 1e-7 apart in parameter, too close for a piece, and the call must leave
    // nothing behind.
    w->getParamPnt(0.2 + 1e-7, &b, nullptr, nullptr, nullptr);
    const int before = edsps_live_entity_count();
    EXPECT_EQ(w->makeTrimmedBsplineCurve(a, b, nullptr), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);

    // The piece covers 0.2 to 0.7 of the curve but gets its own range of 0..1, so its ends are
    // compared as points and not as parameters.
    w->getParamPnt(0.7, &b, nullptr, nullptr, nullptr);
    gcCurve_w* piece = w->makeTrimmedBsplineCurve(a, b, nullptr);
    ASSERT_NE(piece, nullptr);
    expectUnitRange(piece);
    mgPoint_c ps, pe;
    piece->getEndPts(&ps, &pe);
    EXPECT_TRUE(near(ps, a, 1e-9));
    EXPECT_TRUE(near(pe, b, 1e-9));
    // The piece lies on the curve.
    for (int i = 0; i <= 10; ++i) {
        mgPoint_c p;
        // The distance starts at 1 so that a search that writes nothing fails the test.
        double t = 0.0, d = 1.0;
        piece->getParamPnt(i / 10.0, &p, nullptr, nullptr, nullptr);
        w->getNearestPt(p, &t, nullptr, &d);
        EXPECT_LT(d, 1e-6);
    }
}

TEST_F(CurveConvertTest, ClosedCurvePiecesTakeTheArcThroughTheSidePoint) {
    gcCurve_w* loop = gcCircle_w::make(kOrigin, kZ, 1.0, nullptr)->makeBsplineCurve(1.0, 0, 0, 0, 0, 0);
    ASSERT_NE(loop, nullptr);
    // The points are opposite each other, so both arcs are half circles and only the side point
    // can decide between them.
    const mgPoint_c p(0, 1, 0), q(0, -1, 0);
    mgPoint_c left(-1, 0, 0), right(1, 0, 0);
    for (mgPoint_c* side : {&left, &right}) {
        // One of the two arcs goes round against the other, yet both must start at p and end at q.
        gcCurve_w* arc = loop->makeTrimmedBsplineCurve(p, q, side);
        ASSERT_NE(arc, nullptr);
        mgPoint_c s, e, mid;
        arc->getEndPts(&s, &e);
        EXPECT_TRUE(near(s, p, 1e-6));
        EXPECT_TRUE(near(e, q, 1e-6));
        arc->getParamPnt(0.5, &mid, nullptr, nullptr, nullptr);
        // The halves are symmetric, so the middle of the range falls on the side point.
        EXPECT_TRUE(near(mid, *side, 1e-6));
        EXPECT_NEAR(arc->getLength(nullptr), kPi, 1e-4);
    }
}

TEST_F(CurveConvertTest, BcurveFormBetweenPoints) {
    const double range[2] = {0.0, kPi};
    gcCurve_w* arc = gcCircle_w::make(kOrigin, kZ, 1.0, range);
    // The ends mark the first quarter of the half circle, so the result has length pi / 2 and not
    // pi.
    mgPoint_c ends[2] = {{1, 0, 0}, {0, 1, 0}};
    gcCurve_w* b = arc->getBcurveFromGeneralCurve(ends);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->identity(), 3005);
    EXPECT_NEAR(b->getLength(nullptr), 0.5 * kPi, 1e-4);
    // The second point is 2 away from the arc, and a point off the curve is refused, not moved
    // onto it.
    mgPoint_c off[2] = {{1, 0, 0}, {0, 3, 0}};
    // As with the trimmed line, the basis tag is fetched before counting.
    ASSERT_EQ(arc->curveType(1), 3002);
    const int before = edsps_live_entity_count();
    EXPECT_EQ(arc->getBcurveFromGeneralCurve(off), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

} // namespace
