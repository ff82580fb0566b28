// Sheets of surfaces trimmed by loops of SP-curves: the area the loops bound, the tolerance
// search with its IGES record, and ruled faces turned into B-surface faces.
#include "brep/gcSheetInternal.h"
#include "brep/gcFace.h"
#include "edsps/testSeam.h"
#include "geometry/gcCircle.h"
#include "geometry/gcSpcurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "tests/support/bodyFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace zep::fixtures;

namespace {

const double kPi = 3.14159265358979323846;

using Corners = std::vector<std::pair<double, double>>;

// A trimmed SP-curve: the straight (u, v) segment from a to b on the surface.
gcSpcurve_w* segment(gcSurface_w* surface, std::pair<double, double> a, std::pair<double, double> b) {
    double pts[4] = {a.first, a.second, b.first, b.second}, knots[4] = {0, 0, 1, 1};
    gcEntityList_c made;
    EXPECT_EQ(gcSpcurve_w::makeTrimmedSpcurve(surface, 1, 2, 2, 2, pts, knots, 0, 0, 0, 0.0, 1.0, &made), 1);
    return reinterpret_cast<gcSpcurve_w*>(made.getAt(0));
}

// One loop through the corners; closed unless the last corner is given apart from the first.
void addLoop(gcEntityList_c* loops, gcSurface_w* surface, const Corners& corners, bool close = true) {
    std::vector<gcSpcurve_w*> curves;
    const size_t n = close ? corners.size() : corners.size() - 1;
    for (size_t i = 0; i < n; ++i) curves.push_back(segment(surface, corners[i], corners[(i + 1) % corners.size()]));
    gcSheet_w::addMakeData(loops, int(curves.size()), curves.data());
}

double areaOf(gcBody_w* sheet) { return amountOf(sheet); }

int surfaceKindOfFirstFace(gcBody_w* sheet) {
    return as<gcSurface_w>(surfaceOf(facesOf(gc_tagOf(sheet))[0]))->identity();
}

class SheetTrimTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        gcBody_w::setIgesErrorCount(0);
    }
};

TEST_F(SheetTrimTest, CylinderSheetBetweenTwoLoopsHasTheAreaTheBoundsGive) {
    gcSurface_w* tube = gcCylinder_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), 3.0);
    ASSERT_NE(tube, nullptr);
    gcEntityList_c* loops = gcSheet_w::initMake();
    const double turn = 2.0 * kPi;
    // Each loop goes once round: from v = 2 to v = 9 over the whole turn.
    addLoop(loops, tube, {{0, 2}, {turn, 2}}, false);
    addLoop(loops, tube, {{turn, 9}, {0, 9}}, false);
    gcSheet_w* sheet = nullptr;
    ASSERT_TRUE(gcSheet_w::finishMake(loops, tube, &sheet).isOk());
    ASSERT_NE(sheet, nullptr);
    EXPECT_NEAR(areaOf(sheet), turn * 3.0 * 7.0, 1e-4);
    EXPECT_EQ(surfaceKindOfFirstFace(sheet), gcSurface_w::cylinderType());
    EXPECT_EQ(sheet->check(), 0);
}

