/*
 * Pins the exact bytes that lines, cones, cylinders and boxes write to an archive, and what they
 * become when read back. Each test builds a record by hand from plain doubles, compares it with
 * the output of save, then feeds such bytes to restore and checks the fields. A record has no tag
 * or length, so restore calls must follow the order of the save calls.
 */
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgCone.h"
#include "mathgeom/mgLine.h"
#include "tests/mathgeom/mgArchiveTestSupport.h"
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

using mgtest::Bytes;
using mgtest::load;
using mgtest::stored;

// A record made by hand: each double as its 8 little-endian IEEE bytes.
Bytes record(std::initializer_list<double> values)
{
    Bytes out;
    for (double v : values)
        mgtest::appendDouble(out, v);
    return out;
}

} // namespace

TEST(mgArchiveShapes, LineRecordIsRootThenDirection)
{
    mgLine_c line(mgPoint_c(1.5, -2, 1e300), mgUnitVector_c(0, 0.6, 0.8));
    // The direction is taken from the line, not written as 0.6 and 0.8, so the comparison does not
    // depend on how the unit vector rounds.
    const Bytes expected = record({1.5, -2, 1e300, 0, line.direction().y(), line.direction().z()});
    ASSERT_EQ(expected.size(), 48u);
    EXPECT_EQ(stored([&](CArchive& ar) { line.save(ar); }), expected);

    // Read back exactly as stored: a direction that is not unit stays as it is.
    mgLine_c back;
    load(record({7, 8, 9, 0, 3, 4}), [&](CArchive& ar) { back.restore(ar); });
    EXPECT_EQ(back.rootPoint().x, 7.0);
    EXPECT_EQ(back.rootPoint().z, 9.0);
    EXPECT_EQ(back.direction().y(), 3.0);
    EXPECT_EQ(back.direction().z(), 4.0);
    EXPECT_EQ(stored([&](CArchive& ar) { back.save(ar); }), record({7, 8, 9, 0, 3, 4}));
}

TEST(mgArchiveShapes, ConeAndCylinderShareOneRecord)
{
    mgCone_c cone(mgPoint_c(1, 2, 3), mgUnitVector_c(0, 0, 1), 0.25, 0.0);
    mgCylinder_c cylinder(mgPoint_c(1, 2, 3), mgUnitVector_c(0, 0, 1), 0.25);
    const Bytes expected = record({1, 2, 3, 0, 0, 1, 0.25, 0.0});
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(stored([&](CArchive& ar) { cone.save(ar); }), expected);
    EXPECT_EQ(stored([&](CArchive& ar) { cylinder.save(ar); }), expected);
    EXPECT_EQ(stored([](CArchive& ar) { mgCone_c().save(ar); }), record({0, 0, 0, 0, 0, 1, -2.0, -2.0}));

    mgCylinder_c back;
    // A cylinder is built without an angle, yet it keeps the 0.75 found in the eighth double,
    // because its record is that of a cone.
    load(record({4, 5, 6, 0, 2, 0, 3.5, 0.75}), [&](CArchive& ar) { back.restore(ar); });
    EXPECT_EQ(back.rootPoint().y, 5.0);
    EXPECT_EQ(back.axis().y(), 2.0); // not renormalised
    EXPECT_EQ(back.radius(), 3.5);
    EXPECT_EQ(back.angle(), 0.75);
}

TEST(mgArchiveShapes, BoxRecordIsSphereCentreHighLowRadius)
{
    mgBBox_c box(mgPoint_c(0, 0, 0), mgPoint_c(2, 4, 6));
    // The centre (1, 2, 3) is the midpoint of the corners. High comes before low, so swapping the
    // two would read back as an unset box.
    const Bytes expected = record({1, 2, 3, 2, 4, 6, 0, 0, 0, box.sphRadius()});
    ASSERT_EQ(expected.size(), 80u);
    EXPECT_EQ(stored([&](CArchive& ar) { box.save(ar); }), expected);
    EXPECT_EQ(stored([](CArchive& ar) { mgBBox_c().save(ar); }),
              record({0, 0, 0, -1, -1, -1, 1, 1, 1, -2.0}));

    // Several records follow each other with no framing.
    mgBBox_c first, second;
    Bytes two = expected;
    // High lies below low on each axis, and the box restored from this answers isSet with 0.
    const Bytes unset = record({0, 0, 0, -1, -1, -1, 1, 1, 1, -2.0});
    two.insert(two.end(), unset.begin(), unset.end());
    load(two, [&](CArchive& ar) {
        first.restore(ar);
        second.restore(ar);
    });
    EXPECT_EQ(first.isSet(), 1);
    EXPECT_EQ(first.high().z, 6.0);
    EXPECT_EQ(first.sphRadius(), box.sphRadius());
    EXPECT_EQ(second.isSet(), 0);
    EXPECT_EQ(stored([&](CArchive& ar) { first.save(ar); }), expected);
}

TEST(mgArchiveShapes, ShortRecordFailsThroughTheArchive)
{
    const Bytes full = record({1, 2, 3, 0, 0, 1});
    // Root point and two direction components fit in 40 bytes, so the read runs out at the last
    // component.
    const Bytes cut(full.begin(), full.begin() + 40); // five doubles of six
    mgLine_c line;
    EXPECT_TRUE(mgtest::loadFailsAtEndOfData(cut, [&](CArchive& ar) { line.restore(ar); }));
    EXPECT_EQ(line.rootPoint().z, 3.0); // the fields read so far stay
}
