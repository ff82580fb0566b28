/*
 * Checks the axis-aligned box together with the bounding sphere it carries. Corners and sphere are
 * kept side by side and do not always follow from each other: inflation, unions and transforms
 * update both, and clash and ray tests can be decided by either. An unset box is a state of its
 * own, which answers zeroes, contains nothing and stays unset under inflation and scaling, but
 * takes on the first point or box united with it. The tests go from construction through changes
 * in place to clash and ray queries.
 */
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include <gtest/gtest.h>
#include "tests/support/pointChecks.h"
#include <cmath>

namespace {

using zep::checks::near;
using zep::checks::kPi;

mgBBox_c cube(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return mgBBox_c(mgPoint_c(x0, y0, z0), mgPoint_c(x1, y1, z1));
}

// Its sphere has centre (0.5, 0.5, 0.5) and radius sqrt(3) / 2, about 0.866, which many of the
// numbers below build on.
mgBBox_c unitCube() { return cube(0, 0, 0, 1, 1, 1); }

// The box holds every given point and its sphere holds them too.
::testing::AssertionResult encloses(const mgBBox_c& box, const mgPoint_c* pts, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!box.containsPoint(pts[i]))
            return ::testing::AssertionFailure() << "corner box misses point " << i;
        // The small allowance absorbs rounding for points that lie on the sphere itself, such as
        // the corners of a box built from two points.
        if ((pts[i] - box.sphCenter()).len() > box.sphRadius() + 1e-9)
            return ::testing::AssertionFailure() << "sphere misses point " << i;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(mgBBox, UnsetBoxAnswersZeroes)
{
    mgBBox_c box;
    EXPECT_EQ(box.isSet(), 0);
    EXPECT_TRUE(near(box.low(), mgPoint_c()));
    EXPECT_TRUE(near(box.high(), mgPoint_c()));
    EXPECT_TRUE(near(box.center(), mgPoint_c()));
    EXPECT_TRUE(near(box.sphCenter(), mgPoint_c()));
    EXPECT_EQ(box.width(), 0.0);
    EXPECT_EQ(box.diagonalLength(), 0.0);
    EXPECT_EQ(box.sphRadius(), 0.0);
    // The origin is where the zero answers above seem to place the box, yet it is not contained
    // either. Callers have to ask isSet, since low and high look like those of a real point box.
    for (const mgPoint_c& p : {mgPoint_c(), mgPoint_c(1, 1, 1), mgPoint_c(-1, -1, -1), mgPoint_c(0.5, 0, 0)})
        EXPECT_EQ(box.containsPoint(p), 0);
    EXPECT_EQ(box.sphereHitByRay(mgPoint_c(), mgUnitVector_c(1, 0, 0)), 0);
    EXPECT_EQ(box.clash(&box), 0);
}

TEST(mgBBox, ConstructionFromCornersSphereAndArray)
{
    // The corners are sorted axis by axis: x gives 0 to 1, y 2 to 5 and z -1 to 3. The extents 1,
    // 3 and 4 make the radius half of sqrt(1 + 9 + 16).
    mgBBox_c box(mgPoint_c(1, 2, 3), mgPoint_c(0, 5, -1));
    EXPECT_TRUE(near(box.low(), mgPoint_c(0, 2, -1)));
    EXPECT_TRUE(near(box.high(), mgPoint_c(1, 5, 3)));
    EXPECT_TRUE(near(box.sphCenter(), mgPoint_c(0.5, 3.5, 1)));
    EXPECT_NEAR(box.sphRadius(), std::sqrt(26.0) / 2, 1e-15);
    EXPECT_EQ(box.width(), 1.0);
    EXPECT_EQ(box.depth(), 3.0);
    EXPECT_EQ(box.height(), 4.0);

    mgBBox_c sphere(mgPoint_c(1, 1, 1), 2.0);
    EXPECT_TRUE(near(sphere.low(), mgPoint_c(-1, -1, -1)));
    EXPECT_TRUE(near(sphere.high(), mgPoint_c(3, 3, 3)));
    EXPECT_EQ(mgBBox_c(mgPoint_c(), -0.5).isSet(), 0);

    // Unlike the two-point constructor, set takes the array as low then high and does not sort it,
    // so 2 > 1 in x leaves the box unset.
    double inverted[6] = {2, 0, 0, 1, 1, 1}; // not sorted: low.x > high.x
    mgBBox_c fromArray;
    fromArray.set(inverted);
    EXPECT_EQ(fromArray.isSet(), 0);
    fromArray.set(nullptr); // ignored
    mgBBox_c none;
    none.set2Points(nullptr, nullptr);
    EXPECT_EQ(none.isSet(), 0);

    mgBBox_c big = mgBBox_c::maxBox();
    EXPECT_EQ(big.isSet(), 1);
    EXPECT_EQ(big.high().x, 288.6002886002886);
    EXPECT_EQ(big.low().z, -288.6002886002886);
}

TEST(mgBBox, NotANumberMakesABoxUnset)
{
    // Comparisons with NaN are false, so sorting cannot put such a corner in order. The result has
    // to be unset rather than a box with a NaN side.
    mgBBox_c box(mgPoint_c(0, 0, 0), mgPoint_c(std::nan(""), 1, 1));
    EXPECT_EQ(box.isSet(), 0);
    EXPECT_EQ(box.diagonalLength(), 0.0);
}

TEST(mgBBox, ContainsPointWithinTolerance)
{
    mgBBox_c box = unitCube();
    // The tolerance lies between the two offsets tried here: 0.5e-8 outside the face still counts
    // as inside, 2e-8 does not.
    EXPECT_EQ(box.containsPoint(mgPoint_c(1 + 0.5e-8, 0.5, 0.5)), 1);
    EXPECT_EQ(box.containsPoint(mgPoint_c(1 + 2e-8, 0.5, 0.5)), 0);
    EXPECT_EQ(box.containsPoint(mgPoint_c(0.5, -2e-8, 0.5)), 0);
    // Each coordinate is clamped to the box on its own: 2 becomes 1, 0.5 stays, -3 becomes 0.
    EXPECT_TRUE(near(box.pointPerp(mgPoint_c(2, 0.5, -3)), mgPoint_c(1, 0.5, 0)));
}

TEST(mgBBox, InflationShrinksCollapsesAndUnsets)
{
    mgBBox_c grown = unitCube();
    grown += 0.5;
    EXPECT_TRUE(near(grown.low(), mgPoint_c(-0.5, -0.5, -0.5)));
    // The radius grows by the same 0.5 as the faces, to about 1.366. Taking it from the new
    // corners would give sqrt(3), about 1.732.
    EXPECT_NEAR(grown.sphRadius(), std::sqrt(3.0) / 2 + 0.5, 1e-15);

    mgBBox_c collapsed = unitCube();
    // Moving each face in by 0.6 would make them cross (0.6 against 0.4), so the box collapses to
    // its centre and the radius becomes 0, although 0.866 - 0.6 is still positive.
    collapsed += -0.6;
    ASSERT_EQ(collapsed.isSet(), 1);
    EXPECT_TRUE(near(collapsed.low(), mgPoint_c(0.5, 0.5, 0.5)));
    EXPECT_TRUE(near(collapsed.high(), mgPoint_c(0.5, 0.5, 0.5)));
    EXPECT_EQ(collapsed.sphRadius(), 0.0);

    mgBBox_c gone = unitCube();
    // Here even the radius would turn negative, 0.866 - 1.0, and nothing is left of the box.
    gone += -1.0;
    EXPECT_EQ(gone.isSet(), 0);

    // Inflating nothing gives nothing.
    mgBBox_c unset;
    // The archive record of an unset box has high -1 and low 1. Plain arithmetic on those would
    // give high 2 and low -2, a box out of nothing.
    unset += 3.0;
    EXPECT_EQ(unset.isSet(), 0);
    EXPECT_EQ(unset.containsPoint(mgPoint_c()), 0);
}

TEST(mgBBox, TranslationAndScaling)
{
    mgBBox_c box = unitCube();
    box += mgVector_c(1, 2, 3);
    EXPECT_TRUE(near(box.low(), mgPoint_c(1, 2, 3)));
    EXPECT_TRUE(near(box.sphCenter(), mgPoint_c(1.5, 2.5, 3.5)));

    // A number scales about the box's own centre: 1.5 in x stays, and the half width goes from 0.5
    // to 1, giving 0.5 to 2.5.
    box *= 2.0;
    EXPECT_TRUE(near(box.low(), mgPoint_c(0.5, 1.5, 2.5)));
    EXPECT_TRUE(near(box.high(), mgPoint_c(2.5, 3.5, 4.5)));
    EXPECT_NEAR(box.sphRadius(), std::sqrt(3.0), 1e-15);

    // A negative factor covers the same points as its magnitude.
    mgBBox_c mirrored = unitCube();
    // The factor's sign would swap low and high, and a swapped box counts as unset.
    mirrored *= -2.0;
    ASSERT_EQ(mirrored.isSet(), 1);
    EXPECT_TRUE(near(mirrored.low(), mgPoint_c(-0.5, -0.5, -0.5)));
    EXPECT_TRUE(near(mirrored.high(), mgPoint_c(1.5, 1.5, 1.5)));

    mgBBox_c unset;
    unset *= -3.0;
    EXPECT_EQ(unset.isSet(), 0);
}

TEST(mgBBox, TransformationClampsToTheSphere)
{
    mgXform_c turn = mg_RotateXform(kPi / 4, mgVector_c(0, 0, 1));
    mgBBox_c box = cube(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5);
    box *= turn;
    EXPECT_TRUE(near(box.high(), mgPoint_c(std::sqrt(0.5), std::sqrt(0.5), 0.5), 1e-12));
    EXPECT_TRUE(near(box.low(), mgPoint_c(-std::sqrt(0.5), -std::sqrt(0.5), -0.5), 1e-12));

    // Turning the corners of this cube by 45 degrees would reach 1.414 in x and y. The sphere of
    // radius 1 bounds the contents more tightly, so the result stays at 1.
    mgBBox_c round(mgPoint_c(0, 0, 0), 1.0);
    round *= turn;
    EXPECT_TRUE(near(round.low(), mgPoint_c(-1, -1, -1), 1e-12));
    EXPECT_TRUE(near(round.high(), mgPoint_c(1, 1, 1), 1e-12));

    // Scale and translation move corners and sphere alike; perspective is ignored.
    mgXform_c placed = mg_ScaleXform(2.0) * mg_TranslateXform(mgVector_c(10, 0, 0));
    placed.addPerspectiveInfo(mgPerspInfo_c(0, 0, -10, 10));
    mgBBox_c moved = unitCube();
    moved *= placed;
    EXPECT_TRUE(near(moved.low(), mgPoint_c(10, 0, 0)));
    EXPECT_TRUE(near(moved.high(), mgPoint_c(12, 2, 2)));
    EXPECT_NEAR(moved.sphRadius(), std::sqrt(3.0), 1e-15);

    // A negative scale mirrors through the origin; the box stays a box.
    mgBBox_c flipped = unitCube();
    flipped *= mg_ScaleXform(-1.0);
    ASSERT_EQ(flipped.isSet(), 1);
    EXPECT_TRUE(near(flipped.low(), mgPoint_c(-1, -1, -1)));
    EXPECT_TRUE(near(flipped.high(), mgPoint_c(0, 0, 0)));
}

TEST(mgBBox, GrowthByPoints)
{
    // An unset box grown by a point is the box of that point, wherever it lies.
    for (const mgPoint_c& p : {mgPoint_c(0, 0, 0), mgPoint_c(5, -7, 2)}) {
        mgBBox_c box;
        box |= p;
        ASSERT_EQ(box.isSet(), 1);
        EXPECT_TRUE(near(box.low(), p));
        EXPECT_TRUE(near(box.high(), p));
        EXPECT_EQ(box.sphRadius(), 0.0);
    }

    // The list repeats (1, 1, 1) and ends with a point already inside the corners, so growth that
    // changes nothing is covered too.
    const mgPoint_c pts[] = {mgPoint_c(1, 1, 1), mgPoint_c(-2, 0, 3), mgPoint_c(4, -1, 0),
                             mgPoint_c(0, 6, -2), mgPoint_c(1, 1, 1), mgPoint_c(3, 3, 3)};
    mgBBox_c box;
    for (const mgPoint_c& p : pts)
        box |= p;
    EXPECT_TRUE(near(box.low(), mgPoint_c(-2, -1, -2)));
    EXPECT_TRUE(near(box.high(), mgPoint_c(4, 6, 3)));
    EXPECT_TRUE(encloses(box, pts, 6));
    // The sphere never needs to be larger than the corners' circumscribed sphere.
    EXPECT_LE(box.sphRadius(), box.diagonalLength() / 2 + 1e-12);

    mgBBox_c same = box;
    // A NaN coordinate makes the whole point ignored, and corners and sphere keep their values.
    box |= mgPoint_c(std::nan(""), 0, 0);
    EXPECT_TRUE(near(box.low(), same.low()));
    EXPECT_EQ(box.sphRadius(), same.sphRadius());
}

TEST(mgBBox, UnionWithBoxes)
{
    mgBBox_c a = unitCube();
    mgBBox_c unset;
    a |= unset;
    EXPECT_TRUE(near(a.high(), mgPoint_c(1, 1, 1)));
    // An unset box adds nothing on the right, and on the left it takes over the other box, radius
    // included.
    unset |= a;
    EXPECT_TRUE(near(unset.low(), mgPoint_c(0, 0, 0)));
    EXPECT_EQ(unset.sphRadius(), a.sphRadius());

    mgBBox_c b = cube(3, -1, 0, 4, 0, 2);
    mgBBox_c both = a;
    both |= b;
    EXPECT_TRUE(near(both.low(), mgPoint_c(0, -1, 0)));
    EXPECT_TRUE(near(both.high(), mgPoint_c(4, 1, 2)));
    // These are corners of a or b. The sphere need not hold the joint box's own corners, such as
    // (4, 1, 2), which belong to neither.
    const mgPoint_c corners[] = {mgPoint_c(0, 0, 0), mgPoint_c(1, 1, 1), mgPoint_c(3, -1, 0),
                                 mgPoint_c(4, 0, 2), mgPoint_c(0, 1, 1), mgPoint_c(4, -1, 0)};
    EXPECT_TRUE(encloses(both, corners, 6));

    // A small box inside: nothing moves.
    mgBBox_c inner = cube(0.4, 0.4, 0.4, 0.6, 0.6, 0.6);
    mgBBox_c outer = a;
    outer |= inner;
    EXPECT_TRUE(near(outer.sphCenter(), a.sphCenter()));
    EXPECT_EQ(outer.sphRadius(), a.sphRadius());
    // A large box around this one: its sphere is taken over.
    mgBBox_c huge = cube(-5, -5, -5, 5, 5, 5);
    mgBBox_c small = a;
    small |= huge;
    EXPECT_TRUE(near(small.sphCenter(), mgPoint_c()));
    EXPECT_EQ(small.sphRadius(), huge.sphRadius());

    mgBBox_c self = a;
    // Both sides are the same object, so the union must not be upset by reading what it has just
    // written.
    self |= self;
    EXPECT_EQ(self.sphRadius(), a.sphRadius());
}

TEST(mgBBox, ClashOfBoxesInOneFrame)
{
    // For the common corner the centres are sqrt(3) apart, exactly the sum of the two radii. A
    // shared face or edge brings them closer and counts as a clash.
    struct Case {
        mgBBox_c other;
        int expected;
        const char* what;
    } cases[] = {
        {cube(1, 1, 1, 2, 2, 2), 0, "common corner only, spheres touch"},
        {cube(1, 0, 0, 2, 1, 1), 1, "common face"},
        {cube(1, 1, 0, 2, 2, 1), 1, "common edge"},
        {cube(1 + 1e-9, 0, 0, 2, 1, 1), 1, "gap within tolerance"},
        {cube(1 + 1e-6, 0, 0, 2, 1, 1), 0, "gap"},
        {cube(0.2, 0.2, 0.2, 0.8, 0.8, 0.8), 1, "inside"},
        {cube(5, 5, 5, 6, 6, 6), 0, "far apart"},
        {mgBBox_c(), 0, "unset"},
    };
    mgBBox_c box = unitCube();
    for (const Case& c : cases) {
        EXPECT_EQ(box.clash(&c.other), c.expected) << c.what;
        EXPECT_EQ(c.other.clash(&box), c.expected) << c.what << " (reversed)";
    }
    EXPECT_EQ(box.clash(nullptr), 0);

    // Spheres overlap, corners meet at one common corner: no clash.
    mgBBox_c tall = cube(0, 0, 0, 1, 10, 1);
    mgBBox_c touching = cube(1, -1, 1, 2, 0, 2);
    EXPECT_EQ(tall.clash(&touching), 0);
    // Contact along a stretch of an edge: a clash.
    mgBBox_c onEdge = cube(1, -1, 0.5, 2, 0, 0.5 + 1);
    EXPECT_EQ(tall.clash(&onEdge), 1);
}

TEST(mgBBox, ClashOfBoxesInTheirOwnFrames)
{
    mgBBox_c b = unitCube();
    mgXform_c identity;
    EXPECT_EQ(mgBBox_c::clash(b, identity, b, mg_TranslateXform(mgVector_c(0.5, 0, 0))), 1);
    EXPECT_EQ(mgBBox_c::clash(b, identity, b, mg_TranslateXform(mgVector_c(3, 0, 0))), 0);
    // Both placed far away by the same move still clash.
    mgXform_c away = mg_RotateXform(0.7, mgVector_c(1, 2, 3)) * mg_TranslateXform(mgVector_c(100, 50, 0));
    // Only the relative position counts, and the same move on both sides cancels out.
    EXPECT_EQ(mgBBox_c::clash(b, away, b, away), 1);
    // A long thin box turned by 90 degrees about z misses a cube beside the unturned one.
    mgBBox_c rod = cube(0, -0.1, -0.1, 10, 0.1, 0.1);
    mgBBox_c target = cube(5, -0.5, -0.5, 6, 0.5, 0.5);
    EXPECT_EQ(mgBBox_c::clash(target, identity, rod, identity), 1);
    // Turned, the rod runs along y and stays within 0.1 of x = 0, while the target starts at x =
    // 5.
    EXPECT_EQ(mgBBox_c::clash(target, identity, rod, mg_RotateXform(kPi / 2, mgVector_c(0, 0, 1))), 0);
    EXPECT_EQ(mgBBox_c::clash(mgBBox_c(), identity, b, identity), 0);
}

TEST(mgBBox, RaysAndSegments)
{
    mgBBox_c box = unitCube();
    double tMin = 0, tMax = 0;
    box.limitRay(mgPoint_c(-1, 0.5, 0.5), mgUnitVector_c(1, 0, 0), &tMin, &tMax);
    EXPECT_EQ(tMin, 1.0);
    EXPECT_EQ(tMax, 2.0);
    // Either output may be left out, as tMin is here. The direction is normalised, so tMax is the
    // distance to the far corner, sqrt(3).
    box.limitRay(mgPoint_c(), mgUnitVector_c(1, 1, 1), nullptr, &tMax);
    EXPECT_NEAR(tMax, std::sqrt(3.0), 1e-15);

    // The origin lies beyond the box and the direction points away from it, so the ray counts as a
    // full line.
    EXPECT_EQ(box.sphereHitByRay(mgPoint_c(5, 0.5, 0.5), mgUnitVector_c(1, 0, 0)), 1); // both ways
    EXPECT_EQ(box.sphereHitByRay(mgPoint_c(5, 3, 0.5), mgUnitVector_c(1, 0, 0)), 0);

    mgPoint_c a(-1, 0.5, 0.5), b(2, 0.5, 0.5);
    EXPECT_EQ(box.clashLine(&a, &b), 1);
    mgPoint_c c(-1, 3, 0.5), d(2, 3, 0.5);
    EXPECT_EQ(box.clashLine(&c, &d), 0);
    // The segment's box clashes with the box, but its line passes outside the sphere.
    mgPoint_c e(2.2, 0, 1), f(0, 2.2, 1);
    mgBBox_c segmentBox(e, f);
    EXPECT_EQ(box.clash(&segmentBox), 1);
    EXPECT_EQ(box.clashLine(&e, &f), 0);
    mgPoint_c g(1.4, 0, 1), h(0, 1.4, 1);
    EXPECT_EQ(box.clashLine(&g, &h), 1);
    EXPECT_EQ(box.clashLine(nullptr, &b), 0);
}
