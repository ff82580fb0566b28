// The formed-bend search on exact parts: the formed L and a tray with one wall formed give
// one pre-made bend each with the sizes of their cylinders; known bend faces, the thickness
// filter and faces that do not fit the pattern; the part left as it was.
#include "tests/support/sheetMetalFixtures.h"
#include "sheetmetal/gcPreMadeBends.h"
#include "sheetmetal/gcBendData.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include <gtest/gtest.h>
#include <cmath>
#include <set>

namespace {

using namespace zep::fixtures;
using Access = gcBendRecordAccess;

constexpr double kHalfPi = 1.5707963267948966;

void deleteBends(const suPtrArray& bends) {
    for (INT_PTR i = 0; i < bends.GetSize(); ++i) delete static_cast<gcBendData_c*>(bends.GetAt(i));
}

gcBendData_c* bendAt(const suPtrArray& bends, INT_PTR i) { return static_cast<gcBendData_c*>(bends.GetAt(i)); }

// The search as a host runs it: nothing known yet.
struct Search {
    suPtrArray known, all, fresh;
    int count = 0;
    Search(int body, double thickness) {
        count = gc_findPreMadeBends(as<gcBody_w>(body), suPtrArray(), known, &all, &fresh, thickness);
    }
    ~Search() { deleteBends(all); }
};

// A formed right-angle bend of inner radius 1 and thickness 2, its sides the flanges along the
// inner cylinder and the faces across them.
void expectFormedRightBend(const gcBendData_c& bend, const FormedLBend& picks) {
    EXPECT_EQ(bend.getType(), gcBendData_c::preMadeBend);
    EXPECT_EQ(bend.getPreMadeBendFace(), face(picks.cylinder));
    EXPECT_NEAR(bend.getBendAngle(), kHalfPi, 1e-9);
    EXPECT_NEAR(bend.getBendRadius(), 1.0, 1e-9);
    EXPECT_NEAR(bend.getThickness(), 2.0, 1e-9);
    EXPECT_NEAR(bend.getSetback(), 1.0, 1e-9);
    EXPECT_NEAR(bend.getThicknessRun(), 2.0, 1e-9);
    EXPECT_EQ(bend.isValid(), 1);
    // Which flange moves follows the cylinder's order of its neighbours; each side's other
    // face is the one across its flange.
    const std::set<gcCoEdge_w*> coedges{bend.getMovingCoedge(), bend.getFixedCoedge()};
    EXPECT_EQ(coedges, (std::set<gcCoEdge_w*>{picks.movingCoedge, picks.fixedCoedge}));
    for (gcBendData_c::side_e side : {gcBendData_c::fixedSide, gcBendData_c::movingSide}) {
        const bool onFixedFlange = bend.getBendRegionFace(side) == face(picks.fixedFlange);
        EXPECT_EQ(bend.getBendRegionOtherFace(side), face(onFixedFlange ? picks.fixedOther : picks.movingOther));
    }
    // The ends of a formed bend are never classified for reliefs.
    auto& record = const_cast<gcBendData_c&>(bend);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Access::endKind(Access::end(record, i)), 0);
}

TEST_F(FormedLBendTest, TheFormedBendIsFoundFromItsCylinders) {
    Search search(body, 2.0);
    EXPECT_EQ(search.count, 1);
    ASSERT_EQ(search.all.GetSize(), 1);
    ASSERT_EQ(search.fresh.GetSize(), 1);
    EXPECT_EQ(search.fresh.GetAt(0), search.all.GetAt(0));
    expectFormedRightBend(*bendAt(search.all, 0), *this);
    EXPECT_EQ(bendAt(search.all, 0)->getAdjacentBends().GetSize(), 0);
}

TEST_F(KernelSessionTest, ATrayWithOneFormedWallGivesThatBendOnly) {
    // The inner cylinder also meets the other wall's face y = 2, square and not tangentially;
    // the other wall's sharp bend is no formed bend.
    FormedLBend picks;
    picks.body = trayWithFormedFlange();
    ASSERT_NE(picks.body, 0);
    picks.cylinder = cylinderFaceOfRadius(picks.body, 1.0);
    picks.fixedFlange = flatFaceAt(picks.body, 2, 2.0);
    picks.movingFlange = flatFaceAt(picks.body, 0, 2.0);
    picks.fixedOther = flatFaceAt(picks.body, 2, 0.0);
    picks.movingOther = flatFaceAt(picks.body, 0, 0.0);
    picks.fixedCoedge = coedgeBetween(picks.body, {3, 2, 2}, {3, 20, 2}, picks.fixedFlange);
    picks.movingCoedge = coedgeBetween(picks.body, {2, 2, 3}, {2, 20, 3}, picks.movingFlange);
    ASSERT_TRUE(picks.complete());
    Search search(picks.body, 2.0);
    EXPECT_EQ(search.count, 1);
    ASSERT_EQ(search.all.GetSize(), 1);
    expectFormedRightBend(*bendAt(search.all, 0), picks);
    mgPoint_c s, e;
    ASSERT_EQ(bendAt(search.all, 0)->getFixedCoedge()->getEndPts(&s, &e), 2);
    EXPECT_NEAR(std::fabs(e.y - s.y), 18.0, 1e-9);
}

