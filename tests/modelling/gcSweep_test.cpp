// Linear sweeps of planar profiles on real bodies: face counts and volume, lateral faces in
// the profile's edge order with the edges' identities, the caps (profile face at the far end
// first), edge-source attributes, and the null results on bad input with nothing left behind.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcFaceId.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcSweep.h"
#include <cmath>

using namespace zep::fixtures;

namespace {
class SweepTest : public KernelSessionTest {};

// Compares bounding boxes with a margin of 1e-7 on each side, so that a flat box lying on the
// boundary of the other still counts as inside despite rounding.
bool boxInside(const Box& inner, const Box& outer) {
    for (int k = 0; k < 3; ++k)
        if (inner.lo[k] < outer.lo[k] - 1e-7 || inner.hi[k] > outer.hi[k] + 1e-7) return false;
    return true;
}
}  // namespace

TEST_F(SweepTest, SquareSweepsIntoBlockWithOrderedLateralFacesAndCaps) {
    int profile = planarSheet(10.0);
    std::vector<int> profileEdges = edgesOf(profile);
    ASSERT_EQ(profileEdges.size(), 4u);
    // The identities are 100 to 103 in the order of the profile's edges. Each lateral face can
    // then be traced back to its edge by number, apart from the geometric check.
    for (size_t k = 0; k < profileEdges.size(); ++k) as<gcEdge_w>(profileEdges[k])->assignId(100 + k);

    mgVector_c v(0, 0, 5);
    gcEntityList_c lateral, ends;
    gcBody_w* swept = gc_GenericSweep(body(profile), &v, &lateral, &ends, nullptr);
    ASSERT_NE(swept, nullptr);
    EXPECT_NE(swept->tag(), profile);
    EXPECT_TRUE(swept->isSolid());
    EXPECT_EQ(swept->getNumberFaces(), 6);
    EXPECT_NEAR(volumeOf(swept), 500.0, 1e-6);
    EXPECT_EQ(edgesOf(profile).size(), 4u) << "the profile is not changed";

    ASSERT_EQ(lateral.count(), 4);
    for (int k = 0; k < 4; ++k) {
        gcTopEnt_w* face = lateral.getAt(k);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(pointerAttribInts(face, gcFaceIdAttrib_w::fromEdgeId_ad), std::vector<int>{100 + k}) << k;
        // Entry k is the face swept from profile edge k.
        EXPECT_TRUE(boxInside(boxOf(profileEdges[k]), boxOf(face->tag()))) << k;
    }
    ASSERT_EQ(ends.count(), 2);
    // A cap's box has no height, so its low and high z agree: 5 for the far cap, which comes
    // first, and 0 for the start cap. Callers pick the caps by this position in the list.
    Box far = boxOf(ends.getAt(0)->tag()), start = boxOf(ends.getAt(1)->tag());
    EXPECT_NEAR(far.lo[2], 5.0, 1e-9);
    EXPECT_NEAR(far.hi[2], 5.0, 1e-9);
    EXPECT_NEAR(start.lo[2], 0.0, 1e-9);
    EXPECT_NEAR(start.hi[2], 0.0, 1e-9);
    EXPECT_EQ(ends.getAt(0), swept->getFirstFace()) << "the profile face's tag is the far cap";
}

TEST_F(SweepTest, ProfileFacingAgainstTheVectorIsTurnedAndHoleGivesInnerLateralFace) {
    int solid = blockWithHole(40.0, 30.0, 10.0, 5.0);
    int bottom = flatFaceAt(solid, 2, -5.0);  // normal -z, swept along +z
    int profile = sheetOfFaces({bottom});
    deleteEntity(solid);
    mgVector_c v(0, 0, 8);
    gcEntityList_c lateral, ends;
    gcBody_w* swept = gc_GenericSweep(body(profile), &v, &lateral, &ends, nullptr);
    ASSERT_NE(swept, nullptr);
    // The 7 faces are four outer sides, the wall of the hole and two caps. The caps are not in the
    // lateral list, which leaves 5 there, one for each edge of the outer and inner loops.
    EXPECT_EQ(swept->getNumberFaces(), 7);
    EXPECT_EQ(lateral.count(), 5);
    for (int k = 0; k < lateral.count(); ++k) EXPECT_NE(lateral.getAt(k), nullptr) << k;
    // The swept area is 1200 - 25 pi and the length 8, which gives about 8971.7. The bottom face
    // lies at z = -5, so the body must reach z = 3. A sweep along the face's own normal would go
    // down to -13 instead.
    EXPECT_NEAR(volumeOf(swept), 8.0 * (40.0 * 30.0 - M_PI * 25.0), 1e-4);
    Box b = boxOf(swept->tag());
    EXPECT_NEAR(b.lo[2], -5.0, 1e-9);
    EXPECT_NEAR(b.hi[2], 3.0, 1e-9);
    EXPECT_NEAR(boxOf(ends.getAt(0)->tag()).lo[2], 3.0, 1e-9);
}

