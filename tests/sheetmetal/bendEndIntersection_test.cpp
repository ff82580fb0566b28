// Bends that run into each other at a corner of a shared face: their ends are linked once,
// whichever bend asks and whichever of its sides is fixed; ends that stay apart are not.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendEnd.h"
#include <gtest/gtest.h>

namespace {

using namespace zep::fixtures;
using Access = gcBendRecordAccess;

// A bend of a part of its own (the sharp L-bracket's), for ends of a third bend.
void fillUnrelatedBend(gcBendData_c& bend) { fillSharpLBend(bend, sharpLBend(sharpLBracket())); }

// The corner ends get linked to each other and the free ends stay unlinked, however the pair
// is asked. With radius 1 the setback lines x = 3 and y = 3 cross at (3, 3, 2):
//  - tray: 17/18 along the bend along y, 1/18 along the other; both inside, so the corner
//    ends are linked though neither needs a relief (both are of kind 0);
//  - notched tray: the crossing is the setback segments' own ends (parameters 1 and 0), so
//    only ends that need relief (both kind 3) are looked at again with the lines reaching
//    reliefFactor x 2 further, 19/21 and 2/21, inside: linked. With relief factor 0 nothing
//    reaches further and the end sides meet only at their ends: no link.
TEST_F(TrayBendsTest, CornerEndsAreLinkedWhicheverBendAsksAndWhicheverSideIsFixed) {
    struct Case {
        const char* what;
        int (*tray)();
        double corner, factor;
        bool swapX, swapY, askY, linked;
    };
    const Case cases[] = {
        {"tray", trayWithTwoFlanges, 2, 1.0, false, false, false, true},
        {"tray, the other bend asks", trayWithTwoFlanges, 2, 1.0, false, false, true, true},
        {"tray, the walls fixed", trayWithTwoFlanges, 2, 1.0, true, true, false, true},
        {"tray, one wall fixed", trayWithTwoFlanges, 2, 1.0, false, true, true, true},
        {"notched tray", trayWithNotchedCorner, 3, 1.0, false, false, false, true},
        {"notched tray, one wall fixed", trayWithNotchedCorner, 3, 1.0, true, false, true, true},
        {"notched tray without reach", trayWithNotchedCorner, 3, 0.0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.tray, c.corner, 1.0);
        if (c.swapX) x->swapFixedAndMoving();
        if (c.swapY) y->swapFixedAndMoving();
        findCornerEnds(c.corner);
        if (c.tray == trayWithNotchedCorner) {
            EXPECT_EQ(Access::endKind(*cornerX), 3);
            EXPECT_EQ(Access::endKind(*cornerY), 3);
        }
        EXPECT_EQ(c.askY ? y->intersectEnds(x.get(), c.factor) : x->intersectEnds(y.get(), c.factor), 1);
        EXPECT_EQ(Access::intersectingEnd(*cornerX), c.linked ? cornerY : nullptr);
        EXPECT_EQ(Access::intersectingEnd(*cornerY), c.linked ? cornerX : nullptr);
        EXPECT_EQ(x->howManyIntersectingEnds(), c.linked ? 1 : 0);
        EXPECT_EQ(y->howManyIntersectingEnds(), c.linked ? 1 : 0);
        deleteEntity(body);
    }
}

TEST_F(TrayBendsTest, SharpCornerEndsNeedNoLink) {
    // Radius 0: the setback lines are the bend edges, which end in the corner (parameters 1
    // and 0); the corner ends are of kind 0 and need no relief.
    make(trayWithTwoFlanges, 2, 0.0);
    EXPECT_EQ(x->intersectEnds(y.get(), 1.0), 1);
    EXPECT_EQ(x->howManyIntersectingEnds(), 0);
    EXPECT_EQ(y->howManyIntersectingEnds(), 0);
}

TEST_F(TrayBendsTest, AnEndKeepsTheLinkItHolds) {
    make(trayWithTwoFlanges, 2, 1.0);
    gcBendData_c third(gcBendData_c::sharpBend);
    fillUnrelatedBend(third);
    cornerX->linkTo(&Access::end(third, 0));
    EXPECT_EQ(x->intersectEnds(y.get(), 1.0), 1);
    EXPECT_EQ(Access::intersectingEnd(*cornerX), &Access::end(third, 0));
    EXPECT_EQ(Access::intersectingEnd(*cornerY), nullptr);
}

TEST_F(TrayBendsTest, BendsOfTwoPartsShareNoFace) {
    make(trayWithTwoFlanges, 2, 1.0);
    int other = trayWithTwoFlanges();
    gcBendData_c otherX(gcBendData_c::sharpBend), otherY(gcBendData_c::sharpBend);
    fillTrayBends(other, 2, 1.0, otherX, otherY);
    EXPECT_EQ(x->intersectEnds(&otherY, 1.0), 1);
    EXPECT_EQ(x->intersectEnds(nullptr, 1.0), 1);
    EXPECT_EQ(x->howManyIntersectingEnds(), 0);
    EXPECT_EQ(otherY.howManyIntersectingEnds(), 0);
}

// At the notched corner the end sides x in [2, 3 + e] at y = 3 and y in [2, 3 + e] at x = 3
// cross at (3, 3) at parameter 1 / (1 + e) on each. The selector names the bend end, whichever
// side of the bend runs the setback segment.
TEST_F(TrayBendsTest, EndSidesCrossAtTheEndsTheSelectorsName) {
    make(trayWithNotchedCorner, 3, 1.0);
    const int endX = Access::endIndex(*cornerX), endY = Access::endIndex(*cornerY);
    EXPECT_EQ(x->endSidesCross(y.get(), 0, endX, 0, endY, 2.0), 1);
    EXPECT_EQ(y->endSidesCross(x.get(), 0, endY, 0, endX, 2.0), 1);
    EXPECT_EQ(x->endSidesCross(y.get(), 0, endX, 0, endY, 0.0), 0);
    EXPECT_EQ(x->endSidesCross(y.get(), 0, 1 - endX, 0, endY, 2.0), 0);
    // The bend along x with its wall fixed: the base is its moving side.
    y->swapFixedAndMoving();
    findCornerEnds(3);
    EXPECT_EQ(x->endSidesCross(y.get(), 0, endX, 1, Access::endIndex(*cornerY), 2.0), 1);
    EXPECT_EQ(x->endSidesCross(y.get(), 0, endX, 1, 1 - Access::endIndex(*cornerY), 2.0), 0);
}

TEST_F(TrayBendsTest, SetbackLinesLieInTheFaceAndReachFurtherWithAnExtension) {
    make(trayWithTwoFlanges, 2, 1.0);
    // The base's coedge along the wall x = 2 runs from (2, 20, 2) to (2, 2, 2).
    mgPoint_c s, e, q;
    x->getSetbackLine(gcBendData_c::fixedSide, 0.0, &s, &e);
    EXPECT_TRUE(s == mgPoint_c(3, 20, 2) && e == mgPoint_c(3, 2, 2));
    x->getSetbackLine(gcBendData_c::fixedSide, 2.0, &s, &e);
    EXPECT_TRUE(s == mgPoint_c(3, 22, 2) && e == mgPoint_c(3, 0, 2));
    double t = 0.0, otherT = 0.0;
    EXPECT_EQ(x->intersectSetbackLines(y.get(), 0, 0, &q, &t, &otherT, 2.0), 2);
    EXPECT_TRUE(q == mgPoint_c(3, 3, 2));
    EXPECT_NEAR(t, 19.0 / 22.0, 1e-12);
    EXPECT_NEAR(otherT, 3.0 / 22.0, 1e-12);
    // Parallel setback lines of the two sides of one bend meet nowhere.
    EXPECT_EQ(x->intersectSetbackLines(x.get(), 0, 1, &q, nullptr, nullptr, 0.0), 1);
}

TEST_F(TrayBendsTest, LinkCountSaysWhetherBothEndsMeetTheSameBend) {
    make(trayWithTwoFlanges, 2, 1.0);
    gcBendEnd_c& x0 = Access::end(*x, 0);
    gcBendEnd_c& x1 = Access::end(*x, 1);
    gcBendData_c third(gcBendData_c::sharpBend);
    fillUnrelatedBend(third);
    EXPECT_EQ(x->howManyIntersectingEnds(), 0);
    x0.linkTo(&Access::end(*y, 0));
    EXPECT_EQ(x->howManyIntersectingEnds(), 1);
    x1.linkTo(&Access::end(third, 1));
    EXPECT_EQ(x->howManyIntersectingEnds(), 1);  // ends of two different bends
    x1.linkTo(&Access::end(*y, 1));
    EXPECT_EQ(x->howManyIntersectingEnds(), 2);
    EXPECT_EQ(y->howManyIntersectingEnds(), 2);
}

}  // namespace
