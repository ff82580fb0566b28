// Arc and ellipse tessellation (segment counts from the tolerance, points on the curve, both
// outputs) and polyline recognition.
#include "mathgeom/mgTessArc.h"

#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"

#include <cmath>
#include <vector>

namespace {

using zep::checks::kPi;

arcEdgeData arcRecord(const mgPoint_c& c, const mgVector_c& axis, double radius) {
    // The empty braces zero the whole record, so fields that are not set here hold 0 and not stale
    // memory.
    arcEdgeData a{};
    a.centre[0] = c.x, a.centre[1] = c.y, a.centre[2] = c.z;
    a.axis[0] = axis.x(), a.axis[1] = axis.y(), a.axis[2] = axis.z();
    a.radius = radius;
    return a;
}

// Angles run counter-clockwise from +x as seen from +z, and the point keeps the z of the centre.
mgPoint_c onCircle(const mgPoint_c& c, double r, double degrees) {
    double t = degrees * kPi / 180.0;
    return mgPoint_c(c.x + r * std::cos(t), c.y + r * std::sin(t), c.z);
}

// Tessellates into a new[] array and returns the points (empty when count is 0).
std::vector<mgPoint_c> tessArc(const arcEdgeData& a, const mgPoint_c& s, const mgPoint_c& e, double tol,
                               int* countOut = nullptr) {
    mgPoint_c* pts = nullptr;
    // Starting at -1 makes a count that was never written stand out from a real 0.
    int count = -1;
    mg_TessArc(&a, &s, &e, tol, &pts, count, nullptr);
    if (countOut) *countOut = count;
    std::vector<mgPoint_c> out;
    // count is the number of segments, so the array holds one point more. It comes from new[] and
    // belongs to the caller, which is why it is copied and then released with delete[].
    if (pts) out.assign(pts, pts + count + 1);
    delete[] pts;
    return out;
}

// Builds an ellipse about the origin with its major axis along x. The degrees are the ellipse
// parameter and not the polar angle: 45 with radii 10 and 5 gives (7.07, 3.54), which is seen from
// the centre at about 27 degrees.
ellipseEdgeData ellipseRecord(double r1, double r2, double fromDeg, double toDeg) {
    ellipseEdgeData e{};
    e.majorAxis[0] = 1.0;
    e.minorAxis[1] = 1.0;
    e.majorRadius = r1;
    e.minorRadius = r2;
    e.start[0] = r1 * std::cos(fromDeg * kPi / 180.0);
    e.start[1] = r2 * std::sin(fromDeg * kPi / 180.0);
    e.end[0] = r1 * std::cos(toDeg * kPi / 180.0);
    e.end[1] = r2 * std::sin(toDeg * kPi / 180.0);
    return e;
}

int tessEllipseCount(const ellipseEdgeData& e, double tol, std::vector<mgPoint_c>* out = nullptr) {
    mgPoint_c* pts = nullptr;
    int count = -1;
    // The null start and end make the tessellation use the end points held in the record.
    mg_TessEllipse(&e, nullptr, nullptr, tol, &pts, count, nullptr);
    if (out && pts) out->assign(pts, pts + count + 1);
    delete[] pts;
    return count;
}

} // namespace

TEST(TessArc, FullCircleStepFromTolerance) {
    const mgPoint_c c(1, 2, 3);
    const arcEdgeData a = arcRecord(c, mgVector_c(0, 0, 1), 10.0);
    const mgPoint_c s = onCircle(c, 10.0, 0.0);
    int count = 0;
    // Equal start and end mean a full turn, not an empty arc. The step acos(1 - 0.01 / 10) is
    // about 0.0447 radians, which fits 140.5 times into the circle, and 140 segments are made.
    std::vector<mgPoint_c> pts = tessArc(a, s, s, 0.01, &count);
    ASSERT_EQ(count, 140); // step acos(0.999)
    ASSERT_EQ(pts.size(), 141u);
    const double dTheta = 6.2831853071796 / 140;
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_NEAR((pts[i] - c).len(), 10.0, 1e-9);
        EXPECT_NEAR(pts[i].z, 3.0, 1e-12);
        if (i > 0) {
            // Equal chords of 2 r sin(dTheta / 2) show that the points are evenly spaced, with no
            // short segment left over at the end.
            EXPECT_NEAR((pts[i] - pts[i - 1]).len(), 2 * 10.0 * std::sin(dTheta / 2), 1e-9);
        }
    }
    EXPECT_TRUE(pts.front() == s);
    EXPECT_TRUE(pts.back() == s);
    // Counter-clockwise about +z: the first step goes towards +y.
    EXPECT_GT(pts[1].y, s.y);
}

