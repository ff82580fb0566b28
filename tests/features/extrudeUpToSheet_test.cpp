// Extrusion of a sheet up to a face: the end step cuts the swept sheet where the end face's
// surface crosses it, checked by the area left.
#include "tests/support/bodyFixtures.h"
#include "tests/features/extrudeSupport.h"
#include "features/gcEndSpec.h"
#include "features/gcExtrudeUpTo.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"

#include <gtest/gtest.h>

using namespace zep::fixtures;
using namespace zep::extrude;

namespace {

class ExtrudeUpToSheetTest : public KernelSessionTest {
protected:
    const mgUnitVector_c up{0, 0, 1};
};

} // namespace

// A swept sheet (the wall y = 0 over x in [-5, 5], z from 0 to 40) ends where the roof's
// underside, or a one-face sheet copy of it, crosses it; the keep is its start edge.
TEST_F(ExtrudeUpToSheetTest, SweptSheetsEndAtAFaceOfASolidOrOfAOneFaceSheet) {
    for (int sheetEnd = 0; sheetEnd < 2; ++sheetEnd) {
        SCOPED_TRACE(sheetEnd ? "face of a one-face sheet" : "face of a solid");
        int wallBlock = boxFromTo(-5, -1, 0, 5, 0, 40);
        gcBody_w* wall = as<gcBody_w>(sheetOfFaceAt(wallBlock, 1, 0.0));
        deleteEntity(wallBlock);
        gcEdge_w* startEdge = edgeAtZ0(wall);
        ASSERT_NE(startEdge, nullptr);
        int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
        int end = flatFaceAt(roof, 2, 25.0);
        if (sheetEnd) end = facesOf(sheetOfFaces({end}))[0];
        gcEndSpec_c s;
        ASSERT_TRUE(fillEnd(s, gcEndUpToEntity, as<gcFace_w>(end), 0.0).isOk());
        gcBody_w* result = gc_extrudeToEndEntity(wall, &s, 0, startEdge, mgPoint_c(-5, 0, 0), up, 40.0, gcSheetBody);
        ASSERT_NE(result, nullptr);
        EXPECT_NEAR(amountOf(result), 10.0 * 25.0, 1e-6);
        // The swept sheet is either the result or gone.
        if (result != wall) {
            EXPECT_FALSE(alive(gc_tagOf(wall)));
        }
    }
}
