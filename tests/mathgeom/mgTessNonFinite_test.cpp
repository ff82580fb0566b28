// Arc and ellipse tessellation of non-finite and overflowing records: the failure result
// (count 0, no array handed out, the dynamic array as it was) and no undefined behaviour.
#include "mathgeom/mgTessArc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A valid quarter of an ellipse about the origin, from (2, 0, 0) on the major axis to (0, 1, 0) on
// the minor one. Each failing case changes this record, so the failure comes from the spoilt
// fields alone.
ellipseEdgeData unitEllipse() {
    ellipseEdgeData e{};
    e.majorAxis[0] = 1.0;
    e.minorAxis[1] = 1.0;
    e.majorRadius = 2.0;
    e.minorRadius = 1.0;
    e.start[0] = 2.0;
    e.end[1] = 1.0;
    return e;
}

// Both outputs: nothing handed out, count 0, and the dynamic array keeps its one point.
void expectFailure(const ellipseEdgeData& e, double tolerance) {
    // Starts at -1 so that a 0 afterwards proves the call wrote the count.
    int count = -1;
    mgPoint_c* none = nullptr;
    mg_TessEllipse(&e, nullptr, nullptr, tolerance, &none, count, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(none, nullptr);
    suDynamicArray<mgPoint_c> array;
    // The point is a marker: clearing the array or appending to it would change the size or the
    // value checked below.
    array.Add(mgPoint_c(7, 7, 7));
    count = -1;
    mg_TessEllipse(&e, nullptr, nullptr, tolerance, nullptr, count, &array);
    EXPECT_EQ(count, 0);
    // Stops here on a wrong size, since array[0] is read next.
    ASSERT_EQ(array.getSize(), 1);
    EXPECT_EQ(array[0].x, 7.0);
}

TEST(mgTessNonFinite, EllipseWithANonFiniteOrOverflowingRecordFails) {
    struct Case {
        const char* what;
        void (*spoil)(ellipseEdgeData&);
    };
    const Case cases[] = {
        {"NaN centre", [](ellipseEdgeData& e) { e.centre[0] = kNaN; }},
        {"infinite centre", [](ellipseEdgeData& e) { e.centre[1] = kInf; }},
        {"NaN axis", [](ellipseEdgeData& e) { e.majorAxis[2] = kNaN; }},
        {"NaN start", [](ellipseEdgeData& e) { e.start[0] = kNaN; }},
        {"infinite radius", [](ellipseEdgeData& e) { e.majorRadius = kInf; }},
        // The start vector overflows: its dot products are infinite or NaN.
        {"overflowing vectors", [](ellipseEdgeData& e) {
             // Both values are finite, but start minus centre is 3.4e308, beyond the largest
             // double of about 1.8e308.
             e.centre[0] = -1.7e308;
             e.start[0] = 1.7e308;
         }},
        // Finite angles, but the points overflow.
        {"overflowing points", [](ellipseEdgeData& e) {
             // Radius times axis component is 1e318, which no double holds, although each input is
             // finite.
             e.majorRadius = e.minorRadius = 1e308;
             e.majorAxis[0] = e.minorAxis[1] = 1e10;
             e.start[0] = 1e308;
             e.end[1] = 1e308;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so that spoilt fields do not add up.
        ellipseEdgeData e = unitEllipse();
        c.spoil(e);
        expectFailure(e, 0.01);
    }
}

TEST(mgTessNonFinite, ArcWithANonFiniteCentreOrEndFails) {
    arcEdgeData a{};
    a.axis[2] = 1.0;
    a.radius = 1.0;
    const mgPoint_c s(1, 0, 0), e(0, 1, 0);
    for (double bad : {kNaN, kInf, -kInf}) {
        for (int field = 0; field < 3; ++field) {
            SCOPED_TRACE(field);
            arcEdgeData spoilt = a;
            mgPoint_c start = s;
            // One field is spoilt per pass: the centre, the axis or the separate start point. The
            // end point e stays valid throughout.
            if (field == 0) spoilt.centre[0] = bad;
            if (field == 1) spoilt.axis[1] = bad;
            if (field == 2) start.y = bad;
            mgPoint_c* points = nullptr;
            int count = -1;
            mg_TessArc(&spoilt, &start, &e, 0.01, &points, count, nullptr);
            EXPECT_EQ(count, 0);
            EXPECT_EQ(points, nullptr);
            suDynamicArray<mgPoint_c> array;
            count = -1;
            mg_TessArc(&spoilt, &start, &e, 0.01, nullptr, count, &array);
            EXPECT_EQ(count, 0);
            EXPECT_EQ(array.getSize(), 0);
        }
    }
}

// Guards against finite input being rejected too, which the failure tests alone would not notice.
TEST(mgTessNonFinite, FiniteRecordsStillTessellate) {
    ellipseEdgeData e = unitEllipse();
    mgPoint_c* points = nullptr;
    int count = 0;
    mg_TessEllipse(&e, nullptr, nullptr, 0.01, &points, count, nullptr);
    ASSERT_GT(count, 0);
    ASSERT_NE(points, nullptr);
    EXPECT_NEAR(points[0].x, 2.0, 1e-12);
    // The last point sits at index count, so the array holds count + 1 points.
    EXPECT_NEAR(points[count].y, 1.0, 1e-12);
    // The caller owns the array handed out and frees it with delete[].
    delete[] points;
}

}  // namespace
