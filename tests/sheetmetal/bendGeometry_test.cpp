// A bend's geometry against hand-worked values: the bend line found on the top face of the
// formed L, setback and thickness run over angles, the extended bend line, the bend-zone
// lines, the common side of two bends and whether the line lies on the part.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "edsps/testSeam.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/support/pointChecks.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

using namespace zep::fixtures;
using Access = gcBendRecordAccess;

using zep::checks::expectPoint;
using zep::checks::expectVec;

TEST_F(FormedLBendTest, AngleSetbackAndThicknessRunOfTheFormedBend) {
    // From the moving normal (1, 0, 0) to the fixed one (0, 0, 1) about the fixed coedge's
    // direction (0, -1, 0).
    EXPECT_NEAR(bend.getBendAngle(), M_PI / 2.0, 1e-9);
    expectVec(Access::sideDir(bend, 0), 1, 0, 0);
    expectVec(Access::sideDir(bend, 1), 0, 0, 1);
    EXPECT_NEAR(bend.getSetback(), 1.0, 1e-9);
    EXPECT_NEAR(bend.getThicknessRun(), 2.0, 1e-9);
}

TEST_F(FormedLBendTest, BendLineRunsThroughTheMiddleOfTheTopFace) {
    bend.setFaceMarks(1);
    bend.setFaceMarks(0);
    // A pre-bend normal off the sheet's normal: straightened against the line.
    bend.setPreBendNormal(mgUnitVector_c(0, 0.6, 0.8));
    gcBendData_c adjacent(gcBendData_c::preMadeBend);
    bend.addAdjacentBend(&adjacent);
    // The adjacent bend has no marks: the search fails there after this bend's line is set.
    EXPECT_EQ(bend.makeBendLine(as<gcBody_w>(body)), 0);
    expectPoint(bend.getBendLineStart(), 2.5, 10, 2.5);
    expectVec(bend.getPreBendNormal(), 0, 0.6, 0.8);

    gcBendData_c alone(gcBendData_c::preMadeBend);
    alone.initPreMade(face(cylinder), bend.getMovingCoedge(), bend.getFixedCoedge(), nullptr, nullptr, 2.0);
    alone.setFaceMarks(1);
    alone.setFaceMarks(0);
    alone.setPreBendNormal(mgUnitVector_c(0, 0.6, 0.8));
    ASSERT_EQ(alone.makeBendLine(as<gcBody_w>(body)), 1);
    // Three faces join the flange tops: the two sides and the cylinder. The cylinder is the
    // one whose edges with the flanges run between the faces marked before and after the bend
    // coedges. Its edge with the moving flange runs from (2, 10, 3) to (2, 0, 3), its edge with
    // the fixed flange from (3, 0, 2) to (3, 10, 2): the line joins their mid points.
    expectPoint(alone.getBendLineStart(), 2.5, 10, 2.5);
    expectPoint(alone.getBendLineEnd(), 2.5, 0, 2.5);
    // (0, 0.6, 0.8) less its part along (0, -1, 0) is (0, 0, 0.8): normal (0, 0, 1); the
    // fixed-to-moving direction d x n = (0, -1, 0) x (0, 0, 1) = (-1, 0, 0).
    expectVec(alone.getPreBendNormal(), 0, 0, 1);
    expectVec(alone.getFixedToMovingDir(), -1, 0, 0);
    // The cylinder is now marked as the top face.
    EXPECT_EQ(alone.getTopFace(as<gcBody_w>(body), nullptr), face(cylinder));
    // The line's start lies inside the bend's inner radius, off the part.
    EXPECT_EQ(alone.isOk(as<gcBody_w>(body)), 0);
}

// The marks travel with the faces: in a moved copy of the part the line is found on the copy's
// cylinder.
TEST_F(FormedLBendTest, BendLineFoundInARebuiltPart) {
    bend.setFaceMarks(1);
    bend.setFaceMarks(0);
    bend.setPreBendNormal(mgUnitVector_c(0, 0, 1));
    gcBody_w* copy = as<gcBody_w>(body)->copy(1, 1);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->applyXform(mg_TranslateXform(mgVector_c(0, 0, 5))), 1);
    ASSERT_EQ(bend.makeBendLine(copy), 1);
    expectPoint(bend.getBendLineStart(), 2.5, 10, 7.5);
    expectPoint(bend.getBendLineEnd(), 2.5, 0, 7.5);
    expectVec(bend.getFixedToMovingDir(), -1, 0, 0);
    EXPECT_EQ(bend.getTopFace(copy, nullptr), face(cylinderFaceOfRadius(copy->tag(), 1.0)));
    EXPECT_EQ(bend.getTopFace(as<gcBody_w>(body), nullptr), nullptr);
}

