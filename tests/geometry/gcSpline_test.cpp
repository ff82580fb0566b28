// Splines through points: makers, the coincident-point test, self-intersection, polylines, end
// data, edges of copies and trimming.
#include "geometry/gcSpline.h"
#include "brep/gcEdge.h"
#include "kernel/gcAttrib.h"
#include "brep/gcTopEnt.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>

using namespace zep::fixtures;
using geomtest::kPi;
using geomtest::near;

namespace {

// Fixture with two spline makers that pass no tangents. They differ in the last argument of make:
// 0 gives an open spline, 1 a periodic one.
class SplineTest : public KernelSessionTest {
protected:
    // An arch symmetric about x = 2. Other tests rely on its ends (0, 0, 0) and (4, 0, 0) and trim
    // between its inner points, so moving a point here changes their expected values.
    gcSpline_w* open() {
        mgPoint_c pts[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
        return gcSpline_w::make(4, pts, nullptr, nullptr, 0);
    }
    // Four points a quarter turn apart at distance 2 from the origin. The first is not repeated at
    // the end, since the periodic flag closes the curve.
    gcSpline_w* loop() {
        mgPoint_c pts[4] = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}};
        return gcSpline_w::make(4, pts, nullptr, nullptr, 1);
    }
};

TEST_F(SplineTest, MadeThroughItsPointsWithTheGivenTangents) {
    mgPoint_c pts[3] = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}};
    mgVector_c t0(0, 3, 0), t1(0, -3, 0);
    const int before = edsps_live_entity_count();
    gcSpline_w* s = gcSpline_w::make(3, pts, &t0, &t1, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before + 1);  // the tangent lists are gone
    EXPECT_EQ(s->identity(), 3005);
    for (const mgPoint_c& p : pts) {
        double t = 0.0, d = 1.0;
        ASSERT_EQ(s->getNearestPt(p, &t, nullptr, &d), 1);
        EXPECT_LT(d, 1e-9);
    }
    mgVector_c d0, d1;
    // The return repeats the end index, 0 or 1, and is -1 for a null output. Index 2 also gives 0,
    // so 0 alone does not prove that a tangent was written.
    EXPECT_EQ(s->endTanVector(&d0, 0), 0);
    EXPECT_EQ(s->endTanVector(&d1, 1), 1);
    // Both sides have unit length, so this compares direction and ignores the length 3 of the
    // given tangents.
    EXPECT_TRUE(near(mgUnitVector_c(d0), mgVector_c(0, 1, 0), 1e-9));
    EXPECT_TRUE(near(mgUnitVector_c(d1), mgVector_c(0, -1, 0), 1e-9));
    EXPECT_EQ(s->endTanVector(nullptr, 1), -1);
    EXPECT_EQ(s->endTanVector(&d0, 2), 0);  // any other index is refused
    mgPoint_c e;
    EXPECT_EQ(s->endPoint(&e, 1), 1);
    EXPECT_TRUE(near(e, pts[2]));
    EXPECT_EQ(s->endPoint(&e, -1), -3);

    gcSpline_w* periodic = loop();
    ASSERT_NE(periodic, nullptr);
    int flag = 0;
    periodic->getEndParams(nullptr, &flag);
    EXPECT_EQ(flag, 1);
    // Bad input: too few points, a null point array; nothing left behind.
    const int mark = edsps_live_entity_count();
    // pts holds three points, so the count of 1 is what gets refused here; the next call has a
    // good count and a null array.
    EXPECT_EQ(gcSpline_w::make(1, pts, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(gcSpline_w::make(3, nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), mark);
}

TEST_F(SplineTest, SequentialPointsAndSelfIntersection) {
    mgPoint_c same[3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    mgPoint_c line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const int before = edsps_live_entity_count();
    EXPECT_EQ(gcSpline_w::areSequentialPointsDistinct(3, same), 0);
    EXPECT_EQ(gcSpline_w::areSequentialPointsDistinct(3, line), 1);
    EXPECT_EQ(edsps_live_entity_count(), before);

    gcSpline_w* plain = open();
    EXPECT_EQ(plain->isSelfIntersecting(), 0);
    // The closed loop meets itself at the seam, and that meeting does not count as an
    // intersection.
    EXPECT_EQ(loop()->isSelfIntersecting(), 0);
    // A loop whose last piece runs down across the first one near (2, 0).
    mgPoint_c eight[5] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, -2, 0}};
    gcSpline_w* crossing = gcSpline_w::make(5, eight, nullptr, nullptr, 0);
    ASSERT_NE(crossing, nullptr);
    const int mark = edsps_live_entity_count();
    EXPECT_EQ(crossing->isSelfIntersecting(), 1);
    EXPECT_EQ(edsps_live_entity_count(), mark);  // the check's lists are deleted
}