TEST_F(SheetTrimTest, PlaneSheetWithAHoleAndTheZeroTolerance) {
    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1));
    gcEntityList_c loops;
    addLoop(&loops, plane, {{0, 0}, {6, 0}, {6, 4}, {0, 4}});
    addLoop(&loops, plane, {{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    gcSheet_w* sheet = nullptr;
    ASSERT_TRUE(gcSheet_w::make(plane, loops, &sheet, 1, 0.0, 0, 0).isOk());  // 0 means 3e-8
    EXPECT_NEAR(areaOf(sheet), 20.0, 1e-6);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 0);
}

TEST_F(SheetTrimTest, AGapTooWideForTheToleranceFailsWithoutRetryAndIsFoundWithIt) {
    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1));
    // The last corner misses the first by 1e-3.
    Corners open{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 1e-3}};
    gcEntityList_c loops;
    addLoop(&loops, plane, open, false);

    gcSheet_w* sheet = nullptr;
    utStatus_c once = gcSheet_w::make(plane, loops, &sheet, 1, 3e-4, 0, 0);
    EXPECT_EQ(once.getMessageId(), 10493);
    ASSERT_NE(sheet, nullptr);  // the sheet of that attempt comes back
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), 16403);

    // Retrying doubles 3e-4 twice, to 1.2e-3, which covers the gap; the rebuilds leave nothing
    // (the trimmed curves' bases, made when first asked for, are there before counting).
    for (int i = 0; i < reinterpret_cast<gcEntList_w*>(loops.getAt(0))->count(); ++i) {
        gcCurve_w* basis = nullptr;
        mgPoint_c a, b;
        double t0, t1;
        reinterpret_cast<gcCurve_w*>(reinterpret_cast<gcEntList_w*>(loops.getAt(0))->getAt(i))
            ->getTrimmedCurveData(&basis, &a, &b, &t0, &t1);
    }
    const int before = edsps_live_entity_count();
    gcSheet_w* found = nullptr;
    ASSERT_TRUE(gcSheet_w::make(plane, loops, &found, 1, 3e-4, 1, 0).isOk());
    ASSERT_NE(found, nullptr);
    EXPECT_NEAR(areaOf(found), 16.0, 1e-2);
    found->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(SheetTrimTest, ASearchWithoutAnAnswerUsesEveryAttempt) {
    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1));
    // A gap of 1e-3 next to a curve of 1.5e-3: a tolerance that covers the gap swallows the curve.
    Corners open{{0, 0}, {1.5e-3, 0}, {1.5e-3, 1}, {0, 1}, {0, 1e-3}};
    gcEntityList_c loops;
    addLoop(&loops, plane, open, false);
    gcSheet_w* sheet = nullptr;
    utStatus_c st = gcSheet_w::make(plane, loops, &sheet, 1, 1e-4, 1, 0);
    EXPECT_EQ(st.getMessageId(), 10493);
    EXPECT_NE(sheet, nullptr);  // the last attempt's sheet
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), -70);
}

TEST_F(SheetTrimTest, RuledFacesBecomeBsurfaceFacesOfTheSameShape) {
    gcCircle_w* circle = gcCircle_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1), 2.0, nullptr);
    ASSERT_NE(circle, nullptr);
    mgUnitVector_c up(0, 0, 1);
    gcExtruSurface_w* swept = gcExtruSurface_w::make(circle, up);
    ASSERT_NE(swept, nullptr);
    gcEntityList_c loops;
    addLoop(&loops, swept, {{0, 0}, {kPi, 0}, {kPi, 5}, {0, 5}});
    gcSheet_w* sheet = nullptr;
    ASSERT_TRUE(gcSheet_w::make(swept, loops, &sheet, 1, 1e-6, 0, 0).isOk());
    EXPECT_EQ(surfaceKindOfFirstFace(sheet), gcSurface_w::splineSurfType());
    EXPECT_NEAR(areaOf(sheet), kPi * 2.0 * 5.0, 1e-4);
    EXPECT_EQ(sheet->check(), 0);

    // A plane sheet goes through the pass unchanged.
    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1));
    gcEntityList_c flat;
    addLoop(&flat, plane, {{0, 0}, {1, 0}, {1, 1}});
    gcSheet_w* triangle = nullptr;
    ASSERT_TRUE(gcSheet_w::make(plane, flat, &triangle, 1, 1e-6, 0, 0).isOk());
    EXPECT_EQ(surfaceKindOfFirstFace(triangle), gcSurface_w::planeType());
}

TEST_F(SheetTrimTest, RebuildingTheLoopsMakesThemOnACopyOfTheSurface) {
    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 1, 0, 0, 1));
    gcEntityList_c loops;
    addLoop(&loops, plane, {{0, 0}, {2, 0}, {2, 1}});
    gcSurface_w* copy = nullptr;
    gcEntityList_c rebuilt;
    ASSERT_EQ(gc_rebuildTrimLoops(plane, loops, &copy, rebuilt), 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, plane);
    ASSERT_EQ(rebuilt.count(), 1);
    gcSheet_w* sheet = nullptr;
    ASSERT_TRUE(gcSheet_w::make(copy, rebuilt, &sheet, 1, 1e-6, 0, 0).isOk());
    EXPECT_NEAR(areaOf(sheet), 1.0, 1e-9);

    // Curves of no SP-curve cannot be rebuilt, and nothing is left behind.
    gcEntityList_c bad;
    gcEntList_w* loop = gcEntList_w::make();
    loop->add(as<gcTopEnt_w>(edgesOf(block())[0]));
    bad.add(reinterpret_cast<gcTopEnt_w*>(loop));
    const int before = edsps_live_entity_count();
    gcSurface_w* none = nullptr;
    gcEntityList_c out;
    EXPECT_EQ(gc_rebuildTrimLoops(plane, bad, &none, out), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(out.count(), 0);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

}  // namespace
