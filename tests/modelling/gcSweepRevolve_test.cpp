// Revolutions, open-wire sweeps into sheets and the multi-profile sweep of the extrusion: end
// faces by turn, identities on lateral faces, the flip mark, temporary cap identities and the
// nesting matrix, and the failure status.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcRevolve.h"
#include "zepmfcu/suContainers.h"
#include <cmath>

using namespace zep::fixtures;

namespace {
class RevolveTest : public KernelSessionTest {};

// The rectangle x in [2, 4], z in [0, 2] in the plane y = 0.
int ringProfile() {
    // The block is centred at (3, 1, 1) and spans x from 2 to 4 and y and z from 0 to 2, which
    // puts its face y = 0 exactly on the wanted rectangle. The sheet stays usable once the solid
    // is deleted.
    int solid = block(2.0, 2.0, 2.0, 3.0, 1.0, 1.0);
    int sheet = sheetOfFaceAt(solid, 1, 0.0);
    deleteEntity(solid);
    return sheet;
}

// A disc of the radius about the z axis in the plane z = 0.
int discProfile(double radius, double cx = 0.0) {
    // The cylinder stands on z = -1 with height 1, so its top cap lies in z = 0 and is the disc
    // that is taken.
    int solid = cylinder(radius, 1.0, cx, 0.0, -1.0);
    int sheet = sheetOfFaceAt(solid, 2, 0.0);
    deleteEntity(solid);
    return sheet;
}

}  // namespace

TEST_F(RevolveTest, QuarterAndFullTurnsWithTheirEndFaces) {
    mgPoint_c origin;
    mgUnitVector_c z(0, 0, 1);
    // 6.28 falls about 0.003 short of a full turn and must still give two end faces. An angle 5e-9
    // beyond a full turn must be taken as a closed ring without ends, which leaves the 4 swept
    // faces alone.
    struct Case {
        double angle;
        int endFaces;
        int faces;
    } cases[] = {{M_PI / 2.0, 2, 6}, {6.28, 2, 6}, {6.2831853071796 + 5e-9, 0, 4}};
    for (const Case& c : cases) {
        int profile = ringProfile();
        std::vector<int> edges = edgesOf(profile);
        for (size_t k = 0; k < edges.size(); ++k) as<gcEdge_w>(edges[k])->assignId(7 + k);
        gcEntityList_c lateral, ends;
        gcBody_w* r = gcBody_w::makeRevolution(body(profile), c.angle, &origin, &z, &lateral, &ends);
        ASSERT_NE(r, nullptr) << c.angle;
        EXPECT_TRUE(r->isSolid());
        EXPECT_EQ(r->getNumberFaces(), c.faces) << c.angle;
        double turn = std::min(c.angle, 2.0 * M_PI);
        // The volume is turn / 2 x (outer radius squared - inner radius squared) x height. A
        // quarter turn gives 6 pi, about 18.85, and the full ring 24 pi, about 75.40. The turn is
        // capped at 2 pi because the angle of the last case lies slightly above it.
        EXPECT_NEAR(amountOf(r), turn / 2.0 * (16.0 - 4.0) * 2.0, 1e-5) << c.angle;
        EXPECT_EQ(ends.count(), c.endFaces) << c.angle;
        EXPECT_EQ(lateral.count(), 4) << "one entry per loop edge";
        if (c.endFaces == 2) {
            EXPECT_EQ(ends.getAt(0), r->getFirstFace()) << "the profile face ends the turn";
            EXPECT_NE(ends.getAt(1), nullptr);
        }
        // Every turn, the full one too (its profile edges become hidden seams), passes each
        // edge's identity to the face it swept.
        for (int k = 0; k < 4; ++k) {
            gcTopEnt_w* f = lateral.getAt(k);
            ASSERT_NE(f, nullptr) << c.angle << " entry " << k;
            EXPECT_NE(gcAttrib_w::getFromEntity(f, gcFaceIdAttrib_w::fromEdgeId_ad), nullptr) << c.angle << " " << k;
        }
    }
}

