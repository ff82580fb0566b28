// makeSolid of sheets that cannot close reports the edges left free: their number feeds the
// progress guard and their list goes to the caller.
#include "brep/gcSheetInternal.h"
#include "kernel/gcEntityList.h"
#include "tests/support/bodyFixtures.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using namespace zep::fixtures;

namespace {

class SheetKnitUnknittedTest : public KernelSessionTest {
protected:
    void TearDown() override {
        gc_lastUnknittedCount = 32768;
        gc_knitIterationCount = 0;
        KernelSessionTest::TearDown();
    }
};

TEST_F(SheetKnitUnknittedTest, AnOpenBoxReportsItsRimUnknitted) {
    // A 10 x 20 x 30 block's bottom and x walls as one sheet, its y walls as another: knitted,
    // they make a box without its top, whose four rim edges no sheet can close.
    int solid = block(10.0, 20.0, 30.0);
    int u = sheetOfFaces({flatFaceAt(solid, 2, -15.0), flatFaceAt(solid, 0, -5.0), flatFaceAt(solid, 0, 5.0)});
    int walls = sheetOfFaces({flatFaceAt(solid, 1, -10.0), flatFaceAt(solid, 1, 10.0)});
    deleteEntity(solid);
    ASSERT_NE(u, 0);
    ASSERT_NE(walls, 0);
    gcEntityList_c sheets, unknitted;
    sheets.add(as<gcTopEnt_w>(u));
    sheets.add(as<gcTopEnt_w>(walls));

    gcBody_w* body = nullptr;
    int count = -1;
    utStatus_c st = gcSheet_w::makeSolid(0, 0, sheets, &body, count, &unknitted, 1);
    EXPECT_EQ(st.getMessageId(), 10496);  // a sheet: another iteration may close it
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(gc_lastUnknittedCount, 4);
    ASSERT_EQ(unknitted.count(), 4);
    std::vector<int> bodyEdges = edgesOf(gc_tagOf(body));
    for (int i = 0; i < unknitted.count(); ++i) {
        int e = gc_tagOf(unknitted.getAt(i));
        EXPECT_NE(std::find(bodyEdges.begin(), bodyEdges.end(), e), bodyEdges.end());
        Box b = boxOf(e);
        EXPECT_NEAR(b.lo[2], 15.0, 1e-9);
        EXPECT_NEAR(b.hi[2], 15.0, 1e-9);
    }
}

}  // namespace