TEST_F(FormedLBendTest, NoBendLineWithoutTheRegionFaceMarks) {
    EXPECT_EQ(bend.makeBendLine(as<gcBody_w>(body)), 0);
    bend.setFaceMarks(1);
    EXPECT_EQ(bend.makeBendLine(as<gcBody_w>(body)), 0);
    expectPoint(bend.getBendLineStart(), 0, 0, 0);
    EXPECT_EQ(bend.makeBendLine(nullptr), 0);
}

TEST(BendValues, SetbackAndThicknessRunOverAngles) {
    // Radius 1, thickness 2; pi enters as 3.1415926535898.
    const struct {
        double radius, angle, setback, run;
    } cases[] = {
        {0.0, 1.0, 0.0, 2.0 / std::sin(M_PI - 1.0)},
        {1.0, M_PI / 2.0, 1.0, 2.0},                            // tan(pi / 4) = 1
        {1.0, M_PI / 3.0, 1.0 / std::sqrt(3.0), 4.0 / std::sqrt(3.0)},  // tan(pi / 3), sin(2 pi / 3)
        {1.0, 2.0 * M_PI / 3.0, std::sqrt(3.0), 4.0 / std::sqrt(3.0)},  // tan(pi / 6), sin(pi / 3)
        {3.0, 1.5 * M_PI, 3.0, -2.0},                           // |tan(-pi / 4)|; sin(-pi / 2) keeps its sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        gcBendData_c bend(gcBendData_c::sharpBend);
        bend.init(nullptr, nullptr, nullptr, nullptr, 2.0);
        bend.setBendRadius(c.radius);
        bend.setBendAngle(c.angle);
        EXPECT_NEAR(bend.getSetback(), c.setback, 1e-9);
        EXPECT_NEAR(bend.getThicknessRun(), c.run, 1e-9);
    }
}