TEST_F(SplineTest, PolylinesAcrossTheSeamRepeatTheSeamPoint) {
    gcSpline_w* s = loop();
    ASSERT_NE(s, nullptr);
    double r[2] = {};
    s->getEndParams(r, nullptr);
    // t0 lies at three quarters of the range and t1 at one quarter, so on a range of 0 to 1 the
    // polyline runs from 0.75 up to 1 and on from 0 to 0.25.
    const double t0 = r[0] + 0.75 * (r[1] - r[0]), t1 = r[0] + 0.25 * (r[1] - r[0]);
    mgPoint_c* pts = nullptr;
    const int n = s->tesselateByParams(&pts, t0, t1);
    ASSERT_GT(n, 4);
    mgPoint_c seam;
    s->endPoint(&seam, 0);
    int seamCount = 0;
    for (int i = 0; i < n; ++i) seamCount += pts[i] == seam ? 1 : 0;
    EXPECT_EQ(seamCount, 2);
    mgPoint_c a, b;
    s->getParamPnt(t0, &a, nullptr, nullptr, nullptr);
    s->getParamPnt(t1, &b, nullptr, nullptr, nullptr);
    EXPECT_TRUE(near(pts[0], a));
    EXPECT_TRUE(near(pts[n - 1], b));
    delete[] pts;

    gcSpline_w* o = open();
    mgPoint_c* all = nullptr;
    double coarse = 0.05;
    const int nc = o->tesselate(&all, &coarse, nullptr, nullptr);
    // The next call overwrites the pointer with a new array, so the first one must be released
    // here.
    delete[] all;
    const int nf = o->tesselate(&all, nullptr, nullptr, nullptr);
    EXPECT_GT(nf, nc);
    EXPECT_TRUE(near(all[0], mgPoint_c(0, 0, 0)));
    EXPECT_TRUE(near(all[nf - 1], mgPoint_c(4, 0, 0)));
    delete[] all;
}

TEST_F(SplineTest, EdgesOfTransformedCopiesAndTheirTolerance) {
    gcSpline_w* s = open();
    const mgXform_c up = mg_TranslateXform(mgVector_c(0, 0, 5));
    // The two tolerances show both outcomes: 1e-4 ends up as a tolerance attribute on the edge,
    // while 1e-9 leaves the edge without one.
    double loose = 1e-4, tight = 1e-9;
    gcEdge_w* edge = s->makeEdge(&up, &loose);
    ASSERT_NE(edge, nullptr);
    mgPoint_c a, b;
    edge->getEndPts(&a, &b);
    EXPECT_TRUE(near(a, mgPoint_c(0, 0, 5)));
    EXPECT_TRUE(near(b, mgPoint_c(4, 0, 5)));
    double tol = 0.0;
    EXPECT_EQ(gcTolerAttrib_w::getTolerance(edge, &tol), 1);
    EXPECT_DOUBLE_EQ(tol, 1e-4);
    gcEdge_w* exact = s->makeEdge(nullptr, &tight);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(gcTolerAttrib_w::getTolerance(exact, &tol), 0);
    mgPoint_c p;
    s->endPoint(&p, 0);
    EXPECT_TRUE(near(p, mgPoint_c(0, 0, 0)));  // the spline itself did not move
}

