/*
 * Checks 2D clipping and box predicates against geometry worked out by hand, comparing return
 * codes and moved points. The clippers change their end points in place, so results are read back
 * from the variables passed in. The two box clippers cut away the part inside the box and keep
 * what lies outside, while the window clipper keeps the part inside. The real-valued boxes have y
 * pointing up, and their corners are passed as low/high or as top-left/bottom-right depending on
 * the routine.
 */
#include "mathgeom/mgClip2D.h"
#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"
#include <climits>
#include <cmath>

namespace {

using zep::checks::near;

} // namespace

TEST(mgClip2D, SegmentOutOfBox)
{
    mgPoint_c lo(0, 0, 0), hi(1, 1, 0);
    struct Case {
        mgPoint_c p1, p2;
        mg_ClipType expected;
        // Expected ends after the call. In the first row x = 1 is reached a third of the way
        // along, where z would interpolate to about 4.67, but the moved end keeps its own 7.
        mgPoint_c r1, r2;
        const char* what;
    } cases[] = {
        {mgPoint_c(0.5, 0.5, 7), mgPoint_c(2, 0.5, 0), mg_ClipFirstMoved, mgPoint_c(1, 0.5, 7), mgPoint_c(2, 0.5, 0), "right edge, z kept"},
        {mgPoint_c(-1, 0.5, 0), mgPoint_c(0.5, 0.5, 0), mg_ClipSecondMoved, mgPoint_c(-1, 0.5, 0), mgPoint_c(0, 0.5, 0), "left edge"},
        {mgPoint_c(0.5, 0.5, 0), mgPoint_c(0.5, -3, 0), mg_ClipFirstMoved, mgPoint_c(0.5, 0, 0), mgPoint_c(0.5, -3, 0), "vertical, bottom"},
        {mgPoint_c(0.25, 0.5, 0), mgPoint_c(0.75, 1.5, 0), mg_ClipFirstMoved, mgPoint_c(0.5, 1, 0), mgPoint_c(0.75, 1.5, 0), "top edge"},
        {mgPoint_c(0.5, 0.5, 0), mgPoint_c(2, 2, 0), mg_ClipFirstMoved, mgPoint_c(1, 1, 0), mgPoint_c(2, 2, 0), "through a corner"},
        {mgPoint_c(0, 0.5, 0), mgPoint_c(1, 0.5, 0), mg_ClipNone, mgPoint_c(0, 0.5, 0), mgPoint_c(1, 0.5, 0), "both on the boundary"},
        {mgPoint_c(0.2, 0.2, 0), mgPoint_c(0.8, 0.9, 0), mg_ClipBothInside, mgPoint_c(0.2, 0.2, 0), mgPoint_c(0.8, 0.9, 0), "both inside"},
    };
    for (const Case& c : cases) {
        // The rows are const and the clipper writes to its arguments, so it works on copies.
        mgPoint_c p1 = c.p1, p2 = c.p2;
        EXPECT_EQ(mg_ClipLine2DToBox(p1, p2, lo, hi), c.expected) << c.what;
        EXPECT_TRUE(near(p1, c.r1)) << c.what;
        EXPECT_TRUE(near(p2, c.r2)) << c.what;
    }
}

TEST(mgClip2D, ArcOutOfBox)
{
    const mgPoint_c lo(0, 0, 0), hi(2, 2, 0), third(9, 9, 9);
    mgPoint_c inside(1, 1, 0), outside(5, 1, 0);
    EXPECT_EQ(mg_Clip2DArcToBox(inside, outside, third, lo, hi), mg_ClipFirstMoved);
    EXPECT_TRUE(near(inside, mgPoint_c(2, 1, 0)));
    // From the box centre (1, 1) toward (3, 5) the top edge y = 2 is met at a quarter of the way,
    // x = 1.5. Going straight from b to a would give x = 2 instead, so this case tells the two
    // rules apart.
    mgPoint_c a(3, 5, 0), b(1.5, 0.5, 0);
    EXPECT_EQ(mg_Clip2DArcToBox(a, b, third, lo, hi), mg_ClipSecondMoved);
    EXPECT_TRUE(near(b, mgPoint_c(1.5, 2, 0))); // toward (3, 5) from the centre
    // An end on the boundary does not count as outside, so there is nothing to clip and the inner
    // end stays where it is.
    mgPoint_c onEdge(2, 1, 0), in(1, 1, 0);
    EXPECT_EQ(mg_Clip2DArcToBox(in, onEdge, third, lo, hi), mg_ClipNone);
    EXPECT_TRUE(near(in, mgPoint_c(1, 1, 0)));
}

