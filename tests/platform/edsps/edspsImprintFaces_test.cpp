// Faces imprinted on a body (PK_BODY_imprint_faces), and a section by a sheet whose cut face both
// pieces share: each piece's copy of it keeps the sheet face's follow attributes.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

using namespace edspstest;
namespace t = edsps;

namespace {

class EdspsImprintFaces : public RecordedSessionTest {};

// A one-face sheet in the plane x = at, reaching well past a 10 x 10 x 2 plate.
int sheetInPlaneX(double at) {
    PK_AXIS2_sf_t basis{{at, 5, 1}, {1, 0, 0}, {0, 1, 0}};
    PK_ENTITY_t sheet = 0;
    EXPECT_EQ(PK_BODY_create_sheet_rectangle(20, 10, &basis, &sheet), 0);
    return sheet;
}

}  // namespace

// The plate x, y in [0, 10], z in [0, 2] and the sheet x = 4: the section runs round the plate
// over its top, bottom and the faces y = 0 and y = 10, so four new edges and four faces more.
TEST_F(EdspsImprintFaces, SectionOfTheFacesBecomesEdgesOfTheBody) {
    const int plate = makeBox(5, 5, 1, 10, 10, 2);
    const int sheet = sheetInPlaneX(4);
    const int sheetFace = faces(sheet)[0];
    int n = -1;
    PK_ENTITY_t* made = nullptr;
    ASSERT_EQ(PK_BODY_imprint_faces(plate, 1, &sheetFace, 1e-8, &n, &made), 0);
    ASSERT_EQ(n, 4);
    for (int i = 0; i < n; ++i) {
        const std::vector<double> b = box(made[i]);
        EXPECT_NEAR(b[0], 4.0, 1e-9);
        EXPECT_NEAR(b[3], 4.0, 1e-9);
    }
    PK_MEMORY_free(made);
    EXPECT_EQ(faces(plate).size(), 10u);
    EXPECT_NEAR(volume(plate), 200.0, 1e-9);
    EXPECT_EQ(checkFaults(plate), 0);
    EXPECT_EQ(faces(sheet).size(), 1u);  // the tool is not changed
    EXPECT_EQ(edges(sheet).size(), 4u);

    // Again: the section lies along the edges just made, so nothing is new.
    ASSERT_EQ(PK_BODY_imprint_faces(plate, 1, &sheetFace, 1e-8, &n, nullptr), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(faces(plate).size(), 10u);
}

TEST_F(EdspsImprintFaces, MissesAndBadArguments) {
    const int plate = makeBox(5, 5, 1, 10, 10, 2);
    const int away = sheetInPlaneX(30);
    const int awayFace = faces(away)[0];
    int n = -1;
    ASSERT_EQ(PK_BODY_imprint_faces(plate, 1, &awayFace, 1e-8, &n, nullptr), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(faces(plate).size(), 6u);
    const int own = faces(plate)[0];
    EXPECT_EQ(PK_BODY_imprint_faces(plate, 1, &own, 1e-8, &n, nullptr), t::FAULT_BAD_VALUE);
    EXPECT_EQ(PK_BODY_imprint_faces(plate, 0, &awayFace, 1e-8, &n, nullptr), t::FAULT_BAD_VALUE);
    EXPECT_EQ(PK_BODY_imprint_faces(plate, 1, &awayFace, -1.0, &n, nullptr), t::FAULT_BAD_VALUE);
    EXPECT_EQ(PK_BODY_imprint_faces(away, 1, &awayFace, 1e-8, &n, nullptr), t::FAULT_BAD_VALUE);
    EXPECT_EQ(faces(plate).size(), 6u);
}

// The plate sectioned by the sheet x = 4 (15909): the sheet's face lies in both pieces; both
// pieces' faces in x = 4 carry its follow attribute, the tag stays on one of them.
TEST_F(EdspsImprintFaces, BothPiecesOfASectionKeepTheCutFacesAttributes) {
    const int def = defineAttdef("CUT_MARK", t::ATTDEF_CLASS_FOLLOW, {t::CLASS_FACE}, {t::FIELD_TYPE_INT});
    const int plate = makeBox(5, 5, 1, 10, 10, 2);
    const int sheet = sheetInPlaneX(4);
    const int sheetFace = faces(sheet)[0];
    addIntAttrib(sheetFace, def, {77});
    int opts[2] = {t::BOOL_SECTION, t::BOOL_MERGE}, data[2] = {0, 0}, nopts = 2, list = 0, count = 0, ifail = -1;
    BOPBYS(&plate, &sheet, &nopts, opts, data, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    const std::vector<int> pieces = listItems(list);
    ASSERT_EQ(pieces.size(), 2u);
    int tagged = 0;
    for (int piece : pieces) {
        const int cut = entityWithBox(faces(piece), {4, 0, 0, 4, 10, 2});
        ASSERT_NE(cut, 0);
        const std::vector<int> marks = attribs(cut, def);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(intsOf(marks[0]), std::vector<int>{77});
        tagged += cut == sheetFace;
    }
    EXPECT_EQ(tagged, 1);
}