TEST(BendValues, ExtendedLineReachesOverTheAdjacentBends) {
    const struct {
        const char* what;
        mgPoint_c start, end;       // of the adjacent bend
        mgPoint_c extStart, extEnd;  // of the line (0, 0, 0) -> (10, 0, 0)
    } cases[] = {
        {"inside", {2, 0, 0}, {8, 0, 0}, {0, 0, 0}, {10, 0, 0}},
        {"beyond the end", {12, 0, 0}, {15, 0, 0}, {0, 0, 0}, {15, 0, 0}},
        {"before the start, running back", {-1, 0, 0}, {-4, 0, 0}, {-4, 0, 0}, {10, 0, 0}},
        {"over both ends", {-2, 0, 0}, {13, 0, 0}, {-2, 0, 0}, {13, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gcBendData_c bend(gcBendData_c::sharpBend), adjacent(gcBendData_c::sharpBend);
        bend.setBendLineStart(mgPoint_c(0, 0, 0));
        bend.setBendLineEnd(mgPoint_c(10, 0, 0));
        adjacent.setBendLineStart(c.start);
        adjacent.setBendLineEnd(c.end);
        bend.addAdjacentBend(&adjacent);
        mgPoint_c s, e;
        bend.getExtendedBendLine(&s, &e);
        expectPoint(s, c.extStart.x, c.extStart.y, c.extStart.z);
        expectPoint(e, c.extEnd.x, c.extEnd.y, c.extEnd.z);
        expectPoint(bend.getExtendedBendLineStart(), s.x, s.y, s.z);
        expectPoint(bend.getExtendedBendLineEnd(), e.x, e.y, e.z);
        bend.getExtendedBendLine(nullptr, nullptr);
        expectPoint(bend.getBendLineEnd(), 10, 0, 0);
    }
}

TEST(BendValues, ZoneLinesLieHalfTheWidthEitherSideOfTheLine) {
    gcBendData_c bend(gcBendData_c::sharpBend), adjacent(gcBendData_c::sharpBend);
    bend.setBendLineStart(mgPoint_c(0, 0, 0));
    bend.setBendLineEnd(mgPoint_c(10, 0, 0));
    bend.setFixedToMovingDir(mgUnitVector_c(0, 1, 0));
    adjacent.setBendLineStart(mgPoint_c(10, 0, 0));
    adjacent.setBendLineEnd(mgPoint_c(14, 0, 0));
    bend.addAdjacentBend(&adjacent);
    const struct {
        const char* what;
        double width;
        int reverse, extended;
        mgPoint_c ms, me, fs, fe, s, e;
    } cases[] = {
        {"width 0", 0.0, 0, 0, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}},
        {"width 2", 2.0, 0, 0, {0, 1, 0}, {10, 1, 0}, {0, -1, 0}, {10, -1, 0}, {0, 0, 0}, {10, 0, 0}},
        // Reversed: from the end, the moving side against the fixed-to-moving direction.
        {"reversed", 2.0, 1, 0, {10, -1, 0}, {0, -1, 0}, {10, 1, 0}, {0, 1, 0}, {10, 0, 0}, {0, 0, 0}},
        {"extended", 4.0, 0, 1, {0, 2, 0}, {14, 2, 0}, {0, -2, 0}, {14, -2, 0}, {0, 0, 0}, {14, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mgPoint_c ms, me, fs, fe, s, e;
        EXPECT_EQ(bend.computeBendRegionLines(ms, me, fs, fe, s, e, c.width, c.reverse, c.extended), 1);
        expectPoint(ms, c.ms.x, c.ms.y, c.ms.z);
        expectPoint(me, c.me.x, c.me.y, c.me.z);
        expectPoint(fs, c.fs.x, c.fs.y, c.fs.z);
        expectPoint(fe, c.fe.x, c.fe.y, c.fe.z);
        expectPoint(s, c.s.x, c.s.y, c.s.z);
        expectPoint(e, c.e.x, c.e.y, c.e.z);
    }
}

// The tray's two bends share the base's top z = 2.
TEST_F(KernelSessionTest, CommonSideOfTwoBends) {
    int tray = trayWithTwoFlanges();
    ASSERT_NE(tray, 0);
    int base = flatFaceAt(tray, 2, 2.0), wallX = flatFaceAt(tray, 0, 2.0), wallY = flatFaceAt(tray, 1, 2.0);
    auto fillOn = [&](gcBendData_c& b, const mgPoint_c& q, int wall) {
        b.init(coedgeBetween(tray, {2, 2, 2}, q, wall), coedgeBetween(tray, {2, 2, 2}, q, base), nullptr, nullptr, 2.0);
    };
    gcBendData_c a(gcBendData_c::sharpBend), b(gcBendData_c::sharpBend), again(gcBendData_c::sharpBend),
        unset(gcBendData_c::sharpBend);
    fillOn(a, {2, 20, 2}, wallX);
    fillOn(b, {20, 2, 2}, wallY);
    fillOn(again, {2, 20, 2}, wallX);
    const struct {
        const char* what;
        bool swapOther;
        gcBendData_c* other;
        int result, mine, theirs;
    } cases[] = {
        {"both fixed on the base", false, &b, 1, 0, 0},
        {"this fixed is the other's moving", true, &b, 1, 0, 1},
        {"the same bend: moving faces first", false, &again, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.swapOther) c.other->swapFixedAndMoving();
        int mine = -1, theirs = -1;
        EXPECT_EQ(a.findCommonSide(*c.other, &mine, &theirs), c.result);
        EXPECT_EQ(mine, c.mine);
        EXPECT_EQ(theirs, c.theirs);
        if (c.swapOther) c.other->swapFixedAndMoving();
    }
    a.swapFixedAndMoving();
    int mine = -1, theirs = -1;
    EXPECT_EQ(a.findCommonSide(b, &mine, &theirs), 1);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 0);

    // A bend of another part shares nothing: both sides 2.
    int other = sharpLBracket();
    gcBendData_c elsewhere(gcBendData_c::sharpBend);
    elsewhere.init(coedgeBetween(other, {2, 0, 2}, {2, 10, 2}, flatFaceAt(other, 0, 2.0)),
                   coedgeBetween(other, {2, 0, 2}, {2, 10, 2}, flatFaceAt(other, 2, 2.0)), nullptr, nullptr, 2.0);
    EXPECT_EQ(a.findCommonSide(elsewhere, &mine, &theirs), 0);
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(theirs, 2);
    // An incomplete bend: outputs untouched.
    mine = theirs = -1;
    EXPECT_EQ(a.findCommonSide(unset, &mine, &theirs), 0);
    EXPECT_EQ(mine, -1);
    EXPECT_EQ(theirs, -1);
}

TEST_F(KernelSessionTest, BendLineStartMustLieOnThePart) {
    int body = sharpLBracket();
    ASSERT_NE(body, 0);
    const struct {
        mgPoint_c start;
        int ok;
    } cases[] = {{{2, 5, 2}, 1}, {{10, 5, 2}, 1}, {{10, 5, 2.0000001}, 0}, {{10, 5, 1.9999999}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.z);
        gcBendData_c bend(gcBendData_c::sharpBend);
        bend.setBendLineStart(c.start);
        EXPECT_EQ(bend.isOk(as<gcBody_w>(body)), c.ok);
    }
    gcBendData_c bend(gcBendData_c::sharpBend);
    EXPECT_EQ(bend.isOk(nullptr), 0);
}

}  // namespace