TEST_F(RevolveTest, PlacementMovesTheAxisNotTheProfileAndFailuresLeaveNothing) {
    mgPoint_c origin;
    mgUnitVector_c z(0, 0, 1);
    int profile = ringProfile();
    mgXform_c out = mg_TranslateXform(mgVector_c(6.0, 0.0, 0.0));  // axis at x = 6
    // The placement carries the axis to x = 6, at distances 2 to 4 from the profile. Half a turn
    // takes the profile from [2, 4] to [8, 10], so the box runs from 2 to 10. With the axis left
    // at x = 0 it would run from -4 to 4.
    gcBody_w* r = gc_revolveProfileSheet(body(profile), M_PI, &origin, &z, &out, nullptr, nullptr);
    ASSERT_NE(r, nullptr);
    Box b = boxOf(r->tag());
    EXPECT_NEAR(b.lo[0], 2.0, 1e-7);
    EXPECT_NEAR(b.hi[0], 10.0, 1e-7);
    EXPECT_NEAR(amountOf(r), M_PI / 2.0 * (16.0 - 4.0) * 2.0, 1e-5);

    // Counted after the good revolution, so its body is included. The failing call may create
    // entities on the way but must have removed them all by the time it returns null.
    int live = edsps_live_entity_count();
    edsps_seam_arm_state("SWIENT", 13403);
    gcEntityList_c ends;
    EXPECT_EQ(gcBody_w::makeRevolution(body(profile), 1.0, &origin, &z, nullptr, &ends), nullptr);
    EXPECT_EQ(ends.count(), 0);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_EQ(gcBody_w::makeRevolution(body(profile), 1.0, nullptr, &z, nullptr, nullptr), nullptr);
}

TEST_F(RevolveTest, RevolutionSheetOfAWire) {
    int wire = lineWire(10.0);
    mgPoint_c p(0, 0, -3);
    mgUnitVector_c x(1, 0, 0);
    gcBody_w* s = gcBody_w::makeRevolutionSheet(body(wire), 2.0 * M_PI, &p, &x);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->tag(), wire);
    EXPECT_EQ(bodyType(s->tag()), 5602);
    // The wire lies 3 away from the axis through z = -3, so the sheet is a cylinder of radius 3
    // and length 10 with an area of 60 pi, about 188.5.
    EXPECT_NEAR(amountOf(s), 2.0 * M_PI * 3.0 * 10.0, 1e-5);
    EXPECT_EQ(bodyType(wire), 5604) << "the wire is copied";
}

TEST_F(RevolveTest, OpenWireSweepsIntoSheetWithIdentitiesOrParentsAndFlip) {
    mgVector_c up(0, 0, 5);
    int wire = lineWire(10.0);
    int edge = edgesOf(wire)[0];
    as<gcEdge_w>(edge)->assignId(55);
    int sketchEntity = 0;
    // The edge now carries both an identity and a parent pointer. The last argument of the sweep
    // picks which of them the face receives: 0 passes on the identity, 1 the parent pointer and no
    // identity. Of the parent, only the address matters.
    gcPointerAttrib_w::makeAttribute(as<gcEdge_w>(edge), gcPointerAttrib_w::parentSketEnt_ad, &sketchEntity);

    gcEntityList_c ids, parents;
    gcBody_w* a = gc_SweepOpenWire(body(wire), &up, &ids, 0);
    gcBody_w* b = gc_SweepOpenWire(body(wire), &up, &parents, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(bodyType(a->tag()), 5602);
    EXPECT_NEAR(amountOf(a), 50.0, 1e-9);
    ASSERT_EQ(ids.count(), 1);
    ASSERT_EQ(parents.count(), 1);
    EXPECT_NE(gcAttrib_w::getFromEntity(ids.getAt(0), gcFaceIdAttrib_w::fromEdgeId_ad), nullptr);
    EXPECT_EQ(gcAttrib_w::getFromEntity(parents.getAt(0), gcFaceIdAttrib_w::fromEdgeId_ad), nullptr);
    auto* parent = static_cast<gcPointerAttrib_w*>(
        gcAttrib_w::getFromEntity(parents.getAt(0), gcFaceIdAttrib_w::fromSketchEntPtr_ad));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->getPointer(), &sketchEntity);

    // Taken before the wire is marked, as the reference direction for the two sweeps that follow.
    // The % operator is the dot product, so a result near -1 means reversed and near 1 means the
    // same way.
    mgVector_c plain = a->getFirstFace()->normal();
    body(wire)->setFlipAttribute();
    EXPECT_EQ(body(wire)->hasFlipAttribute(), 1);
    gcBody_w* flipped = gc_SweepOpenWire(body(wire), &up, nullptr, 0);
    ASSERT_NE(flipped, nullptr);
    EXPECT_LT(flipped->getFirstFace()->normal() % plain, -0.99);
    EXPECT_EQ(body(wire)->hasFlipAttribute(), 0) << "the mark is used once";
    // The marked sweep has cleared the mark on the wire, so the same call now gives the unflipped
    // normal again. A caller that wants several flipped sheets has to set the mark before each
    // sweep.
    gcBody_w* again = gc_SweepOpenWire(body(wire), &up, nullptr, 0);
    EXPECT_GT(again->getFirstFace()->normal() % plain, 0.99);

    mgVector_c along(3, 0, 0);
    EXPECT_EQ(gc_SweepOpenWire(body(wire), &along, nullptr, 0), nullptr) << "a sweep along the line";
    EXPECT_EQ(gc_SweepOpenWire(nullptr, &up, nullptr, 0), nullptr);
}