TEST_F(SweepTest, EdgeSourceAttributesGoToLateralFacesOnlyWhenMatching) {
    for (int match : {1, 0}) {
        // The matching switch belongs to the shared environment and not to the sweep call. It is
        // set at the start of each round and put back to 0 after the loop, so that later tests do
        // not inherit it.
        gcEnvironment_c::get()->setMatchBodies(match);
        int profile = planarSheet(4.0);
        std::vector<int> edges = edgesOf(profile);
        int values[3] = {42, 2, 9};
        gcPointerAttrib_w::makeAttribute(as<gcEdge_w>(edges[1]), gcFaceIdAttrib_w::edgeSource_ad, 3, values);
        int zero[3] = {0, 1, 5};
        gcPointerAttrib_w::makeAttribute(as<gcEdge_w>(edges[2]), gcFaceIdAttrib_w::edgeSource_ad, 3, zero);
        mgVector_c v(0, 0, 1);
        gcEntityList_c lateral, ends;
        gcBody_w* swept = gc_GenericSweep(body(profile), &v, &lateral, &ends, nullptr);
        ASSERT_NE(swept, nullptr);
        // When the mark is passed on, the first value stays, the kind goes from 2 to 3 and the
        // third value is cleared: {42, 2, 9} becomes {42, 3, 0}. With matching off the face gets
        // no mark at all.
        EXPECT_EQ(pointerAttribInts(lateral.getAt(1), gcFaceIdAttrib_w::edgeSource_ad),
                  match ? std::vector<int>({42, 3, 0}) : std::vector<int>()) << match;
        EXPECT_TRUE(pointerAttribInts(lateral.getAt(2), gcFaceIdAttrib_w::edgeSource_ad).empty()) << "value 0 is not passed on";
        int n = 0;
        gcEdge_w** capEdges = nullptr;
        // The edges come back in an array that the caller has to release with gc_MemoryFree. None
        // of them may carry the mark: the far cap descends from the profile face, so marks left on
        // its edges would be taken for sources again.
        static_cast<gcFace_w*>(ends.getAt(0))->getEdges(&n, &capEdges);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(gcAttrib_w::getFromEntity(capEdges[i], gcFaceIdAttrib_w::edgeSource_ad), nullptr);
        gc_MemoryFree(capEdges);
    }
    gcEnvironment_c::get()->setMatchBodies(0);
}

