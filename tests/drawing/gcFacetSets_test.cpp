/*
 * Checks the storage of tessellated facets: sets built for a list of faces, registered under a
 * body, set aside, restored, replaced and deleted, along with container copies and the
 * tessellation tolerances. Sets made by gc_makeFacetSets pass to the registry through
 * gc_setTessellationOf, and the delete calls then free them. Live and set-aside tessellations are
 * counted separately. The registry outlives a single test, so the tests delete what they register.
 */
#include "drawing/gcFacetSets.h"
#include "kernel/gcEnvironment.h"
#include "mathgeom/mgBBox.h"
#include "zepmfcu/gcFacetContainer.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

// The tags become pointer values that serve purely as lookup keys. They are not addresses of
// objects and must not be dereferenced.
const void* face(int tag) { return reinterpret_cast<const void*>(static_cast<intptr_t>(tag)); }
const void* body(int tag) { return face(tag); }

} // namespace

TEST(FacetSetsTest, FeatureSetsShareOneContainerArray) {
    int keyA = 0, keyB = 0;
    suPtrArray keys, faceKeys;
    keys.Add(&keyA);
    keys.Add(&keyB);
    // Face keys run parallel to the faces: face 11 goes with keyB into set 1, and face 12 with
    // keyA into set 0.
    faceKeys.Add(&keyB);
    faceKeys.Add(&keyA); // the third face has no key: no set takes it
    const void* faces[3] = {face(11), face(12), face(13)};
    suPtrArray* sets = gc_makeFacetSets(3, faces, &keys, &faceKeys);
    ASSERT_EQ(sets->GetSize(), 2);
    gcFacetContainer_c* containers = gc_facetContainersOf(sets);
    // Containers are allocated per face, so there are three although face 13 ends up in no set.
    ASSERT_EQ(gc_facetContainerCount(containers), 3);
    // The index of a container follows the order of the faces, not the order of the keys: face 11
    // has container 0 even though it sits in set 1.
    EXPECT_EQ(gc_findContainerInSets(sets, face(11)), containers + 0);
    EXPECT_EQ(gc_findContainerInSets(sets, face(12)), containers + 1);
    EXPECT_EQ(gc_findContainerInSets(sets, face(13)), nullptr);
    void* found = nullptr;
    EXPECT_TRUE(static_cast<gcFacetSet_s*>(sets->GetAt(1))->faceMap.Lookup(face(11), found));
    gc_setTessellationOf(body(1), sets);
    EXPECT_EQ(gc_tessellationOf(body(1)), sets);
    gc_deleteTessellationOf(body(1)); // frees the shared array once
    EXPECT_EQ(gc_tessellationOf(body(1)), nullptr);
    // A second delete finds nothing registered and has to return without freeing anything again.
    gc_deleteTessellationOf(body(1));
}

TEST(FacetSetsTest, SetAsideRestoreAndReplace) {
    const void* faces[1] = {face(21)};
    // Without keys the faces are not split by feature, and face 21 must still be found in the
    // result.
    gc_setTessellationOf(body(2), gc_makeFacetSets(1, faces, nullptr, nullptr));
    gc_saveAndRemoveTessellationOf(body(2));
    EXPECT_EQ(gc_tessellationOf(body(2)), nullptr);
    EXPECT_EQ(gc_savedTessellationCount(), 1);
    gc_deleteAllTessellations(); // set-aside entries stay
    EXPECT_EQ(gc_savedTessellationCount(), 1);
    // Restoring moves the entry back instead of copying it, so the set-aside count drops to 0.
    gc_restoreTessellationOf(body(2));
    ASSERT_NE(gc_tessellationOf(body(2)), nullptr);
    EXPECT_NE(gc_findContainerInSets(gc_tessellationOf(body(2)), face(21)), nullptr);
    EXPECT_EQ(gc_savedTessellationCount(), 0);
    // A new tessellation replaces (and frees) the old one.
    gc_setTessellationOf(body(2), gc_makeFacetSets(1, faces, nullptr, nullptr));
    // Zero faces still give sets that count as a live tessellation, whereas a count of -1 gives
    // null.
    gc_setTessellationOf(body(3), gc_makeFacetSets(0, nullptr, nullptr, nullptr));
    EXPECT_EQ(gc_liveTessellationCount(), 2);
    gc_deleteAllTessellations();
    EXPECT_EQ(gc_liveTessellationCount(), 0);
    EXPECT_EQ(gc_makeFacetSets(-1, nullptr, nullptr, nullptr), nullptr);
}

TEST(FacetSetsTest, ContainerCopies) {
    gcFacetContainer_c a, b;
    a.IncreaseNumFacetsBy(2);
    a.points.Add(mgTessPoint2D_c(1.0f, 2.0f, 3.0f));
    a.curvatureDisplay = 1;
    b = a;
    // Added after the assignment, so a container that shared its point array with the copy would
    // show two points in b.
    a.points.Add(mgTessPoint2D_c(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(b.numFacets, 2);
    EXPECT_EQ(b.points.getSize(), 1);
    EXPECT_EQ(b.curvatureDisplay, 1);
}

TEST(FacetSetsTest, TessellationTolerancesFromTheBox) {
    double surface = 0, curve = 0, angle = 0;
    ASSERT_EQ(gc_tessellationTolerances(mgBBox_c(mgPoint_c(0, 0, 0), mgPoint_c(100, 100, 5)), 25, 0.0, &surface,
                                        &curve, &angle), 1);
    // A sixth of a right angle is 15 degrees; the flat 10 by 10 box below gets a third, 30
    // degrees.
    EXPECT_DOUBLE_EQ(angle, 1.5707963267949 / 6);
    ASSERT_EQ(gc_tessellationTolerances(mgBBox_c(mgPoint_c(0, 0, 0), mgPoint_c(10, 10, 0)), 25, 0.0, &surface,
                                        &curve, &angle), 1);
    EXPECT_DOUBLE_EQ(angle, 1.5707963267949 / 3);
    const double d = 10.0;
    const mgBBox_c cube(mgPoint_c(0, 0, 0), mgPoint_c(d / std::sqrt(3.0), d / std::sqrt(3.0), d / std::sqrt(3.0)));
    ASSERT_EQ(gc_tessellationTolerances(cube, 2, 0.3, &surface, &curve, &angle), 1);
    // The cube has a diagonal of 10, so at quality 2 both chord tolerances are a fortieth of it.
    // The angle of 0.3 given by the caller is handed through unchanged.
    EXPECT_NEAR(surface, 0.25, 1e-12);
    EXPECT_NEAR(curve, 0.25, 1e-12);
    EXPECT_EQ(angle, 0.3);
    gcTolerances_c* user = gcEnvironment_c::get()->getUserTolerancesToUpdate();
    // A user value replaces the surface tolerance alone; the curve tolerance stays at 0.25. The
    // setting lives in the shared environment, so it is set to a negative value again below
    // instead of leaving 0.01 behind.
    user->setSurfChordTessellationTol(0.01);
    gc_tessellationTolerances(cube, 2, 0.3, &surface, &curve, &angle);
    EXPECT_EQ(surface, 0.01);
    EXPECT_NEAR(curve, 0.25, 1e-12);
    user->setSurfChordTessellationTol(-1.0);
    EXPECT_EQ(gc_tessellationTolerances(cube, 0, 0.0, &surface, &curve, &angle), 0);
    EXPECT_EQ(gc_tessellationTolerances(cube, -3, 0.0, &surface, &curve, &angle), 0);
    EXPECT_EQ(gc_tessellationTolerances(mgBBox_c(), 25, 0.0, &surface, &curve, &angle), 0);
}