TEST_F(RevolveTest, MultiSweepNestsConcentricProfilesEitherOrder) {
    for (bool innerFirst : {false, true}) {
        gcEntityList_c profiles, results;
        std::vector<double> radii = innerFirst ? std::vector<double>{3, 6, 9} : std::vector<double>{9, 6, 3};
        for (double r : radii) profiles.add(body(discProfile(r)));
        FakeSurfaceId reps[6];
        gcSurfaceId_c ids[6];
        suObArray pairs;
        for (int i = 0; i < 6; ++i) ids[i] = gcSurfaceId_c(&reps[i]);
        // Each entry is the address of the first of two neighbouring identities, one pair per
        // profile, cast to the pointer type the array holds. The array stores addresses only, so
        // the identities must stay in place and outlive the sweep.
        for (int i = 0; i < 3; ++i) pairs.Add(reinterpret_cast<CObject*>(&ids[2 * i]));
        int nesting[9];
        // 99 is not a valid relation, so an entry the sweep leaves out is noticed. That includes
        // the diagonal, which must be written as 0.
        for (int& e : nesting) e = 99;
        mgUnitVector_c z(0, 0, 1);
        utStatus_c st = body(minimumBody())->makeMultiSweep(&profiles, &z, 4.0, nesting, &results, pairs, 0, nullptr, gcSolidBody);
        ASSERT_TRUE(st.isOk());
        ASSERT_EQ(results.count(), 3);
        int in = innerFirst ? 1 : -1;  // entry [later][earlier]
        // The matrix is stored row by row. With radii 3, 6, 9 entry [1][0] is 1, because the later
        // disc encloses the earlier one, and [0][1] is -1. With 9, 6, 3 all the signs turn round.
        int expected[9] = {0, -in, -in, in, 0, -in, in, in, 0};
        for (int k = 0; k < 9; ++k) EXPECT_EQ(nesting[k], expected[k]) << innerFirst << " entry " << k;
        for (int i = 0; i < 3; ++i) {
            auto* swept = static_cast<gcBody_w*>(results.getAt(i));
            double v = 0;
            swept->getVolume(&v, -1.0);
            // Each result is the full cylinder of its own radius, about 113.1 for radius 3 and
            // 1017.9 for radius 9. The sweep reports the nesting but does not cut the inner bodies
            // out of the outer ones.
            EXPECT_NEAR(v, M_PI * radii[i] * radii[i] * 4.0, 1e-4);
            // Flag 0: the start cap (z = 0) takes the first identity, the far cap the second.
            for (gcFace_w* f = swept->getFirstFace(); f; f = f->getNextInBody()) {
                Box b = boxOf(f->tag());
                if (!f->isPlanar()) EXPECT_EQ(tempIdOf(f), nullptr);
                else EXPECT_EQ(tempIdOf(f), &reps[2 * i + (b.lo[2] < 1.0 ? 0 : 1)]);
            }
            EXPECT_EQ(reps[2 * i].refCount, 0) << "references are not raised";
        }
    }
}