// A profile edge marked with a reference face (kind 7) gives its lateral face a copy of that
// face's surface: the face really moves to a new surface, the marks read kind 8, the body
// stays valid.
TEST_F(SweepTest, LateralFaceTakesTheReferenceFacesSurface) {
    gcEnvironment_c::get()->setMatchBodies(1);
    // The block is centred at z = -2 and spans x from -2 to 2 and z from -4 to 0. Its face x = 2
    // lies in the same plane as the side that will be swept up from the profile's edge at x = 2.
    int reference = block(4.0, 4.0, 4.0, 0.0, 0.0, -2.0);
    auto* refFace = as<gcFace_w>(flatFaceAt(reference, 0, 2.0));
    ASSERT_NE(refFace, nullptr);
    int refId = 0, refFaceTag = refFace->tag();
    gc_kernelCall([&] { return PK_ENTITY_ask_identifier(refFaceTag, &refId); });
    ASSERT_NE(refId, 0);
    int profile = planarSheet(4.0);
    int k = -1;
    std::vector<int> edges = edgesOf(profile);
    // Finds the profile edge that lies wholly in x = 2: both ends of its box must be there. The
    // two edges running along x also reach 2, but their low end is at -2. The index serves for the
    // lateral list too, which follows the edge order.
    for (size_t i = 0; i < edges.size(); ++i)
        if (std::fabs(boxOf(edges[i]).lo[0] - 2.0) < 1e-9 && std::fabs(boxOf(edges[i]).hi[0] - 2.0) < 1e-9)
            k = static_cast<int>(i);
    ASSERT_GE(k, 0);
    // The mark names the reference face by its kernel identifier and not by its tag. The body that
    // holds the face is handed to the sweep as the last argument.
    int values[3] = {refId, 7, 0};
    gcPointerAttrib_w::makeAttribute(as<gcEdge_w>(edges[size_t(k)]), gcFaceIdAttrib_w::edgeSource_ad, 3, values);
    mgVector_c v(0, 0, 3);
    gcEntityList_c lateral, ends;
    gcBody_w* swept = gc_GenericSweep(body(profile), &v, &lateral, &ends, body(reference));
    ASSERT_NE(swept, nullptr);
    EXPECT_NEAR(volumeOf(swept), 48.0, 1e-6);
    auto* face = static_cast<gcFace_w*>(lateral.getAt(k));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(pointerAttribInts(face, gcFaceIdAttrib_w::edgeSource_ad), std::vector<int>({refId, 8, 0}));

    int ft = face->tag(), surface = 0, sense = 0, ifail = 0;
    gc_kernelCall([&] { IDSOFF(&ft, &surface, &sense, &ifail); });
    ASSERT_EQ(ifail, 0);
    int refTag = refFace->tag(), refSurface = 0;
    gc_kernelCall([&] { IDSOFF(&refTag, &refSurface, &sense, &ifail); });
    EXPECT_NE(surface, refSurface) << "a copy, not the reference's own";
    // The copy keeps the reference plane's root point (the swept plane has its own).
    auto rootOf = [&](int s) {
        int type = 0, ss = 0, f = 0;
        double p[3] = {}, d[3] = {}, r1 = 0, r2 = 0;
        gc_kernelCall([&] { OUTSUR(&s, &type, p, d, &r1, &r2, &ss, &f); });
        EXPECT_EQ(f, 0);
        EXPECT_EQ(type, 4001);
        return std::vector<double>(p, p + 3);
    };
    std::vector<double> root = rootOf(surface), refRoot = rootOf(refSurface);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(root[size_t(i)], refRoot[size_t(i)], 1e-12) << i;
    int max = 10, none = 0, tokens = 0, ents = 0, extra = 0, n = -1, st = swept->tag();
    // Replacing the surface under a face can leave its edges off the new surface. The body check
    // must therefore run without failure and report 0 faults.
    gc_kernelCall([&] { CHCKEN(&st, &max, &none, nullptr, &tokens, &ents, &extra, &n, &ifail); });
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(n, 0);
    gcEnvironment_c::get()->setMatchBodies(0);
}

TEST_F(SweepTest, StartCapIsFoundFromTheLastFaceAndSameEdgesComparesEnds) {
    int profile = planarSheet(6.0);
    mgVector_c v(0, 0, 2);
    gcEntityList_c lateral, ends;
    gcBody_w* swept = gc_GenericSweep(body(profile), &v, &lateral, &ends, nullptr);
    ASSERT_NE(swept, nullptr);
    // The start cap is looked up from the body, the lateral faces and the far cap. It must be the
    // same face object that the sweep itself put second in the list of ends.
    gcFace_w* cap = gc_findSweepStartCap(swept, &lateral, static_cast<gcFace_w*>(ends.getAt(0)));
    EXPECT_EQ(cap, ends.getAt(1));
    EXPECT_EQ(gc_findSweepStartCap(nullptr, &lateral, nullptr), nullptr);

    std::vector<int> e = edgesOf(profile);
    // An edge matches itself and gives 1. Two neighbouring edges of the square share one corner,
    // and that is not enough. A null edge is accepted as an argument and gives 0.
    EXPECT_EQ(gc_sameEdges(as<gcEdge_w>(e[0]), as<gcEdge_w>(e[0]), 1), 1);
    EXPECT_EQ(gc_sameEdges(as<gcEdge_w>(e[0]), as<gcEdge_w>(e[1]), 0), 0);
    EXPECT_EQ(gc_sameEdges(as<gcEdge_w>(e[0]), nullptr, 0), 0);
}

