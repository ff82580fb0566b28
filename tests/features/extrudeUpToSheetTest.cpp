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
#include <cmath>

using namespace zep::fixtures;
using namespace zep::extrude;

namespace {

class ExtrudeUpToSheetTest : public BodyTest {
protected:
    // One end of the given type, single-ended, up to the entity.
    static void fillSpec(gcEndSpec_c& spec, gcEndSpecType_e type, gcTopEnt_w* entity, double distance) {
        gcEndSpecType_e types[2] = {type, gcEndBlind};
        double distances[2] = {distance, 0.0}, angles[2] = {0.0, 0.0};
        int checks[2] = {0, 0}, dirs[2] = {1, 1}, adjacent[2] = {0, 0};
        gcEntityList_c lists[2];
        lists[0].add(entity);
        ASSERT_TRUE(spec.set(1, types, distances, lists, checks, dirs, angles, adjacent).isOk());
    }

    const mgUnitVector_c up{0, 0, 1};
};

} // namespace

// A swept sheet (the wall y = 0 over x in [-5, 5], z from 0 to 40) ends where the roof's
// underside, or a one-face sheet copy of it, crosses it; the keep is its start edge.
TEST_F(ExtrudeUpToSheetTest, SweptSheetsEndAtAFaceOfASolidOrOfAOneFaceSheet) {
    for (int sheetEnd = 0; sheetEnd < 2; ++sheetEnd) {
        SCOPED_TRACE(sheetEnd ? "face of a one-face sheet" : "face of a solid");
        int wallBlock = boxFromTo(-5, -1, 0, 5, 0, 40);
        gcBody_w* wall = as<gcBody_w>(sheetOfFaces({flatFaceAt(wallBlock, 1, 0.0)}));
        deleteEntity(wallBlock);
        gcEdge_w* startEdge = nullptr;
        for (gcEdge_w* e = wall->getFirstEdge(); e != nullptr; e = e->getNextInBody()) {
            mgPoint_c s, t;
            e->getEndPts(&s, &t);
            if (std::fabs(s.z) < 1e-9 && std::fabs(t.z) < 1e-9) startEdge = e;
        }
        ASSERT_NE(startEdge, nullptr);
        int roof = boxFromTo(-20, -20, 25, 20, 20, 35);
        int end = flatFaceAt(roof, 2, 25.0);
        if (sheetEnd) end = facesOf(sheetOfFaces({end}))[0];
        gcEndSpec_c s;
        fillSpec(s, gcEndUpToEntity, as<gcFace_w>(end), 0.0);
        gcBody_w* result = gc_extrudeToEndEntity(wall, &s, 0, startEdge, mgPoint_c(-5, 0, 0), up, 40.0, gcSheetBody);
        ASSERT_NE(result, nullptr);
        double area = -1.0;
        result->calcMprop(&area, -1.0, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NEAR(area, 10.0 * 25.0, 1e-6);
        // The swept sheet is either the result or gone.
        if (result != wall) EXPECT_FALSE(alive(gc_tagOf(wall)));
    }
}