TEST(TessArc, SegmentCountsAtCapFloorAndTinySweep) {
    const mgPoint_c c(0, 0, 0);
    const arcEdgeData a = arcRecord(c, mgVector_c(0, 0, 1), 10.0);
    int count = 0;

    // Tolerance 100 exceeds the radius, so it cannot set a step. The cap does: 90 / 8 = 11.25
    // degrees, which is pi / 16 in the loop below.
    std::vector<mgPoint_c> quarter = tessArc(a, onCircle(c, 10, 0), onCircle(c, 10, 90), 100.0, &count);
    EXPECT_EQ(count, 8); // cap: an eighth of the sweep
    for (int i = 0; i <= 8; ++i) EXPECT_NEAR(quarter[i].x, 10 * std::cos(i * kPi / 16), 1e-9);

    // Without a floor, 1e-9 would ask for a step near 1.4e-5 radians and some 444,000 segments.
    // The floor of 1.5 degrees gives 360 / 1.5 = 240, and rounding may move that by one.
    tessArc(a, onCircle(c, 10, 0), onCircle(c, 10, 0), 1e-9, &count);
    EXPECT_NEAR(count, 240, 1); // floor: 1/120 of the half turn

    // A sweep so small that the step falls below 1e-11: one segment.
    const arcEdgeData big = arcRecord(c, mgVector_c(0, 0, 1), 1e5);
    // At radius 1e5 this angle puts the ends 1e-7 apart. That is above the 1e-8 at which points
    // compare equal, so the arc is not taken for a full turn.
    const double tiny = 1e-12;
    std::vector<mgPoint_c> one = tessArc(big, mgPoint_c(1e5, 0, 0),
                                         mgPoint_c(1e5 * std::cos(tiny), 1e5 * std::sin(tiny), 0), 1.0, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one.size(), 2u);
}

