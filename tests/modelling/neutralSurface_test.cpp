// Neutral sheets of thin walls: the mid sheet of a plate lies halfway between its faces and is
// trimmed to the plate, its face listed against the faces of both sets; pairs with nothing
// between their sets add nothing; faces that do not face each other, and too many pairs, fail
// with nothing appended and nothing left behind.
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "tests/support/bodyFixtures.h"
#include "edsps/handleRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zep::fixtures;

namespace {

class NeutralSurfaceTest : public KernelSessionTest {
protected:
    // Face sets held as the member takes them: each set a gcEntityList_c, by handle.
    void addPair(std::vector<int> a, std::vector<int> b) {
        for (auto [faces, sets] : {std::pair{a, &setsA}, std::pair{b, &setsB}}) {
            held.push_back(std::make_unique<gcEntityList_c>());
            for (int f : faces) held.back()->add(as<gcTopEnt_w>(f));
            sets->add(as<gcTopEnt_w>(edsps_handle_of(held.back().get())));
        }
    }
    static gcEntityList_c* listAt(gcEntityList_c& lists, int i) {
        return static_cast<gcEntityList_c*>(edsps_pointer_of(gc_tagOf(lists.getAt(i))));
    }
    utStatus_c generate(int body, double distance) {
        return as<gcBody_w>(body)->generateNeutralSurface(&setsA, &setsB, distance, &sheets, &faceLists, &side1, &side2);
    }
    void TearDown() override {
        for (gcEntityList_c* lists : {&faceLists, &side1, &side2})
            for (int i = 0; i < lists->count(); ++i) {
                gcEntityList_c* l = listAt(*lists, i);
                for (int j = 0; lists != &faceLists && j < l->count(); ++j) delete listAt(*l, j);
                delete l;
            }
        held.clear();
        for (gcEntityList_c* l : {&setsA, &setsB, &sheets, &faceLists, &side1, &side2}) l->destroy();
        KernelSessionTest::TearDown();
    }
    std::vector<std::unique_ptr<gcEntityList_c>> held;
    gcEntityList_c setsA, setsB, sheets, faceLists, side1, side2;
};

// A 40 x 30 plate 4 mm thick (z from -2 to 2): one sheet of one face in z = 0, 2 mm from both
// faces, trimmed to the plate's outline; its face lies against the bottom (set B) in the first
// side list and the top (set A) in the second.
TEST_F(NeutralSurfaceTest, PlateSheetLiesHalfwayAndIsTrimmedToThePlate) {
    int plate = block(40, 30, 4);
    const int top = flatFaceAt(plate, 2, 2.0), bottom = flatFaceAt(plate, 2, -2.0);
    addPair({top}, {bottom});
    utStatus_c status = generate(plate, 4.0);
    EXPECT_EQ(status.getMessageId(), 0);
    ASSERT_EQ(sheets.count(), 1);
    const int sheet = gc_tagOf(sheets.getAt(0));
    EXPECT_EQ(bodyType(sheet), gcBody_w::sheetBodyType());
    ASSERT_EQ(facesOf(sheet).size(), 1u);
    const int face = facesOf(sheet).at(0);
    Box b = boxOf(face);
    EXPECT_NEAR(b.lo[2], 0.0, 1e-9);
    EXPECT_NEAR(b.hi[2], 0.0, 1e-9);
    EXPECT_NEAR(boxOf(top).lo[2] - b.hi[2], 2.0, 1e-9);
    EXPECT_NEAR(b.lo[2] - boxOf(bottom).hi[2], 2.0, 1e-9);
    EXPECT_NEAR(b.lo[0], -20.0, 1e-6);
    EXPECT_NEAR(b.hi[1], 15.0, 1e-6);
    EXPECT_NEAR(amountOf(as<gcBody_w>(sheet)), 1200.0, 1e-6);

    ASSERT_EQ(faceLists.count(), 1);
    ASSERT_EQ(side1.count(), 1);
    ASSERT_EQ(side2.count(), 1);
    gcEntityList_c* faces = listAt(faceLists, 0);
    ASSERT_EQ(faces->count(), 1);
    EXPECT_EQ(gc_tagOf(faces->getAt(0)), face);
    gcEntityList_c* s1 = listAt(*listAt(side1, 0), 0);
    gcEntityList_c* s2 = listAt(*listAt(side2, 0), 0);
    ASSERT_EQ(s1->count(), 1);
    ASSERT_EQ(s2->count(), 1);
    EXPECT_EQ(gc_tagOf(s1->getAt(0)), bottom);
    EXPECT_EQ(gc_tagOf(s2->getAt(0)), top);
    EXPECT_NEAR(measuredVolume(plate), 40 * 30 * 4, 1e-6);
}

// A tube of radii 6 and 10, 20 long: the mid cylinder of radius 8 over the tube's length,
// listed against the inner wall (set B) and the outer wall (set A).
TEST_F(NeutralSurfaceTest, TubeSheetIsTheMidCylinder) {
    int tube = cylinder(10.0, 20.0);
    ASSERT_EQ(subtract(tube, cylinder(6.0, 30.0, 0, 0, -5)), 1);
    int outer = 0, inner = 0;
    for (int f : facesOf(tube)) {
        const Box b = boxOf(f);
        if (b.hi[2] - b.lo[2] < 1e-9) continue;
        (b.hi[0] > 9 ? outer : inner) = f;
    }
    ASSERT_NE(outer, 0);
    ASSERT_NE(inner, 0);
    addPair({outer}, {inner});
    EXPECT_EQ(generate(tube, 4.0).getMessageId(), 0);
    ASSERT_EQ(sheets.count(), 1);
    const Box b = boxOf(gc_tagOf(sheets.getAt(0)));
    EXPECT_NEAR(b.hi[0], 8.0, 1e-6);
    EXPECT_NEAR(b.lo[2], 0.0, 1e-6);
    EXPECT_NEAR(b.hi[2], 20.0, 1e-6);
    EXPECT_NEAR(amountOf(as<gcBody_w>(gc_tagOf(sheets.getAt(0)))), 2 * M_PI * 8 * 20, 1e-4);
    gcEntityList_c* faces = listAt(faceLists, 0);
    ASSERT_GE(faces->count(), 1);
    gcEntityList_c* s1 = listAt(*listAt(side1, 0), 0);
    gcEntityList_c* s2 = listAt(*listAt(side2, 0), 0);
    ASSERT_EQ(s1->count(), 1);
    ASSERT_EQ(s2->count(), 1);
    EXPECT_EQ(gc_tagOf(s1->getAt(0)), inner);
    EXPECT_EQ(gc_tagOf(s2->getAt(0)), outer);
}

// A plate with a block standing on its right half: the pair of the block's top and the plate's
// left top face (parallel, 4 apart, but facing the same way) has nothing between its sets and
// adds nothing; the plate's own pair gives the one sheet, listed in every output at index 0.
// Every face of that sheet is listed once, each with one entry in both side lists.
TEST_F(NeutralSurfaceTest, PairWithNothingBetweenItsSetsAddsNothing) {
    int plate = block(40, 30, 4);
    ASSERT_EQ(unite(plate, boxFromTo(0, -15, 2, 20, 15, 6)), 1);
    const int step = flatFaceAt(plate, 2, 6.0), plateTop = flatFaceAt(plate, 2, 2.0), bottom = flatFaceAt(plate, 2, -2.0);
    ASSERT_NE(step, 0);
    ASSERT_NE(plateTop, 0);
    addPair({step}, {plateTop});
    addPair({plateTop}, {bottom});
    const int before = int(liveBodiesSince(0).size());
    EXPECT_EQ(generate(plate, 4.0).getMessageId(), 0);
    ASSERT_EQ(sheets.count(), 1);
    EXPECT_EQ(int(liveBodiesSince(0).size()), before + 1);  // the first pair's sheet is gone
    ASSERT_EQ(faceLists.count(), 1);
    const int sheet = gc_tagOf(sheets.getAt(0));
    gcEntityList_c* faces = listAt(faceLists, 0);
    EXPECT_EQ(faces->count(), int(facesOf(sheet).size()));
    for (int f : facesOf(sheet)) EXPECT_EQ(faces->hasEntity(as<gcTopEnt_w>(f)), 1);
    EXPECT_EQ(listAt(side1, 0)->count(), faces->count());
    EXPECT_EQ(listAt(side2, 0)->count(), faces->count());
    EXPECT_NEAR(boxOf(sheet).hi[2], 0.0, 1e-9);
}

// Faces that do not face each other (the plate's top and a side), and 101 pairs: 11243 at
// severity 2, nothing appended, nothing left in the session, the plate as it was.
TEST_F(NeutralSurfaceTest, BadPairsFailWithNothingLeftBehind) {
    int plate = block(40, 30, 4);
    const int top = flatFaceAt(plate, 2, 2.0), bottom = flatFaceAt(plate, 2, -2.0), side = flatFaceAt(plate, 0, 20.0);
    addPair({top}, {bottom});  // a good first pair: its sheet must not stay behind either
    addPair({top}, {side});
    const int live = edsps_live_entity_count();
    utStatus_c status = generate(plate, 4.0);
    EXPECT_EQ(status.getMessageId(), gcMsgNeutralSheetFailed);
    EXPECT_EQ(status.getSeverity(), utSeverityWarning);
    EXPECT_EQ(edsps_live_entity_count(), live);
    for (gcEntityList_c* out : {&sheets, &faceLists, &side1, &side2}) EXPECT_EQ(out->count(), 0);
    EXPECT_EQ(facesOf(plate).size(), 6u);
    EXPECT_NEAR(measuredVolume(plate), 40 * 30 * 4, 1e-6);

    gcEntityList_c noPairs;
    EXPECT_EQ(as<gcBody_w>(plate)->generateNeutralSurface(&noPairs, &noPairs, 4.0, &sheets, &faceLists, &side1, &side2)
                  .getMessageId(),
              gcMsgNeutralSheetFailed);
    for (int i = 2; i < 101; ++i) addPair({top}, {bottom});
    const int mark = tagMark();
    EXPECT_EQ(generate(plate, 4.0).getMessageId(), gcMsgNeutralSheetFailed);
    EXPECT_EQ(tagMark(), mark + 2);  // nothing made: the next probe follows the last one
    EXPECT_EQ(gcBody_w::makeNeutralSurface(1.0, nullptr).getMessageId(), 0);
}

}  // namespace
