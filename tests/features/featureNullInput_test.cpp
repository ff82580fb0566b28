// Host entry points of the features given missing arguments: a failure status or a neutral
// result, never a crash, and nothing made.
#include "tests/features/extrudeSupport.h"
#include "features/gcExtrudeProbes.h"
#include "features/gcExtrudeUpToNext.h"
#include "features/gcFillet.h"

using namespace zep::extrude;

// Withholds one argument of the extrude call at a time while the rest stay usable, so a failure
// points to that argument. The hit, up-to-next, edge loop and fillet entry points then get null
// inputs, and the closing body count and volume check cover all of these calls together.
TEST_F(ExtrudeTest, MissingArgumentsFailWithoutMakingAnything) {
    int solid = block(10, 20, 30);
    int profile = sheetOfFaceAt(solid, 2, 15.0);
    gcEntityList_c withProfile;
    withProfile.add(body(profile));
    gcEntityList_c empty, results;
    gcEndSpec_c ends;
    fill(ends, 1, gcEndBlind, 5.0);
    mgUnitVector_c dir(0, 0, 1);
    // Taken after the block and profile exist, so the closing count leaves them out.
    int from = minimumBody();

    struct Case {
        const char* what;
        gcEntityList_c* profiles;
        mgUnitVector_c* direction;
        gcEndSpec_c* ends;
    } cases[] = {
        {"no profile list", nullptr, &dir, &ends},
        {"an empty profile list", &empty, &dir, &ends},
        {"no direction", &withProfile, nullptr, &ends},
        {"no end record", &withProfile, &dir, nullptr},
    };
    // The rows share one results list that is not emptied between them, so an entity added by one
    // row also fails the later ones.
    for (const Case& c : cases) {
        utStatus_c st = vel_MakeExtrudedBody(body(solid), c.profiles, c.direction, c.ends, 0, nullptr, &results,
                                             nesting, pairs, gcSolidBody);
        EXPECT_FALSE(st.isOk()) << c.what;
        EXPECT_EQ(results.count(), 0) << c.what;
    }
    EXPECT_FALSE(vel_MakeExtrudedBody(body(solid), &withProfile, &dir, &ends, 0, nullptr, nullptr, nesting, pairs,
                                      gcSolidBody)
                     .isOk())
        << "no results list";

    // Starts as a non-null dummy, never dereferenced here, so the null check below proves the
    // failing call cleared its output.
    gcFace_w* hit = reinterpret_cast<gcFace_w*>(1);
    mgPoint_c hitPoint;
    EXPECT_FALSE(vel_hitBodyWithFace(nullptr, nullptr, &dir, 0, &hit, hitPoint, nullptr).isOk());
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(vel_getUpToNextFace(nullptr, nullptr, dir), nullptr);
    gcEntityList_c loop;
    EXPECT_EQ(gc_collectEdgeLoop(nullptr, nullptr, &loop, nullptr), 0);
    gcFace_w* first = nullptr;
    EXPECT_FALSE(velFilletEdge(nullptr, 5.0, 0, 0, &first, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, 0)
                     .isOk());

    EXPECT_EQ(liveBodiesSince(from).size(), 0u);
    // 10 x 20 x 30 = 6000: the target block kept its volume.
    EXPECT_NEAR(volumeOf(body(solid)), 6000.0, 1e-6);
}