TEST_F(RevolveTest, MultiSweepIdentityOrderDisjointProfilesSheetsAndFailures) {
    mgUnitVector_c z(0, 0, 1);
    FakeSurfaceId reps[4];
    gcSurfaceId_c ids[4] = {gcSurfaceId_c(&reps[0]), gcSurfaceId_c(&reps[1]), gcSurfaceId_c(&reps[2]),
                            gcSurfaceId_c(&reps[3])};
    suObArray pairs;
    pairs.Add(reinterpret_cast<CObject*>(&ids[0]));
    pairs.Add(reinterpret_cast<CObject*>(&ids[2]));

    gcEntityList_c disjoint, results;
    disjoint.add(body(discProfile(2.0, 0.0)));
    // The second disc covers x from 8 to 12 and the first from -2 to 2. Neither encloses the
    // other, so the fives put into the matrix must all become 0.
    disjoint.add(body(discProfile(2.0, 10.0)));
    int nesting[4] = {5, 5, 5, 5};
    ASSERT_TRUE(body(minimumBody())->makeMultiSweep(&disjoint, &z, 3.0, nesting, &results, pairs, 0, nullptr, gcSolidBody).isOk());
    for (int e : nesting) EXPECT_EQ(e, 0);

    gcEntityList_c again, ordered;
    again.add(body(discProfile(2.0)));
    int untouched[4] = {5, 5, 5, 5};
    // Two pairs are given for a single profile and this is accepted. With the flag at 1 the matrix
    // is not filled in and the two caps swap identities compared with flag 0.
    ASSERT_TRUE(body(minimumBody())->makeMultiSweep(&again, &z, 3.0, untouched, &ordered, pairs, 1, nullptr, gcSolidBody).isOk());
    EXPECT_EQ(untouched[0], 5) << "flag set: the matrix is left alone";
    auto* swept = static_cast<gcBody_w*>(ordered.getAt(0));
    EXPECT_EQ(tempIdOf(swept->getFirstFace()), &reps[0]) << "flag set: the far cap takes the first identity";

    gcEntityList_c wires, sheets;
    wires.add(body(lineWire(4.0)));
    suObArray none;
    // A sheet sweep has no caps to name, so an empty pair array is accepted here, and so is a null
    // matrix. The same empty array with a solid profile is one of the failures below.
    ASSERT_TRUE(body(minimumBody())->makeMultiSweep(&wires, &z, 2.0, nullptr, &sheets, none, 0, nullptr, gcSheetBody).isOk());
    ASSERT_EQ(sheets.count(), 1);
    EXPECT_EQ(bodyType(sheets.getAt(0)->tag()), 5602);
    EXPECT_EQ(gcFaceIdAttrib_w::getTempFromEntity(static_cast<gcBody_w*>(sheets.getAt(0))->getFirstFace()), nullptr);

    gcEntityList_c empty, out, one;
    one.add(body(discProfile(1.0)));
    struct Case {
        const char* what;
        gcEntityList_c* profiles;
        suObArray* ids;
        gcBodyType kind;
    } cases[] = {{"no profiles", &empty, &pairs, gcSolidBody},
                 {"unknown body kind", &one, &pairs, static_cast<gcBodyType>(2)},
                 {"missing identity pairs", &one, &none, gcSolidBody},
                 {"wire as a solid profile", &wires, &pairs, gcSolidBody}};
    for (Case& c : cases) {
        // One output list is passed to all the cases, so the single count check after the loop
        // shows that none of them left a result in it.
        utStatus_c st = body(minimumBody())->makeMultiSweep(c.profiles, &z, 1.0, nullptr, &out, *c.ids, 0, nullptr, c.kind);
        EXPECT_EQ(st.getMessageId(), 10052) << c.what;
        EXPECT_EQ(st.getSeverity(), utSeverityWarning) << c.what;
    }
    EXPECT_EQ(out.count(), 0);
}
