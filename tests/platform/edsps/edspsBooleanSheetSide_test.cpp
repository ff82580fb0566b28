// A fenced subtraction by a planar sheet tells the side of a piece that lies beyond the sheet's
// edge by the sheet's plane, so such a piece is kept or removed like any other.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

using namespace edspstest;
using namespace edsps;

namespace {

class EdspsBooleanSheetSideTest : public RecordedSessionTest {};

TEST_F(EdspsBooleanSheetSideTest, PieceBeyondTheSheetEdgeIsClassifiedByItsPlane) {
    // An L: the arm x 0..10, y 0..2 and the long leg x 8..10, y 0..30 (z 0..2). A small sheet on
    // x = 5 cuts the arm only; the far piece's centre lies beside the sheet, not across it.
    int arm = makeBox(5, 1, 1, 10, 2, 2), leg = makeBox(9, 15, 1, 2, 30, 2);
    int unite[1] = {BOOL_UNITE}, data[1] = {0}, one = 1, results = 0, n = 0, ifail = 0;
    BOPBYS(&arm, &leg, &one, unite, data, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_NEAR(volume(arm), 152.0, 1e-6);
    int holder = makeBox(4.5, 1, 1, 1, 4, 4);
    int sheet = sheetFromBoxFace(holder, 0, 5.0);  // its normal points to +x
    ASSERT_NE(sheet, 0);

    PK_BODY_boolean_o_t options{};
    options.o_t_version = 3;
    options.function = BOOL_SUBTRACT;
    options.fence = BOOL_FENCE_BACK;
    int count = 0;
    PK_ENTITY_t* bodies = nullptr;
    ASSERT_EQ(PK_BODY_boolean(arm, 1, &sheet, &options, &count, &bodies), 0);
    EXPECT_EQ(count, 1);
    PK_MEMORY_free(bodies);
    EXPECT_NEAR(volume(arm), 152.0 - 20.0, 1e-6) << "the piece behind the sheet is removed, the far one kept";
    EXPECT_EQ(checkFaults(arm), 0);
}

}  // namespace