TEST(mgClip2D, WindowClipping)
{
    CPoint wmin(0, 0), wmax(10, 10);
    CPoint p1(5, 5), p2(20, 5);
    EXPECT_EQ(mg_Clip2DLineToWindow(p1, p2, wmin, wmax), mg_ClipVisible);
    EXPECT_EQ(p1, CPoint(10, 5)); // the clipped second end comes back first
    EXPECT_EQ(p2, CPoint(5, 5));

    CPoint q1(-10, 5), q2(20, 5);
    EXPECT_EQ(mg_Clip2DLineToWindow(q1, q2, wmin, wmax), mg_ClipVisible);
    // With both ends outside, either order of the two clipped points is accepted.
    EXPECT_TRUE((q1 == CPoint(10, 5) && q2 == CPoint(0, 5)) || (q1 == CPoint(0, 5) && q2 == CPoint(10, 5)));

    CPoint d1(-5, 5), d2(5, 15); // passes the corner region diagonally
    EXPECT_EQ(mg_Clip2DLineToWindow(d1, d2, wmin, wmax), mg_ClipVisible);
    EXPECT_EQ(d1, CPoint(0, 10)); // touches the window at its top-left corner only
    EXPECT_EQ(d2, CPoint(0, 10));

    // Both ends have x < 0, so the whole segment lies on one outer side.
    CPoint r1(-5, -5), r2(-1, 20);
    EXPECT_EQ(mg_Clip2DLineToWindow(r1, r2, wmin, wmax), mg_ClipRejected);
    // The ends lie beyond different sides, left and top, so no single side rules the segment out.
    // At x = 0 it is already at y = 14.5, above the window.
    CPoint m1(-5, 8), m2(8, 25); // misses the top-left corner
    EXPECT_EQ(mg_Clip2DLineToWindow(m1, m2, wmin, wmax), mg_ClipRejected);

    CPoint in1(1, 2), in2(3, 4);
    EXPECT_EQ(mg_Clip2DLineToWindow(in1, in2, wmin, wmax), mg_ClipVisible);
    EXPECT_EQ(in1, CPoint(1, 2));

    // Extreme coordinates neither overflow nor loop; an inverted window shows nothing.
    CPoint e1(INT32_MIN, 5), e2(INT32_MAX, 5);
    // The x difference of the ends is 4294967295, which does not fit a 32-bit int.
    EXPECT_EQ(mg_Clip2DLineToWindow(e1, e2, wmin, wmax), mg_ClipVisible);
    EXPECT_EQ(e1.y, 5);
    // With min 10 and max 0 no coordinate can satisfy both limits, not even those of a short
    // segment.
    CPoint i1(1, 1), i2(2, 2), badMin(10, 10), badMax(0, 0);
    EXPECT_EQ(mg_Clip2DLineToWindow(i1, i2, badMin, badMax), mg_ClipRejected);
}