TEST_F(FormedLBendTest, KnownFacesAndTheThicknessArgumentDecideWhatIsAppended) {
    const struct {
        const char* what;
        double thickness;
        bool known;
        int result, all, fresh;  // result and the arrays' counts, one entry held before
    } cases[] = {
        {"new bend", 2.0, false, 2, 2, 1},
        {"bend face known already", 2.0, true, 2, 2, 0},
        {"thickness 2e-8 off", 2.0 + 2e-8, false, 1, 1, 0},
        {"thickness 5e-9 off", 2.0 - 5e-9, false, 2, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        suPtrArray known, all, fresh;
        if (c.known) known.Add(face(cylinder));
        gcBendData_c held(gcBendData_c::sharpBend);
        all.Add(&held);
        const int result = gc_findPreMadeBends(as<gcBody_w>(body), suPtrArray(), known, &all, &fresh, c.thickness);
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(all.GetSize(), c.all);
        EXPECT_EQ(fresh.GetSize(), c.fresh);
        EXPECT_EQ(known.GetSize(), c.known ? 1 : 0);
        all.RemoveAt(0);
        deleteBends(all);
    }
}

TEST_F(KernelSessionTest, FacesOutsideThePatternGiveNoBend) {
    const struct {
        const char* what;
        int (*make)();
    } cases[] = {
        // Only the inner edge rounded: one cylinder, nothing to pair it with.
        {"inner round only",
         [] {
             const int b = sharpLBracket();
             filletEdge(b, edgeBetween(b, {2, 0, 2}, {2, 10, 2})->tag(), 1.0);
             return b;
         }},
        // Rounded convex edges of a block: coaxial with nothing.
        {"block with rounded edges",
         [] {
             const int b = boxFromTo(0, 0, 0, 20, 10, 2);
             filletEdge(b, edgeBetween(b, {0, 0, 2}, {0, 10, 2})->tag(), 1.0);
             filletEdge(b, edgeBetween(b, {20, 0, 2}, {20, 10, 2})->tag(), 1.0);
             return b;
         }},
        // A through hole: its face has no tangent neighbour.
        {"sharp L with a hole",
         [] {
             const int b = sharpLBracket();
             const double base[3] = {10, 5, -1}, axis[3] = {0, 0, 1};
             return subtract(b, cylinderAlong(2.0, 4.0, base, axis)) ? b : 0;
         }},
        {"sharp L", sharpLBracket},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int body = c.make();
        ASSERT_NE(body, 0);
        Search search(body, 2.0);
        EXPECT_EQ(search.count, 0);
        EXPECT_EQ(search.all.GetSize(), 0);
        EXPECT_EQ(search.fresh.GetSize(), 0);
        deleteEntity(body);
    }
}

TEST_F(FormedLBendTest, TheSearchLeavesThePartAsItWas) {
    const double volume = volumeOf(body);
    const size_t faceCount = facesOf(body).size();
    { Search warmUp(body, 2.0); }
    const int before = edsps_live_entity_count();
    {
        Search search(body, 2.0);
        EXPECT_EQ(search.count, 1);
    }
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_NEAR(volumeOf(body), volume, 1e-9);
    EXPECT_EQ(facesOf(body).size(), faceCount);

    // Missing output arrays are refused, not written through.
    suPtrArray known, all;
    EXPECT_EQ(gc_findPreMadeBends(as<gcBody_w>(body), suPtrArray(), known, &all, nullptr, 2.0), 0);
    EXPECT_EQ(gc_findPreMadeBends(as<gcBody_w>(body), suPtrArray(), known, nullptr, &all, 2.0), 0);
    EXPECT_EQ(gc_findPreMadeBends(nullptr, suPtrArray(), known, &all, &all, 2.0), 0);
    EXPECT_EQ(all.GetSize(), 0);
}

}  // namespace