TEST_F(SweepTest, BadProfilesAndVectorsGiveNullAndLeaveNothing) {
    int cyl = cylinder(3.0, 5.0);
    int curvedFace = 0;
    for (int f : facesOf(cyl))
        if (!as<gcFace_w>(f)->isPlanar()) curvedFace = f;
    int curvedSheet = sheetOfFaces({curvedFace});
    deleteEntity(cyl);
    int wire = lineWire(5.0);
    int square = planarSheet(5.0);

    // The seam column names the kernel routine to fail, or is null where the input alone must be
    // refused. This lets the one kernel failure run through the same checks as the bad arguments.
    struct Case {
        const char* what;
        int profile;
        mgVector_c vector;
        const char* seam;
    } cases[] = {
        {"open profile (wire)", wire, mgVector_c(0, 0, 1), nullptr},
        {"non-planar profile", curvedSheet, mgVector_c(0, 0, 1), nullptr},
        {"zero-length vector", square, mgVector_c(0, 0, 0), nullptr},
        {"vector in the profile's plane", square, mgVector_c(1, 0, 0), nullptr},
        {"kernel made nothing", square, mgVector_c(0, 0, 1), "SWEENT"},
        {"null profile", 0, mgVector_c(0, 0, 1), nullptr},
    };
    for (Case& c : cases) {
        // The first run lets the kernel tag the profile's own curves and surface on enquiry;
        // the second must leave the session exactly as it found it.
        for (int run = 0; run < 2; ++run) {
            int live = edsps_live_entity_count();
            // Armed inside the run loop, because the seam is cleared at the end of each run and
            // the second run would otherwise sweep without a fault.
            if (c.seam) edsps_seam_arm_state(c.seam, 13403);
            gcEntityList_c lateral, ends;
            EXPECT_EQ(gc_GenericSweep(body(c.profile), &c.vector, &lateral, &ends, nullptr), nullptr) << c.what;
            EXPECT_EQ(lateral.count(), 0) << c.what;
            EXPECT_EQ(ends.count(), 0) << c.what;
            if (run == 1) {
                EXPECT_EQ(edsps_live_entity_count(), live) << c.what;
            }
            // Clears a fault that was not used up, so that it cannot strike a later case or test.
            edsps_seam_clear();
        }
    }
    mgVector_c v(0, 0, 1);
    EXPECT_EQ(gc_GenericSweep(body(square), nullptr, nullptr, nullptr, nullptr), nullptr);
    // A wire has no face to take a profile from, so the profile step itself returns null. The
    // output normal may be null as well.
    EXPECT_EQ(gc_makeSweepProfileSheet(body(wire), &v, nullptr), nullptr);
}

TEST_F(SweepTest, ProfileSheetNormalFollowsTheVector) {
    int square = planarSheet(5.0);  // its face normal is +z
    mgVector_c up(0, 0, 1), down(0, 0, -1), normal;
    gcBody_w* a = gc_makeSweepProfileSheet(body(square), &up, &normal);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(normal % up, 0.0);
    EXPECT_GT(a->getFirstFace()->normal() % up, 0.99);
    // The same square is used with the opposite vector. Both the reported normal and the normal of
    // the sheet's face have to turn with it, since the sweep relies on a profile that faces along
    // its vector.
    gcBody_w* b = gc_makeSweepProfileSheet(body(square), &down, &normal);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(normal % down, 0.0);
    EXPECT_GT(b->getFirstFace()->normal() % down, 0.99);
}

TEST_F(SweepTest, MinimumBodyAndRigidTransform) {
    gcBody_w* minimum = gcBody_w::createMinBody();
    ASSERT_NE(minimum, nullptr);
    // The minimum body is a body of type 5603 made of a single vertex.
    EXPECT_EQ(bodyType(minimum->tag()), 5603);
    EXPECT_EQ(verticesOf(minimum->tag()).size(), 1u);

    gcBody_w* b = body(block(2.0, 2.0, 2.0));
    std::vector<int> vertices = verticesOf(b->tag());
    Box before = boxOf(b->tag());
    mgXform_c move = mg_TranslateXform(mgVector_c(1.0, -2.0, 3.0));
    EXPECT_EQ(b->applyXform(move), 1);
    // The move changes the body in place, so vertex tags taken before it stay valid. A transform
    // that worked through a copy would give new tags here, even with the box in the right place.
    EXPECT_EQ(verticesOf(b->tag()), vertices) << "tags survive the move";
    Box after = boxOf(b->tag());
    EXPECT_NEAR(after.lo[0] - before.lo[0], 1.0, 1e-12);
    EXPECT_NEAR(after.lo[1] - before.lo[1], -2.0, 1e-12);
    EXPECT_NEAR(after.hi[2] - before.hi[2], 3.0, 1e-12);

    // This scale would shrink the block from a side of 2 to 2e-9. The transform is refused with 0,
    // and the box must still be where the move before it left it.
    mgXform_c tiny = mg_ScaleXform(1e-9);
    EXPECT_EQ(b->applyXform(tiny), 0);
    Box same = boxOf(b->tag());
    EXPECT_NEAR(same.lo[0], after.lo[0], 1e-12);
    EXPECT_NEAR(same.hi[2], after.hi[2], 1e-12);
}