TEST(TessArc, AxisSetsTheSense) {
    const mgPoint_c c(0, 0, 0);
    const arcEdgeData a = arcRecord(c, mgVector_c(0, 0, -1), 10.0);
    int count = 0;
    std::vector<mgPoint_c> pts = tessArc(a, onCircle(c, 10, 0), onCircle(c, 10, 90), 100.0, &count);
    // About -z, from +x to +y is three quarters of a turn, through -y.
    ASSERT_EQ(count, 12);
    // Twelve segments over 270 degrees are 22.5 each, an eighth of a half turn; an eighth of the
    // whole sweep would be 33.75. Point 4 is therefore at -90 degrees and point 6 at -135.
    EXPECT_NEAR(pts[6].x, -10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(pts[6].y, -10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(pts[4].y, -10.0, 1e-9);
}

TEST(TessArc, DegenerateInputsProduceNothing) {
    const mgPoint_c c(0, 0, 0);
    struct Case { double radius; mgPoint_c s, e; };
    const Case cases[] = {
        {10.0, c, mgPoint_c(10, 0, 0)},                  // centre on the start
        {10.0, mgPoint_c(10, 0, 0), c},                  // centre on the end
        {5e-9, mgPoint_c(10, 0, 0), mgPoint_c(0, 10, 0)}, // radius below 9.9e-9
    };
    for (const Case& k : cases) {
        const arcEdgeData a = arcRecord(c, mgVector_c(0, 0, 1), k.radius);
        mgPoint_c* pts = nullptr;
        // Both outputs are offered and count starts at -1, so the checks show that count is reset
        // to 0 while no array is allocated and nothing is appended.
        int count = -1;
        suDynamicArray<mgPoint_c> arr;
        mg_TessArc(&a, &k.s, &k.e, 0.01, &pts, count, &arr);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(pts, nullptr);
        EXPECT_EQ(arr.getSize(), 0);
    }
    // With neither output there is nowhere to put points: nothing happens.
    const arcEdgeData a = arcRecord(c, mgVector_c(0, 0, 1), 10.0);
    const mgPoint_c s(10, 0, 0), e(0, 10, 0);
    int count = -1;
    mg_TessArc(&a, &s, &e, 0.01, nullptr, count, nullptr);
    EXPECT_EQ(count, 0);
    ellipseEdgeData el = ellipseRecord(10, 5, 0, 90);
    count = -1;
    mg_TessEllipse(&el, nullptr, nullptr, 0.01, nullptr, count, nullptr);
    EXPECT_EQ(count, 0);
}

TEST(TessArc, AppendsToADynamicArrayKeepingItsContent) {
    const mgPoint_c c(0, 0, 0);
    const arcEdgeData a = arcRecord(c, mgVector_c(0, 0, 1), 10.0);
    const mgPoint_c s(10, 0, 0), e(0, 10, 0);
    suDynamicArray<mgPoint_c> arr;
    // This earlier entry must survive at index 0, because tessellation appends to the array and
    // does not clear it.
    arr.Add(mgPoint_c(7, 7, 7));
    int count = 0;
    mg_TessArc(&a, &s, &e, 100.0, nullptr, count, &arr);
    ASSERT_EQ(count, 8);
    // Eight segments give nine points, so the arc fills indices 1 to 9 and the ellipse below adds
    // another nine.
    ASSERT_EQ(arr.getSize(), 1 + 9);
    EXPECT_TRUE(arr[0] == mgPoint_c(7, 7, 7));
    EXPECT_TRUE(arr[1] == s);
    EXPECT_TRUE(arr[9] == e);

    ellipseEdgeData el = ellipseRecord(10, 5, 0, 90);
    mg_TessEllipse(&el, nullptr, nullptr, 1.0, nullptr, count, &arr);
    EXPECT_EQ(count, 8); // the 10-degree constant is a hair above pi/18
    EXPECT_EQ(arr.getSize(), 10 + 9);
}

TEST(TessEllipse, SegmentCountsBySweep) {
    struct Case { double fromDeg, toDeg, tol; int expected; };
    // At tolerance 1 the step is capped at 10 degrees. Short sweeps follow their own rule: 1
    // degree gives one segment and 2 degrees two, while 20 degrees gives three although 20 / 10 is
    // two. At the 1.5-degree floor a quarter turn gives 59 and not 60, as the step constant is
    // slightly too large for an exact fit.
    const Case cases[] = {
        {0, 1, 1.0, 1},    {0, 2, 1.0, 2},   {0, 4, 1.0, 3},  {0, 5, 1.0, 3},
        {0, 20, 1.0, 3},   {0, 90, 1.0, 8},  {30, 30, 1.0, 36}, // equal ends: a full turn
        {350, 10, 1.0, 3},                                     // across the seam
        {0, 90, 1e-6, 59},                                     // floor: 1.5 degrees
        {0, 90, 6.0, 0},   {0, 90, 11.0, 0},                   // tolerance above a radius
    };
    for (const Case& k : cases) {
        ellipseEdgeData e = ellipseRecord(10, 5, k.fromDeg, k.toDeg);
        EXPECT_EQ(tessEllipseCount(e, k.tol), k.expected) << k.fromDeg << ".." << k.toDeg << " tol " << k.tol;
    }
    // A zero minor radius leaves no ellipse to follow, so nothing is produced even at tolerance 0.
    ellipseEdgeData flat = ellipseRecord(10, 0, 0, 90);
    EXPECT_EQ(tessEllipseCount(flat, 0.0), 0);
}

TEST(TessEllipse, PointsLieOnTheEllipseFromStartToEnd) {
    ellipseEdgeData e = ellipseRecord(10, 5, 30, 300);
    // Moving the centre means moving both ends by the same amount, or they would no longer lie on
    // the ellipse.
    e.centre[0] = 2;
    e.start[0] += 2;
    e.end[0] += 2;
    std::vector<mgPoint_c> pts;
    int count = tessEllipseCount(e, 0.01, &pts);
    // Stops the test here if nothing was produced, since front() and back() on an empty vector are
    // undefined.
    ASSERT_GT(count, 0);
    for (const mgPoint_c& p : pts) {
        // Shifting and dividing by the radii maps the ellipse to the unit circle, so u * u + v * v
        // must be 1 at each point.
        double u = (p.x - 2) / 10, v = p.y / 5;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-12);
    }
    EXPECT_NEAR(pts.front().x, e.start[0], 1e-12);
    EXPECT_NEAR(pts.back().x, e.end[0], 1e-9);
    EXPECT_NEAR(pts.back().y, e.end[1], 1e-9);
}

TEST(PolylineArc, RecognisesSampledArcs) {
    const mgPoint_c c(1, 2, 0);
    std::vector<mgPoint_c> half;
    for (int d = 0; d <= 180; d += 10) half.push_back(onCircle(c, 5, d));
    mgPoint_c centre, start, end;
    mgUnitVector_c normal;
    // On a half circle the ends and the centre are in one line, so the normal has to come from
    // points in between. Its +z sense follows the counter-clockwise order of the samples.
    ASSERT_EQ(mg_IsPolylineArc(19, half.data(), centre, start, end, normal, 0.001), 1);
    EXPECT_NEAR(centre.x, 1.0, 1e-9);
    EXPECT_NEAR(centre.y, 2.0, 1e-9);
    EXPECT_TRUE(start == half.front());
    EXPECT_TRUE(end == half.back());
    EXPECT_NEAR(normal.z(), 1.0, 1e-12);

    std::vector<mgPoint_c> closed;
    for (int d = 0; d <= 360; d += 10) closed.push_back(onCircle(c, 5, -d));
    // The computed point at 360 degrees can differ from the first in the last digits, so it is
    // overwritten to close the loop exactly.
    closed.back() = closed.front();
    ASSERT_EQ(mg_IsPolylineArc(37, closed.data(), centre, start, end, normal, 0.001), 1);
    EXPECT_NEAR(centre.x, 1.0, 1e-9);
    EXPECT_NEAR(normal.z(), -1.0, 1e-12); // clockwise
}

TEST(PolylineArc, RejectsWhatIsNotAnEvenArc) {
    const mgPoint_c c(0, 0, 0);
    auto sampled = [&](std::vector<double> degrees) {
        std::vector<mgPoint_c> pts;
        for (double d : degrees) pts.push_back(onCircle(c, 5, d));
        return pts;
    };
    std::vector<std::vector<mgPoint_c>> bad;
    std::vector<mgPoint_c> bumped = sampled({0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    bumped[3] = onCircle(c, 5.01, 30); // off the circle by more than the tolerance
    bad.push_back(bumped);
    // Steps of 4 and 10 degrees: 10 is more than 2 * 4, so the spacing is too uneven although each
    // point is on the circle.
    bad.push_back(sampled({0, 4, 14, 24, 34, 44, 54, 64, 74, 84}));  // largest step > twice the smallest
    // These points are evenly spaced and on the circle, so only the size of the step, 25 degrees,
    // can cause the rejection.
    bad.push_back(sampled({0, 25, 50, 75, 100}));                      // a step above 22.5 degrees
    std::vector<double> overlap;
    for (int d = 0; d <= 370; d += 10) overlap.push_back(d);
    bad.push_back(sampled(overlap));                                   // runs past a full turn onto itself
    // The last step has the same size as the others and only its sense changes, so checking step
    // sizes alone would miss it.
    bad.push_back(sampled({0, 10, 20, 30, 40, 30}));                   // turns back at the end
    std::vector<mgPoint_c> line;
    for (int i = 0; i < 6; ++i) line.push_back(mgPoint_c(i, 2 * i, 0));
    bad.push_back(line);
    // The preset centre must still hold its 9s after a rejection, so callers can rely on their old
    // value when the result is 0.
    for (size_t k = 0; k < bad.size(); ++k) {
        mgPoint_c centre(9, 9, 9), start, end;
        mgUnitVector_c normal;
        EXPECT_EQ(mg_IsPolylineArc(static_cast<int>(bad[k].size()), bad[k].data(), centre, start, end, normal, 0.001), 0) << k;
        EXPECT_TRUE(centre == mgPoint_c(9, 9, 9)) << k; // outputs untouched on rejection
    }
    std::vector<mgPoint_c> four = sampled({0, 10, 20, 30});
    mgPoint_c centre, start, end;
    mgUnitVector_c normal;
    // These four points lie on the circle at even steps, so they are refused only for being too
    // few.
    EXPECT_EQ(mg_IsPolylineArc(4, four.data(), centre, start, end, normal, 0.001), 0);
}

TEST(PolylineLine, FindsTheFarthestPairAndRejectsBends) {
    // The far end (3, 3, 0) sits third and not last, so simply taking the first and last points
    // would give the wrong segment.
    mgPoint_c pts[] = {mgPoint_c(0, 0, 0), mgPoint_c(1, 1, 0), mgPoint_c(3, 3, 0), mgPoint_c(2, 2, 0)};
    mgPoint_c start(9, 9, 9), end(9, 9, 9);
    ASSERT_EQ(mg_IsPolylineLine(4, pts, start, end), 1);
    EXPECT_TRUE(start == mgPoint_c(0, 0, 0));
    EXPECT_TRUE(end == mgPoint_c(3, 3, 0));

    // The farthest pair is the first and last point, and the middle one lies about 0.0005 off the
    // line between them. That is already too much.
    mgPoint_c bent[] = {mgPoint_c(0, 0, 0), mgPoint_c(1, 0, 0), mgPoint_c(2, 0.001, 0)};
    start = end = mgPoint_c(9, 9, 9);
    EXPECT_EQ(mg_IsPolylineLine(3, bent, start, end), 0);
    EXPECT_TRUE(start == mgPoint_c(9, 9, 9));

    // Two points are a line whose ends are those points.
    mgPoint_c two[] = {mgPoint_c(1, 2, 3), mgPoint_c(4, 5, 6)};
    ASSERT_EQ(mg_IsPolylineLine(2, two, start, end), 1);
    EXPECT_TRUE(start == two[0]);
    EXPECT_TRUE(end == two[1]);
    start = mgPoint_c(9, 9, 9);
    // A single point is accepted as a line too, but it has no pair of ends, so start keeps its old
    // value. A result of 1 does not prove that the outputs were written.
    EXPECT_EQ(mg_IsPolylineLine(1, two, start, end), 1);
    EXPECT_TRUE(start == mgPoint_c(9, 9, 9));
}
