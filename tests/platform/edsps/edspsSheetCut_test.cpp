// Cutting sheets: curves imprinted onto a sheet along its faces' normals (kept exact where they
// lie on a face, projected where they do not) and faces deleted from a sheet, the rest keeping
// its tags; the inputs each routine refuses.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

// The bounded line from p to q.
int segment(const double p[3], const double q[3]) {
    PK_LINE_sf_t sf{{p[0], p[1], p[2]}, {q[0] - p[0], q[1] - p[1], q[2] - p[2]}};
    PK_ENTITY_t line = 0;
    if (PK_LINE_create(&sf, &line) != 0) return 0;
    double len = 0.0;
    for (int i = 0; i < 3; ++i) len += (q[i] - p[i]) * (q[i] - p[i]);
    const double t0 = 0.0, t1 = std::sqrt(len);
    int trimmed = 0, ifail = 0;
    CRTRCU(&line, &t0, &t1, &trimmed, &ifail);
    return ifail == 0 ? trimmed : 0;
}

}  // namespace

class SheetCutTest : public RecordedSessionTest {
protected:
    void SetUp() override {
        RecordedSessionTest::SetUp();
        // A 20 x 10 sheet in the plane z = 0 about the origin.
        PK_AXIS2_sf_t basis{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
        ASSERT_EQ(PK_BODY_create_sheet_rectangle(20, 10, &basis, &sheet), 0);
    }
    // Imprints the segment p-q; the fault, the new edges into made.
    int imprint(const double p[3], const double q[3], std::vector<int>* made) {
        int curve = segment(p, q), n = 0;
        PK_ENTITY_t* edges = nullptr;
        const int fault = PK_BODY_imprint_curves_normal(sheet, 1, &curve, 1e-8, &n, &edges);
        if (made != nullptr) made->assign(edges, edges + (edges != nullptr ? n : 0));
        PK_MEMORY_free(edges);
        return fault;
    }
    PK_ENTITY_t sheet = 0;
};

TEST_F(SheetCutTest, CurvesOnAndAboveTheSheetSplitItAndAFaceGoes) {
    const double a[3] = {-2, -5, 0}, b[3] = {-2, 5, 0};
    std::vector<int> made;
    ASSERT_EQ(imprint(a, b, &made), 0);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(faces(sheet).size(), 2u);
    // A line above the sheet falls onto it along the normal.
    const double c[3] = {4, -5, 3}, d[3] = {4, 5, 3};
    ASSERT_EQ(imprint(c, d, &made), 0);
    ASSERT_EQ(made.size(), 1u);
    const std::vector<double> want{4, -5, 0, 4, 5, 0}, got = box(made[0]);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6);
    ASSERT_EQ(faces(sheet).size(), 3u);
    EXPECT_NEAR(volume(sheet), 200.0, 1e-6);

    // The left strip x in [-10, -2] goes; the other two faces keep their tags.
    const int left = entityWithBox(faces(sheet), {-10, -5, 0, -2, 5, 0});
    ASSERT_NE(left, 0);
    std::vector<int> kept = faces(sheet);
    kept.erase(std::find(kept.begin(), kept.end(), left));
    ASSERT_EQ(PK_FACE_delete_from_sheet_body(left), 0);
    EXPECT_EQ(faces(sheet), kept);
    EXPECT_FALSE(alive(left));
    EXPECT_NEAR(volume(sheet), 120.0, 1e-6);
    EXPECT_EQ(checkFaults(sheet), 0);
}

TEST_F(SheetCutTest, RefusedInputsChangeNothing) {
    const double a[3] = {-2, -5, 0}, b[3] = {-2, 5, 0};
    int curve = segment(a, b), n = 0;
    PK_ENTITY_t* edges = nullptr;
    EXPECT_EQ(PK_BODY_imprint_curves_normal(sheet, 0, &curve, 1e-8, &n, &edges), FAULT_BAD_VALUE);
    EXPECT_EQ(PK_BODY_imprint_curves_normal(sheet, 1, &curve, -1.0, &n, &edges), FAULT_BAD_VALUE);
    PK_LINE_sf_t sf{{0, 0, 0}, {0, 1, 0}};
    PK_ENTITY_t line = 0;
    ASSERT_EQ(PK_LINE_create(&sf, &line), 0);
    EXPECT_EQ(PK_BODY_imprint_curves_normal(sheet, 1, &line, 1e-8, &n, &edges), FAULT_BAD_VALUE);
    EXPECT_EQ(faces(sheet).size(), 1u);

    // The sheet's only face, a face of a solid, a tag that is no face.
    EXPECT_EQ(PK_FACE_delete_from_sheet_body(faces(sheet)[0]), FAULT_BAD_VALUE);
    const int block = makeBox(0, 0, 0, 2, 2, 2);
    EXPECT_EQ(PK_FACE_delete_from_sheet_body(faces(block)[0]), FAULT_WRONG_CLASS);
    EXPECT_NE(PK_FACE_delete_from_sheet_body(sheet), 0);
    EXPECT_EQ(faces(block).size(), 6u);
    EXPECT_EQ(faces(sheet).size(), 1u);
}
