// Path sampling of path sweeps: the walking-order B-spline of a path edge, and its samples and
// placements along a straight edge, a quarter arc of radius 20 (forwards and reversed, with
// and without a start placement) and a full circle; an edge too short to sample.
#include "tests/support/bodyFixtures.h"
#include "tests/support/pointChecks.h"
#include "tests/support/wireFixtures.h"
#include "brep/gcEdge.h"
#include "geometry/gcCurve.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcPathSampling.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;
using zep::checks::kPi;
using zep::checks::near;

namespace {

// What one sampling handed out: points, placements, first and last tangent.
struct Samples {
    // The sampler's return value: points and xforms each hold this many entries, index for index,
    // and zero means nothing was sampled.
    int count = 0;
    // Unit tangents at the first and last sample, both in walking direction, so a reversed walk
    // flips them.
    mgUnitVector_c ends[2];
    std::vector<mgPoint_c> points;
    std::vector<mgXform_c> xforms;
};

// Samples the edge, reads the placements back and deletes them.
Samples sample(gcEdge_w* edge, int reversed, mgXform_c* start = nullptr, double factor = 1.0) {
    Samples s;
    mgPoint_c* points = nullptr;
    int* tags = nullptr;
    // The point array comes back allocated for the caller, who frees it with delete[]; the
    // placements come back as kernel tags.
    s.count = gc_samplePathEdge(edge, start, reversed, factor, &points, s.ends, &tags);
    // A failed sampling must leave both outputs null. The empty range and the delete[] below then
    // do no harm.
    if (s.count == 0) {
        EXPECT_EQ(points, nullptr);
        EXPECT_EQ(tags, nullptr);
    }
    s.points.assign(points, points + s.count);
    s.xforms = takeKernelXforms(tags, s.count);
    delete[] points;
    return s;
}

class PathSamplingTest : public KernelSessionTest {
protected:
    void SetUp() override {
        // The base set-up goes first, because the edges are made in the kernel session.
        KernelSessionTest::SetUp();
        line = gcEdge_w::make({0, 0, 0}, {10, 0, 0});
        // A quarter turn about +z from (20, 0, 0) to (0, 20, 0), centred on the origin, so a
        // sample's distance and angle can be read straight from its coordinates.
        arc = gcEdge_w::makeCirArc({0, 0, 0}, {20, 0, 0}, {0, 20, 0}, mgUnitVector_c(0, 0, 1));
        ASSERT_NE(line, nullptr);
        ASSERT_NE(arc, nullptr);
    }
    gcEdge_w* line = nullptr;
    gcEdge_w* arc = nullptr;
};

TEST_F(PathSamplingTest, EdgeCurveRunsInWalkingOrder) {
    for (int reversed : {0, 1}) {
        SCOPED_TRACE(reversed);
        for (gcEdge_w* edge : {line, arc}) {
            gcCurve_w* curve = nullptr;
            double t0 = 0.0, t1 = 0.0;
            gc_getPathEdgeCurve(edge, reversed, &curve, &t0, &t1);
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(curve->identity(), gcCurve_w::splineCurveType());
            // The curve is a separate one, so the test can destroy it below without touching the
            // edge.
            EXPECT_NE(curve, edge->getCurve());
            mgPoint_c s, e, a, b;
            edge->getEndPts(&s, &e);
            // After the swap s is where the walk starts, so t0 must give the edge's end point when
            // reversed.
            if (reversed) std::swap(s, e);
            curve->getParamPnt(t0, &a, nullptr, nullptr, nullptr);
            curve->getParamPnt(t1, &b, nullptr, nullptr, nullptr);
            EXPECT_TRUE(near(a, s, 1e-7));
            EXPECT_TRUE(near(b, e, 1e-7));
            mgPoint_c first, last;
            curve->getEndPts(&first, &last);
            // Holds for the reversed walk too: the curve itself is turned round, and the
            // parameters are not handed out in falling order.
            if (first != last) EXPECT_LT(t0, t1);  // a closed curve is walked on through its seam
            curve->destroy();
        }
    }
    // A B-spline edge walked forwards gives its own curve.
    gcCurve_w* copy = nullptr;
    double t0 = 0.0, t1 = 0.0;
    gc_getPathEdgeCurve(arc, 0, &copy, &t0, &t1);
    gcEdge_w* spline = copy->makeEdge();
    gcCurve_w* own = nullptr;
    gc_getPathEdgeCurve(spline, 0, &own, &t0, &t1);
    // This curve belongs to the edge, so only the copy is destroyed.
    EXPECT_EQ(own, spline->getCurve());
    copy->destroy();
}

TEST_F(PathSamplingTest, StraightEdgeGivesItsTwoEnds) {
    for (int reversed : {0, 1}) {
        SCOPED_TRACE(reversed);
        const Samples s = sample(line, reversed);
        ASSERT_EQ(s.count, 2);
        const mgPoint_c a = reversed ? mgPoint_c(10, 0, 0) : mgPoint_c(0, 0, 0);
        const mgPoint_c b = reversed ? mgPoint_c(0, 0, 0) : mgPoint_c(10, 0, 0);
        const mgVector_c along = reversed ? mgVector_c(-1, 0, 0) : mgVector_c(1, 0, 0);
        EXPECT_TRUE(near(s.points[0], a, 1e-9));
        EXPECT_TRUE(near(s.points[1], b, 1e-9));
        // Without a start placement the first sample is the reference, and the second is moved by
        // b - a: (10, 0, 0) forwards, (-10, 0, 0) reversed.
        EXPECT_TRUE(s.xforms[0].isIdentity());
        EXPECT_TRUE(s.xforms[1].equals(mg_TranslateXform(b - a)));
        EXPECT_TRUE(near(s.ends[0], along, 1e-9));
        EXPECT_TRUE(near(s.ends[1], along, 1e-9));
    }
}

TEST_F(PathSamplingTest, ArcSamplesFollowTheArcWithinTheChordTolerance) {
    // One percent of the arc length at factor 1.0: 31.416 * 0.01 = 0.314.
    const double R = 20.0, chordTolerance = (R * kPi / 2) * 1.0 * 0.01;
    for (int reversed : {0, 1}) {
        SCOPED_TRACE(reversed);
        const Samples s = sample(arc, reversed);
        // The two ends alone would not do: their chord of 28.28 lies 20 - 14.14 = 5.86 from the
        // arc, far over the tolerance.
        ASSERT_GE(s.count, 3);
        EXPECT_TRUE(near(s.points.front(), reversed ? mgPoint_c(0, R, 0) : mgPoint_c(R, 0, 0), 1e-7));
        EXPECT_TRUE(near(s.points.back(), reversed ? mgPoint_c(R, 0, 0) : mgPoint_c(0, R, 0), 1e-7));
        const mgVector_c startTangent = reversed ? mgVector_c(1, 0, 0) : mgVector_c(0, 1, 0);
        EXPECT_TRUE(near(s.ends[0], startTangent, 1e-7));
        EXPECT_TRUE(near(s.ends[1], reversed ? mgVector_c(0, -1, 0) : mgVector_c(-1, 0, 0), 1e-7));
        // Starts beyond the first angle, which is pi/2 reversed and 0 forwards, so that the strict
        // comparison also holds for the first sample.
        double last = reversed ? kPi : -1.0;
        for (int k = 0; k < s.count; ++k) {
            SCOPED_TRACE(k);
            const mgPoint_c& P = s.points[size_t(k)];
            EXPECT_NEAR(mgVector_c(P).len(), R, 1e-7);
            const double angle = std::atan2(P.y, P.x);
            if (reversed) EXPECT_LT(angle, last);
            else EXPECT_GT(angle, last);
            last = angle;
            // Each placement turns the start frame about the arc's centre onto the sample.
            EXPECT_TRUE(near(s.points[0] * s.xforms[size_t(k)], P, 1e-7));
            // The derivative of (cos, sin) at the sample's angle, negated for the reversed walk;
            // at pi/2 reversed it gives (1, 0, 0), the start tangent.
            const mgVector_c tangent = reversed ? mgVector_c(std::sin(angle), -std::cos(angle), 0)
                                                : mgVector_c(-std::sin(angle), std::cos(angle), 0);
            EXPECT_TRUE(near(startTangent * s.xforms[size_t(k)], tangent, 1e-7));
            if (k > 0) {
                const double chord = (P - s.points[size_t(k - 1)]).len();
                // The height of the arc over a chord c is R - sqrt(R^2 - c^2/4). At 0.314 a step
                // may span about 20 degrees; the factor 1.01 leaves a little slack.
                EXPECT_LE(R - std::sqrt(R * R - chord * chord / 4), chordTolerance * 1.01);
            }
        }
    }
}

TEST_F(PathSamplingTest, StartPlacementIsOnlyTranslatedAlongTheArc) {
    // Transforms apply from left to right: the rotation by 0.3 first, then the shift by (1, 2, 3).
    mgXform_c start = mg_RotateXform(0.3, mgVector_c(1, 1, 0)) * mg_TranslateXform(mgVector_c(1, 2, 3));
    const Samples s = sample(arc, 0, &start);
    ASSERT_GE(s.count, 3);
    EXPECT_TRUE(s.xforms[0].equals(start));
    // With a start placement the frame does not turn with the tangent: each later placement is the
    // start followed by the shift from the first sample.
    for (int k = 1; k < s.count; ++k)
        EXPECT_TRUE(s.xforms[size_t(k)].equals(start * mg_TranslateXform(s.points[size_t(k)] - s.points[0])));
}

TEST_F(PathSamplingTest, ClosedEdgeIsWalkedAllRound) {
    gcEdge_w* circle = gcEdge_w::makeCircle({0, 0, 0}, mgUnitVector_c(0, 0, 1), 5.0);
    const Samples s = sample(circle, 0);
    // The seam point is counted twice, as first and last sample, so five samples mean four chords.
    ASSERT_GE(s.count, 5);
    EXPECT_TRUE(near(s.points.front(), s.points.back(), 1e-7));
    double turned = 0.0;
    for (int k = 1; k < s.count; ++k) {
        EXPECT_NEAR(mgVector_c(s.points[size_t(k)]).len(), 5.0, 1e-7);
        const mgVector_c a = s.points[size_t(k - 1)], b = s.points[size_t(k)];
        // The signed angle from one sample to the next, from the z part of the cross product and
        // the dot product. The sum reaches 2 pi only for one full turn; a walk out and back would
        // cancel to zero.
        turned += std::atan2((a * b).z(), a % b);
    }
    EXPECT_NEAR(turned, 2 * kPi, 1e-6);
}

TEST_F(PathSamplingTest, EdgeTooShortForItsChordGivesNothing) {
    // Long enough for an edge to be made, yet too short to be sampled.
    gcEdge_w* shortEdge = gcEdge_w::make({0, 0, 0}, {1.5e-6, 0, 0});
    ASSERT_NE(shortEdge, nullptr);
    EXPECT_EQ(sample(shortEdge, 0).count, 0);
    // A null edge is answered with zero samples as well.
    EXPECT_EQ(sample(nullptr, 0).count, 0);
    // The curves converted on the way are gone again.
    sample(arc, 1);
    // Counted after one reversed sampling, so that entities made once on first use do not upset
    // the comparison.
    const int live = edsps_live_entity_count();
    EXPECT_GE(sample(arc, 1).count, 3);
    // The failing path must also give back what it made, hence the short edge is sampled before
    // the second count.
    EXPECT_EQ(sample(shortEdge, 1).count, 0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

}  // namespace
