#include "geometry/gcCurve.h"
#include "tests/geometry/geomTestSupport.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/testSeam.h"
#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;
using geomtest::near;

namespace {

class CurveTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        box = block(10.0, 20.0, 30.0);
        cyl = cylinder(5.0, 20.0);
        ASSERT_NE(box, 0);
        ASSERT_NE(cyl, 0);
        lineTag = geomtest::firstCurveOfClass(box, 3001);
        circleTag = geomtest::firstCurveOfClass(cyl, 3002);
        ASSERT_NE(lineTag, 0);
        ASSERT_NE(circleTag, 0);
        // A line curve is unbounded: its first edge gives the piece the tests work on.
        const int edge = edgesOf(box)[0];
        int option = 1, type = 0, sense = 0, ifail = 0;
        gc_kernelCall([&] {
            OUGEEF(&edge, &option, &lineTag, &type, lineStart, lineEnd, &lineRange[0], &lineRange[1],
                   &sense, &ifail);
        });
        ASSERT_EQ(ifail, 0);
    }
    gcCurve_w* line() { return as<gcCurve_w>(lineTag); }
    gcCurve_w* circle() { return as<gcCurve_w>(circleTag); }
    // A free trimmed arc of the cylinder's circle over [t0, t1].
    gcCurve_w* arc(double t0, double t1) { return as<gcCurve_w>(geomtest::trimmed(circleTag, t0, t1)); }

    int box = 0, cyl = 0, lineTag = 0, circleTag = 0;
    double lineStart[3] = {}, lineEnd[3] = {}, lineRange[2] = {};
};

TEST_F(CurveTest, KindsOfRealCurvesAndOfThingsThatAreNotCurves) {
    gcCurve_w* trimmedCircle = arc(0.5, 2.0);
    ASSERT_NE(trimmedCircle, nullptr);
    struct Case {
        gcCurve_w* curve;
        int identity, type0, type1;
    } cases[] = {
        {line(), 3001, 3001, 3001},
        {circle(), 3002, 3002, 3002},
        {trimmedCircle, 3009, 3009, 3002},
        {as<gcCurve_w>(facesOf(box)[0]), -1, 0, 0},
        {as<gcCurve_w>(box), -1, 0, 0},
        {as<gcCurve_w>(0), -1, 0, 0},
        {as<gcCurve_w>(999999), -1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.curve->identity(), c.identity) << c.curve->tag();
        EXPECT_EQ(c.curve->curveType(0), c.type0) << c.curve->tag();
        EXPECT_EQ(c.curve->curveType(1), c.type1) << c.curve->tag();
    }
    EXPECT_EQ(gcCurve_w::lineType(), 3001);
    EXPECT_EQ(gcCurve_w::surfaceParametricType(), 3006);
    EXPECT_EQ(gcCurve_w::trimmedType(), 3009);
    EXPECT_EQ(gcCurve_w::unknownType(), -1);
    EXPECT_EQ(gcCurve_w::curveType(), 2002);
}

TEST_F(CurveTest, EndParametersPeriodicFlagAndRange) {
    double p[2] = {-1, -1};
    int periodic = -1;
    circle()->getEndParams(p, &periodic);
    EXPECT_EQ(periodic, 1);
    EXPECT_NEAR(p[1] - p[0], 2.0 * kPi, 1e-12);

    line()->getEndParams(p, &periodic);
    EXPECT_EQ(periodic, 0);
    line()->getEndParams(p, nullptr);

    // A line is not periodic: nothing moves; a circle brings both values into its period.
    double t0 = 7.5, t1 = 9.0;
    EXPECT_EQ(line()->putParamInRange(&t0, &t1), 0);
    EXPECT_EQ(t0, 7.5);
    EXPECT_EQ(t1, 9.0);
    EXPECT_EQ(circle()->putParamInRange(&t0, &t1), 1);
    EXPECT_NEAR(t0, 7.5 - 2.0 * kPi, 1e-12);
    EXPECT_NEAR(t1 - t0, 1.5, 1e-12);
}