TEST(mgClip2D, PointAndSegmentBoxTests)
{
    const mgPoint_c tl(0, 1, 0), br(1, 0, 0);
    EXPECT_EQ(mg_Point2DInsideBox(mgPoint_c(0.5, 0.5, 0), tl, br), 1);
    // The same unit square given as bottom-left and top-right is not reordered, so nothing counts
    // as inside it.
    EXPECT_EQ(mg_Point2DInsideBox(mgPoint_c(0.5, 0.5, 0), mgPoint_c(0, 0, 0), mgPoint_c(1, 1, 0)), 0);
    // The boundary has a tolerance: 0.5e-8 beyond it still counts as inside, 2e-8 does not.
    EXPECT_EQ(mg_Point2DInsideBox(mgPoint_c(1 + 0.5e-8, 1 + 0.5e-8, 0), tl, br), 1);
    EXPECT_EQ(mg_Point2DInsideBox(mgPoint_c(1 + 2e-8, 0.5, 0), tl, br), 0);
    EXPECT_EQ(mg_Point2DInsideBox(mgPoint_c(std::nan(""), 0.5, 0), tl, br), 0);

    EXPECT_EQ(mg_Line2DInsideBox(mgPoint_c(0.1, 0.1, 0), mgPoint_c(0.9, 0.9, 0), tl, br), 1);
    // One end outside is enough to fail.
    EXPECT_EQ(mg_Line2DInsideBox(mgPoint_c(0.1, 0.1, 0), mgPoint_c(1.9, 0.9, 0), tl, br), 0);

    // Crosses the line of the bottom edge left of the box, never meets the box.
    EXPECT_EQ(mg_Line2DToBoxIntersect(mgPoint_c(-2, -1, 0), mgPoint_c(-1, 1, 0), tl, br), 0);
    EXPECT_EQ(mg_Line2DOutsideBox(mgPoint_c(-2, -1, 0), mgPoint_c(-1, 1, 0), tl, br), 1);
    // Crosses the right edge; the z of the ends plays no part.
    EXPECT_EQ(mg_Line2DToBoxIntersect(mgPoint_c(0.5, 0.5, 3), mgPoint_c(2, 0.5, -1), tl, br), 1);
    EXPECT_EQ(mg_Line2DOutsideBox(mgPoint_c(0.5, 0.5, 0), mgPoint_c(2, 0.5, 0), tl, br), 0);
    // Inside without touching: not crossing, not outside.
    EXPECT_EQ(mg_Line2DToBoxIntersect(mgPoint_c(0.2, 0.2, 0), mgPoint_c(0.8, 0.8, 0), tl, br), 0);
    EXPECT_EQ(mg_Line2DOutsideBox(mgPoint_c(0.2, 0.2, 0), mgPoint_c(0.8, 0.8, 0), tl, br), 0);
    // Lying along an edge counts as meeting it; corners in either form.
    EXPECT_EQ(mg_Line2DToBoxIntersect(mgPoint_c(0.2, 0, 0), mgPoint_c(0.7, 0, 0), br, tl), 1);
    // A segment of zero length inside the box touches no edge.
    EXPECT_EQ(mg_Line2DToBoxIntersect(mgPoint_c(0.5, 0.5, 0), mgPoint_c(0.5, 0.5, 0), tl, br), 0);
}

TEST(mgClip2D, LineCrossingsOfABox)
{
    const mgPoint_c tl(0, 2, 0), br(4, 0, 0);
    mgPoint_c out[4];
    // The whole line counts, not just the segment between its two points.
    ASSERT_EQ(mg_Line2DIntersectBox(mgPoint_c(1, 1, 0), mgPoint_c(2, 1, 0), tl, br, out), 2);
    EXPECT_TRUE((near(out[0], mgPoint_c(4, 1, 0)) && near(out[1], mgPoint_c(0, 1, 0))) ||
                (near(out[0], mgPoint_c(0, 1, 0)) && near(out[1], mgPoint_c(4, 1, 0))));
    // Through two corners: each corner once.
    EXPECT_EQ(mg_Line2DIntersectBox(mgPoint_c(0, 0, 0), mgPoint_c(2, 1, 0), tl, br, out), 2);
    // Parallel to the top edge and 3 above it, so no edge is met.
    EXPECT_EQ(mg_Line2DIntersectBox(mgPoint_c(0, 5, 0), mgPoint_c(1, 5, 0), tl, br, out), 0);
    // Without an output array the result is 0 even for the line that gave 2 above, so 0 does not
    // prove a miss.
    EXPECT_EQ(mg_Line2DIntersectBox(mgPoint_c(1, 1, 0), mgPoint_c(2, 1, 0), tl, br, nullptr), 0);
}

TEST(mgClip2D, Rectangles)
{
    mgRect r = {5, 1, 2, 4}; // left, top, right, bottom: both pairs swapped
    // Normalizing leaves left <= right and top >= bottom, as y points up.
    r.normalize();
    EXPECT_EQ(r.left, 2.0);
    EXPECT_EQ(r.right, 5.0);
    EXPECT_EQ(r.top, 4.0);
    EXPECT_EQ(r.bottom, 1.0);

    // The fields run left, top, right, bottom. Touching counts as intersecting, whether along x =
    // 1 or only at the point (1, 1); the gap of 0.5 does not.
    mgRect a = {0, 1, 1, 0}, sharesEdge = {1, 1, 2, 0}, apart = {1.5, 1, 2, 0}, corner = {1, 2, 2, 1};
    EXPECT_EQ(a.intersectRect(a, sharesEdge), 1);
    EXPECT_EQ(a.intersectRect(a, corner), 1);
    EXPECT_EQ(a.intersectRect(a, apart), 0);
    EXPECT_EQ(a.intersectRect(apart, a), 0);
}