TEST_F(SplineTest, TrimmingByPoints) {
    gcSpline_w* s = open();
    mgPoint_c a(1, 2, 0), b(3, 2, 0);
    EXPECT_EQ(s->trim(b, a, 0.0), nullptr);  // reverse order on an open spline
    EXPECT_EQ(s->trim(a, a, 0.0), nullptr);
    gcSpline_w* piece = s->trim(a, b, 0.0);
    ASSERT_NE(piece, nullptr);
    // A trimmed piece reports 3009, not the 3005 of a spline from make, so code that tests the
    // kind must expect both.
    EXPECT_EQ(piece->identity(), 3009);
    mgPoint_c ps, pe;
    piece->getEndPts(&ps, &pe);
    EXPECT_TRUE(near(ps, a, 1e-9));
    EXPECT_TRUE(near(pe, b, 1e-9));
    // On a periodic spline the reverse order runs through the seam.
    gcSpline_w* l = loop();
    // From the fourth point of the loop to the second, by way of (2, 0, 0), where the seam lies.
    mgPoint_c c(0, -2, 0), d(0, 2, 0);
    EXPECT_NE(l->trim(c, d, 0.0), nullptr);
}

TEST_F(SplineTest, FittingThroughADynamicArrayOfPoints) {
    suDynamicArray<mgPoint_c> pts;
    // Two turns of a helix of radius 5 that climbs 0.8 per radian, about 10.05 in all.
    for (int i = 0; i < 200; ++i) {
        const double a = 4.0 * kPi * i / 199;
        pts.Add(mgPoint_c(5.0 * std::cos(a), 5.0 * std::sin(a), 0.8 * a));
    }
    const double tol = 0.01;
    int kept = 0;
    double worst = -1.0;
    mgPoint_c* keptPts = nullptr;
    suDynamicArray<int> indices;
    indices.Add(-7);  // the caller's entries stay; the kept indices are appended
    gcSpline_w* c = gcSpline_w::makeByFitting(pts, tol, nullptr, nullptr, nullptr, &kept, &keptPts, &indices, &worst);
    ASSERT_NE(c, nullptr);
    EXPECT_GE(kept, 3);
    EXPECT_LT(kept, 200);
    // The entry -7 shifts the kept indices by one: with 20 kept points they fill slots 1 to 20,
    // and slot 20 holds 199, the last input point.
    ASSERT_EQ(indices.getSize(), kept + 1);
    EXPECT_EQ(indices[0], -7);
    EXPECT_EQ(indices[1], 0);
    EXPECT_EQ(indices[kept], 199);
    EXPECT_TRUE(near(keptPts[kept - 1], pts[199], 0.0));
    EXPECT_LT(worst, tol);
    // Measures the fit independently of the reported worst value, at all 200 input points,
    // including those the fit dropped.
    for (int i = 0; i < pts.getSize(); ++i) {
        mgPoint_c nearest;
        double params[2] = {}, d = 0.0;
        ASSERT_EQ(as<gcTopEnt_w>(c->tag())->closestPointOn(pts[i], &nearest, params, &d, nullptr), 1);
        EXPECT_LT((pts[i] - nearest).len(), tol);
    }
    delete[] keptPts;
    // Too few distinct points: no curve and nothing left behind.
    suDynamicArray<mgPoint_c> same;
    same.Add(mgPoint_c(1, 1, 1));
    same.Add(mgPoint_c(1, 1, 1));
    const int mark = edsps_live_entity_count();
    EXPECT_EQ(gcSpline_w::makeByFitting(same, tol, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(edsps_live_entity_count(), mark);
}

} // namespace