// On a circle: the point lies on the circle, d1 is tangent with length r and points along
// increasing parameter, d2 points to the centre, and the unit tangent is d1 normalised.
TEST_F(CurveTest, EvaluationOfACircle) {
    double r = 0;
    mgPoint_c c;
    mgUnitVector_c axis;
    ASSERT_EQ(circle()->getCircleData(&r, &c, &axis), 1);
    EXPECT_NEAR(r, 5.0, 1e-12);
    EXPECT_NEAR(std::fabs(axis.z()), 1.0, 1e-12);

    for (double t : {0.0, 1.0, 2.5, 4.0, 6.0}) {
        mgPoint_c p, before, after;
        mgVector_c d1, d2;
        mgUnitVector_c tangent;
        ASSERT_EQ(circle()->getParamPnt(t, &p, &d1, &d2, &tangent), 1);
        EXPECT_NEAR((p - c).len(), 5.0, 1e-9);
        EXPECT_NEAR(d1.len(), 5.0, 1e-9);
        EXPECT_NEAR(d1 % (p - c), 0.0, 1e-9);
        EXPECT_TRUE(near(d2, c - p, 1e-9));
        EXPECT_TRUE(near(tangent, d1 / 5.0, 1e-12));
        circle()->getParamPnt(t - 1e-6, &before, nullptr, nullptr, nullptr);
        circle()->getParamPnt(t + 1e-6, &after, nullptr, nullptr, nullptr);
        EXPECT_GT((after - before) % d1, 0.0);
    }
    // Only the outputs asked for are written; no output at all is fine too.
    mgUnitVector_c tangentOnly;
    EXPECT_EQ(circle()->getParamPnt(1.0, nullptr, nullptr, nullptr, &tangentOnly), 1);
    EXPECT_NEAR(tangentOnly.len(), 1.0, 1e-12);
    EXPECT_EQ(circle()->getParamPnt(1.0, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(as<gcCurve_w>(999999)->getParamPnt(1.0, nullptr, nullptr, nullptr, nullptr), 0);
}

// The points at the edge's parameters are the edge's end points; a piece of a line is
// measured exactly.
TEST_F(CurveTest, PointsAndLengthOfALineEdge) {
    mgPoint_c a, b;
    ASSERT_EQ(line()->getParamPnt(lineRange[0], &a, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(line()->getParamPnt(lineRange[1], &b, nullptr, nullptr, nullptr), 1);
    EXPECT_TRUE(near(a, mgPoint_c(lineStart)));
    EXPECT_TRUE(near(b, mgPoint_c(lineEnd)));
    const double length = (b - a).len();
    EXPECT_TRUE(std::fabs(length - 10.0) < 1e-9 || std::fabs(length - 20.0) < 1e-9 ||
                std::fabs(length - 30.0) < 1e-9)
        << length;
    EXPECT_NEAR(line()->getLength(lineRange), length, 1e-9);

    // The end points of a bounded curve are its ends.
    mgPoint_c s, e, s2, e2;
    circle()->getEndPts(&s, &e);
    EXPECT_TRUE(near(s, e));
    gcCurve_w* piece = arc(1.0, 2.0);
    piece->getEndPts(&s2, &e2);
    circle()->getParamPnt(1.0, &s, nullptr, nullptr, nullptr);
    circle()->getParamPnt(2.0, &e, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(s2, s));
    EXPECT_TRUE(near(e2, e));
}

TEST_F(CurveTest, PointParametersRoundTrip) {
    for (double t : {0.25, 1.0, 3.0, 5.5}) {
        mgPoint_c p;
        circle()->getParamPnt(t, &p, nullptr, nullptr, nullptr);
        double back = -1;
        ASSERT_EQ(circle()->getPtParam(p, &back), 1);
        EXPECT_NEAR(back, t, 1e-9);
    }
    double t = -1;
    // A line's parameter of a point off the line is that of its foot.
    const mgPoint_c a(lineStart), b(lineEnd);
    mgPoint_c mid = interpolate(0.5, a, b);
    mgVector_c off = (b - a) * mgVector_c(1, 1, 1);
    if (off.isNull()) off = (b - a) * mgVector_c(1, 0, 0);
    ASSERT_EQ(line()->getPtParam(mid + off, &t), 1);
    EXPECT_NEAR(t, 0.5 * (lineRange[0] + lineRange[1]), 1e-9);
    EXPECT_EQ(as<gcCurve_w>(999999)->getPtParam(mid, &t), 0);
}

// An arc through the seam of its circle: a point just after the seam gets a parameter above
// the period end, not one below the trimmed start.
TEST_F(CurveTest, TrimmedArcAcrossTheSeam) {
    gcCurve_w* across = arc(1.5 * kPi, 2.0 * kPi + 1.0);
    ASSERT_NE(across, nullptr);
    gcCurve_w* basis = nullptr;
    mgPoint_c s, e;
    double t0 = 0, t1 = 0;
    ASSERT_EQ(across->getTrimmedCurveData(&basis, &s, &e, &t0, &t1), 1);
    EXPECT_NEAR(t0, 1.5 * kPi, 1e-12);
    EXPECT_NEAR(t1, 2.0 * kPi + 1.0, 1e-12);
    EXPECT_EQ(basis->identity(), 3002);
    EXPECT_EQ(as<gcTrimmedCurve_w>(across->tag())->getBaseCurve(), basis);

    mgPoint_c p;
    basis->getParamPnt(0.5, &p, nullptr, nullptr, nullptr);
    double t = 0;
    ASSERT_EQ(across->getPtParam(p, &t), 1);
    EXPECT_NEAR(t, 2.0 * kPi + 0.5, 1e-9);
    basis->getParamPnt(5.0, &p, nullptr, nullptr, nullptr);
    ASSERT_EQ(across->getPtParam(p, &t), 1);
    EXPECT_NEAR(t, 5.0, 1e-9);

    // A trimmed circle is measured over its own interval whatever range is passed.
    double range[2] = {0.0, 0.1};
    EXPECT_NEAR(across->getLength(range), 5.0 * (0.5 * kPi + 1.0), 1e-9);
    EXPECT_NEAR(across->getLength(nullptr), 5.0 * (0.5 * kPi + 1.0), 1e-9);
}

// The seam of a full circle comes back as the start, never 2 pi; parameters short of the end
// stay where they are. (The kernel resolves points within about 1e-7 of the seam to the
// start itself, so the 9e-9 band is not reached from here.)
TEST_F(CurveTest, SeamParametersOfAFullCircle) {
    double centre[3] = {1, -1, 2}, axis[3] = {0, 0, 1}, radius = 2.0;
    int tag = 0, ifail = 0;
    gc_kernelCall([&] { CRCICU(centre, axis, &radius, &tag, &ifail); });
    ASSERT_EQ(ifail, 0);
    gcCurve_w* full = as<gcCurve_w>(tag);
    struct Case {
        double angle, expected;
    } cases[] = {
        {2.0 * kPi, 0.0},
        {2.0 * kPi - 1e-3, 2.0 * kPi - 1e-3},
        {kPi, kPi},
        {1e-3, 1e-3},
    };
    for (const Case& c : cases) {
        mgPoint_c p;
        ASSERT_EQ(full->getParamPnt(c.angle, &p, nullptr, nullptr, nullptr), 1);
        double t = -1;
        ASSERT_EQ(full->getPtParam(p, &t), 1);
        EXPECT_NEAR(t, c.expected, 1e-12) << c.angle;
    }
    full->destroy();
    EXPECT_FALSE(alive(tag));
}

// A kernel ellipse: its data in the order centre, axis, major direction, radii; measured along
// the kernel polyline, which comes within the chord tolerance of the true length.
TEST_F(CurveTest, EllipseMadeByTheKernel) {
    double centre[3] = {1, 2, 3}, axis[3] = {0, 0, 2}, major[3] = {1, 0, 0}, a = 4.0, b = 2.0;
    int tag = 0, ifail = 0;
    gc_kernelCall([&] { CRELCU(centre, axis, major, &a, &b, &tag, &ifail); });
    ASSERT_EQ(ifail, 0);
    gcCurve_w* ellipse = as<gcCurve_w>(tag);
    EXPECT_EQ(ellipse->identity(), 3003);

    mgPoint_c c;
    mgUnitVector_c n, dir;
    double ra = 0, rb = 0;
    ASSERT_EQ(ellipse->getEllipseData(&c, &n, &dir, &ra, &rb), 1);
    EXPECT_TRUE(near(c, mgPoint_c(1, 2, 3)));
    EXPECT_TRUE(near(n, mgVector_c(0, 0, 1)));
    EXPECT_TRUE(near(dir, mgVector_c(1, 0, 0)));
    EXPECT_DOUBLE_EQ(ra, 4.0);
    EXPECT_DOUBLE_EQ(rb, 2.0);
    double r = -1;
    EXPECT_EQ(ellipse->getCircleData(&r, &c, &n), 0);
    EXPECT_EQ(r, -1);

    EXPECT_NEAR(ellipse->getLength(nullptr), 19.376896441, 1e-3);
    double quarter[2] = {0.0, kPi / 2.0};
    EXPECT_NEAR(ellipse->getLength(quarter), 4.844224110, 1e-3);
    mgPoint_c start;
    ellipse->getParamPnt(0.0, &start, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(start, mgPoint_c(5, 2, 3)));
}

TEST_F(CurveTest, CircleAndEllipseDataOnlyForTheirKinds) {
    double r = -1;
    mgPoint_c c(7, 7, 7);
    mgUnitVector_c a(0, 1, 0), major(0, 1, 0);
    EXPECT_EQ(line()->getCircleData(&r, &c, &a), 0);
    EXPECT_EQ(circle()->getEllipseData(&c, &a, &major, &r, &r), 0);
    EXPECT_EQ(arc(0.0, 1.0)->getCircleData(&r, &c, &a), 0);
    EXPECT_EQ(as<gcCurve_w>(box)->getCircleData(&r, &c, &a), 0);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(near(c, mgPoint_c(7, 7, 7)));
    EXPECT_TRUE(near(a, mgVector_c(0, 1, 0)));

    gcCurve_w* basis = nullptr;
    mgPoint_c s, e;
    double t0 = 0, t1 = 0;
    EXPECT_EQ(line()->getTrimmedCurveData(&basis, &s, &e, &t0, &t1), 0);
    EXPECT_EQ(arc(0.0, 1.0)->getTrimmedCurveData(&basis, nullptr, &e, &t0, &t1), 0);
}

TEST_F(CurveTest, CopyCompareTransformReverseDestroy) {
    gcCurve_w* copy = line()->copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, line());
    EXPECT_EQ(copy->isSame(line()), 1);
    EXPECT_EQ(copy->isSame(circle()), 0);
    EXPECT_EQ(copy->isSame(nullptr), 0);
    EXPECT_EQ(as<gcCurve_w>(0)->isSame(copy), 0);
    EXPECT_EQ(as<gcCurve_w>(0)->copy(), nullptr);

    mgPoint_c a(lineStart), b(lineEnd), a2, b2;
    const mgVector_c shift(1, 2, 3);
    *copy *= mg_TranslateXform(shift);
    copy->getParamPnt(lineRange[0], &a2, nullptr, nullptr, nullptr);
    copy->getParamPnt(lineRange[1], &b2, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(a2, a + shift));
    EXPECT_TRUE(near(b2, b + shift));
    EXPECT_EQ(copy->isSame(line()), 0);

    // A degenerate scale leaves the curve as it was.
    *copy *= mg_ScaleXform(1e-9);
    copy->getParamPnt(lineRange[0], &a2, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(a2, a + shift));

    // Reversal turns the tangent; the point set stays: the old ends keep lying on the curve.
    mgUnitVector_c before, after;
    copy->getParamPnt(lineRange[0], nullptr, nullptr, nullptr, &before);
    EXPECT_EQ(copy->reverse(), copy);
    double t = 0;
    ASSERT_EQ(copy->getPtParam(b + shift, &t), 1);
    copy->getParamPnt(t, &b2, nullptr, nullptr, &after);
    EXPECT_TRUE(near(b2, b + shift));
    EXPECT_TRUE(near(after, -before, 1e-12));
    ASSERT_EQ(copy->getPtParam(a + shift, &t), 1);
    copy->getParamPnt(t + 1.0, &a2, nullptr, nullptr, nullptr);
    EXPECT_NEAR((a2 - (a + shift)) % before, -1.0, 1e-9);
    gcCurve_w* arcCopy = arc(1.0, 2.0);
    mgPoint_c s, e, s2, e2;
    arcCopy->getEndPts(&s, &e);
    arcCopy->reverse()->getEndPts(&s2, &e2);
    EXPECT_TRUE(near(s2, e));
    EXPECT_TRUE(near(e2, s));

    const int tag = copy->tag();
    copy->destroy();
    EXPECT_FALSE(alive(tag));
    as<gcCurve_w>(0)->destroy();
    // The curve of a body's edge is the body's: the kernel keeps it.
    line()->destroy();
    EXPECT_TRUE(alive(lineTag));
}

TEST_F(CurveTest, LengthNearestPointAndPolyline) {
    EXPECT_NEAR(circle()->getLength(nullptr), 10.0 * kPi, 1e-9);
    double half[2] = {0.0, kPi};
    EXPECT_NEAR(circle()->getLength(half), 5.0 * kPi, 1e-9);

    double r = 0;
    mgPoint_c c;
    mgUnitVector_c axis;
    circle()->getCircleData(&r, &c, &axis);
    mgPoint_c on;
    circle()->getParamPnt(1.0, &on, nullptr, nullptr, nullptr);
    const mgPoint_c outside = c + 1.2 * (on - c) + 4.0 * mgVector_c(axis);
    double t = 0, d = 0;
    mgPoint_c nearest;
    ASSERT_EQ(circle()->getNearestPt(outside, &t, &nearest, &d), 1);
    EXPECT_NEAR(t, 1.0, 1e-7);
    EXPECT_TRUE(near(nearest, on, 1e-7));
    EXPECT_NEAR(d, (outside - on).len(), 1e-7);
    EXPECT_EQ(circle()->getNearestPt(outside, &t, nullptr, nullptr), 1);
    EXPECT_EQ(as<gcCurve_w>(999999)->getNearestPt(outside, &t, nullptr, nullptr), 0);

    // The polyline runs from the point at t0 to the point at t1 on the circle, within the chord
    // tolerance; a negative tolerance stands for 0.0001.
    suDynamicArray<mgPoint_c> points;
    const int n = circle()->tesselate(0.5, 2.0, &points, 0.01);
    ASSERT_GE(n, 3);
    EXPECT_EQ(points.getSize(), n);
    mgPoint_c p0, p1;
    circle()->getParamPnt(0.5, &p0, nullptr, nullptr, nullptr);
    circle()->getParamPnt(2.0, &p1, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(points[0], p0, 1e-9));
    EXPECT_TRUE(near(points[n - 1], p1, 1e-9));
    for (int i = 0; i < n; ++i) EXPECT_NEAR((points[i] - c).len(), 5.0, 1e-9);
    for (int i = 1; i < n; ++i) {
        const mgPoint_c mid = interpolate(0.5, points[i - 1], points[i]);
        EXPECT_LT(5.0 - (mid - c).len(), 0.01 + 1e-12);
    }
    suDynamicArray<mgPoint_c> fine;
    EXPECT_GT(circle()->tesselate(0.5, 2.0, &fine, -1.0), n);
}

} // namespace
