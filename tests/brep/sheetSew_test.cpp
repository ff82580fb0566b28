// Sewing sheets into solids and sheets, the sliver test, and the unknitted-edge hints with
// their table file.
#include "brep/gcSheetInternal.h"
#include "brep/gcEdge.h"
#include "brep/gcUnknitHints.h"
#include "brep/gcVertex.h"
#include "edsps/testSeam.h"
#include "geometry/gcSpcurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/support/bodyFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

using namespace zep::fixtures;

namespace {

void fill(gcEntityList_c& list, const std::vector<int>& bodies) {
    for (int b : bodies) list.add(as<gcTopEnt_w>(b));
}

class SheetSewTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        savedGap = gcEnvironment_c::get()->getUserTolerances().getInitGapBoundWidth();
    }
    void TearDown() override {
        setGap(savedGap);
        KernelSessionTest::TearDown();
    }
    static void setGap(double t) { gcEnvironment_c::get()->getUserTolerancesToUpdate()->setInitGapBoundWidth(t); }
    double savedGap = 0.0;
};

TEST_F(SheetSewTest, SixSheetsSewIntoTheBoxAndTheGivenSheetsStay) {
    std::vector<int> sheets = blockFaceSheets();
    gcEntityList_c list;
    fill(list, sheets);
    gcBody_w* result[8] = {};
    int unsewn = -1, sewn = 8;
    utStatus_c st = gcSheet_w::makeSolidBySewing(list, 1, result, unsewn, sewn, 1e-6, 5.0, 0);
    ASSERT_TRUE(st.isOk());
    ASSERT_EQ(sewn, 1);
    EXPECT_EQ(unsewn, 0);
    ASSERT_NE(result[0], nullptr);
    EXPECT_TRUE(result[0]->isSolid());
    EXPECT_NEAR(volumeOf(result[0]), 6000.0, 1e-6);
    for (int s : sheets) {
        EXPECT_TRUE(alive(s));
        EXPECT_EQ(facesOf(s).size(), 1u);
    }
}

TEST_F(SheetSewTest, FiveSheetsGiveNoSolidAndLeaveNothingBehind) {
    std::vector<int> sheets = blockFaceSheets();
    sheets.pop_back();
    gcEntityList_c list;
    fill(list, sheets);
    const int before = edsps_live_entity_count();
    gcBody_w* result[8] = {};
    int unsewn = -1, sewn = 8;
    utStatus_c st = gcSheet_w::makeSolidBySewing(list, 1, result, unsewn, sewn, 1e-6, 5.0, 0);
    EXPECT_EQ(st.getMessageId(), 10495);
    EXPECT_EQ(st.getSeverity(), 2);
    EXPECT_EQ(sewn, 0);
    EXPECT_EQ(unsewn, 0);
    EXPECT_EQ(result[0], nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);

    // Without a solid asked for, the five sew into one open sheet.
    int unsewn2 = -1, sewn2 = 8;
    ASSERT_TRUE(gcSheet_w::makeSolidBySewing(list, 0, result, unsewn2, sewn2, 1e-6, 5.0, 0).isOk());
    ASSERT_EQ(sewn2, 1);
    EXPECT_EQ(unsewn2, 0);
    EXPECT_TRUE(result[0]->isSheet());
    EXPECT_EQ(result[0]->getNumberFaces(), 5);
}

TEST_F(SheetSewTest, TheResultArrayTakesNoMoreThanItsCapacity) {
    // Three sheets far apart: nothing sews, all three come back unsewn, two fit.
    std::vector<int> sheets{blockFaceSheets(0.0)[0], blockFaceSheets(100.0)[0], blockFaceSheets(200.0)[0]};
    gcEntityList_c list;
    fill(list, sheets);
    const int mark = tagMark();
    gcBody_w* result[3] = {};
    int unsewn = -1, sewn = 2;
    ASSERT_TRUE(gcSheet_w::makeSolidBySewing(list, 0, result, unsewn, sewn, 1e-6, 5.0, 1).isOk());
    EXPECT_EQ(sewn, 0);
    EXPECT_EQ(unsewn, 2);
    EXPECT_EQ(result[2], nullptr);
    // Only the two stored results live on; the third was not left unreachable in the kernel.
    EXPECT_EQ(liveBodiesSince(mark).size(), 2u);
}

TEST_F(SheetSewTest, IteratingGrowsTheWidthFromTheUserSettingAndKeepsTheFirstPass) {
    std::vector<int> sheets = blockFaceSheets();
    // One side moved 1e-4 off its place: 2.5e-5 does not close the gap, 1.25e-4 does.
    int moved = 0;
    for (int s : sheets) {
        Box b = boxOf(s);
        if (std::fabs(b.lo[0] - 5.0) < 1e-6 && std::fabs(b.hi[0] - 5.0) < 1e-6) moved = s;
    }
    ASSERT_NE(moved, 0);
    body(moved)->applyXform(mg_TranslateXform(mgVector_c(1e-4, 0, 0)));
    setGap(0.5);  // outside [1e-8, 0.1]: the start is 2.5e-5
    gcEntityList_c list;
    fill(list, sheets);
    gcBody_w* result[8] = {};
    gcBody_w* first[8] = {};
    int sewn = -1, unsewn = -1, firstSewn = -1, firstUnsewn = -1;
    utStatus_c st =
        gcSheet_w::iterateSolidBySewing(list, 1, 8, result, sewn, unsewn, first, firstSewn, firstUnsewn);
    ASSERT_TRUE(st.isOk());
    ASSERT_EQ(sewn, 1);
    EXPECT_TRUE(result[0]->isSolid());
    EXPECT_NEAR(volumeOf(result[0]), 6000.0, 0.1);
    // The first pass sewed five sheets into one and left the moved one.
    EXPECT_EQ(firstSewn, 1);
    EXPECT_EQ(firstUnsewn, 1);
    ASSERT_NE(first[0], nullptr);
    EXPECT_EQ(first[0]->getNumberFaces(), 5);
    EXPECT_EQ(first[1]->getNumberFaces(), 1);
    EXPECT_NE(gc_tagOf(first[1]), moved);  // copies, the given sheet is untouched
    EXPECT_TRUE(alive(moved));
}

TEST_F(SheetSewTest, FreeingSewResultsTakesTheGivenBodiesOnlyWhenNothingCameBack) {
    std::vector<int> sheets = blockFaceSheets();
    gcBody_w* given[2] = {body(sheets[0]), body(sheets[1])};
    gcBody_w* sewnOnes[1] = {body(sheets[2])};
    gc_freeSewResults(given, 2, sewnOnes, 1, nullptr, 0, nullptr, 0);
    EXPECT_TRUE(alive(sheets[0]));
    EXPECT_FALSE(alive(sheets[2]));
    gc_freeSewResults(given, 2, nullptr, 0, nullptr, 0, nullptr, 0);
    EXPECT_FALSE(alive(sheets[0]));
    EXPECT_FALSE(alive(sheets[1]));
}

// ---- Slivers ------------------------------------------------------------------------------

// A one-face sheet of the plane z = 0 bounded by a closed (u, v) polygon.
gcSheet_w* polygonSheet(const std::vector<std::pair<double, double>>& corners) {
    gcSurface_w* plane = as<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1));
    gcEntityList_c* loops = gcSheet_w::initMake();
    std::vector<gcSpcurve_w*> curves;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        double pts[4] = {a.first, a.second, b.first, b.second}, knots[4] = {0, 0, 1, 1};
        gcEntityList_c made;
        EXPECT_EQ(gcSpcurve_w::makeTrimmedSpcurve(plane, 1, 2, 2, 2, pts, knots, 0, 0, 0, 0.0, 1.0, &made), 1);
        curves.push_back(reinterpret_cast<gcSpcurve_w*>(made.getAt(0)));
    }
    gcSheet_w::addMakeData(loops, int(curves.size()), curves.data());
    gcSheet_w* sheet = nullptr;
    EXPECT_TRUE(gcSheet_w::finishMake(loops, plane, &sheet).isOk());
    return sheet;
}

TEST_F(SheetSewTest, SliversAreKeptOutOfSewing) {
    const double t = 0.01;
    setGap(t);
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> corners;
        int canSew;
    } cases[] = {
        {"four long edges", {{0, 0}, {10 * t, 0}, {10 * t, 10 * t}, {0, 10 * t}}, 1},
        {"two long, two short, ratio 4", {{0, 0}, {2 * t, 0}, {2 * t, 0.5 * t}, {0, 0.5 * t}}, 1},
        {"two long, two short, ratio 100, area t^2", {{0, 0}, {10 * t, 0}, {10 * t, 0.1 * t}, {0, 0.1 * t}}, 0},
        {"three long edges", {{0, 0}, {2 * t, 0}, {t, 2 * t}}, 1},
        {"small triangle, area 0.5 t^2", {{0, 0}, {t, 0}, {0, t}}, 0},
        {"long thin triangle, two long edges, area 25 t^2", {{0, 0}, {50 * t, 0}, {0, t}}, 0},
        {"five edges", {{0, 0}, {t, 0}, {t, t}, {0.5 * t, 1.5 * t}, {0, t}}, 1},
    };
    for (const Case& c : cases) {
        gcSheet_w* sheet = polygonSheet(c.corners);
        ASSERT_NE(sheet, nullptr) << c.what;
        EXPECT_EQ(sheet->canSheetBeSewn(), c.canSew) << c.what;
    }
    // A sheet of two faces is never a sliver.
    int b = block(0.1 * t, 0.1 * t, 0.1 * t);
    std::vector<int> f = facesOf(b);
    EXPECT_EQ(as<gcSheet_w>(sheetOfFaces({f[0], f[1]}))->canSheetBeSewn(), 1);
}

// ---- Unknitted-edge hints -----------------------------------------------------------------

class EdgeHintTest : public KernelSessionTest {
protected:
    void TearDown() override {
        std::remove("unknitted.txt");
        KernelSessionTest::TearDown();
    }
};

gcEdge_w* edgeAlongX(int body) {
    for (int e : edgesOf(body)) {
        Box b = boxOf(e);
        if (b.hi[0] - b.lo[0] > 1.0 && b.hi[1] - b.lo[1] < 1e-6 && b.hi[2] - b.lo[2] < 1e-6) return as<gcEdge_w>(e);
    }
    return nullptr;
}

TEST_F(EdgeHintTest, HintsMatchEdgesByTheirEndsInEitherSense) {
    gcEdge_w* line = as<gcEdge_w>(edgesOf(lineWire(1.0))[0]);
    edgehint h;
    EXPECT_EQ(h.id(), 0.0);
    h.set(line);
    EXPECT_EQ(h.id(), double(gc_tagOf(line)));
    EXPECT_DOUBLE_EQ(h.diff(line), 0.0);
    mgPoint_c s = line->startVertex()->point(), e = line->endVertex()->point();
    EXPECT_DOUBLE_EQ(h.xend() - h.xstart(), e.x - s.x);
    // The same edge run the other way round: the reverse distance is the forward one's.
    EXPECT_DOUBLE_EQ(h.revdiff(line), 2.0 * (std::fabs(e.x - s.x) + std::fabs(e.y - s.y) + std::fabs(e.z - s.z)));

    // An edge without vertices is 1e6 away, and still the closest when nothing is nearer.
    gcEdge_w* ring = as<gcEdge_w>(edgesOf(circleWire(5.0))[0]);
    ASSERT_EQ(ring->startVertex(), nullptr);
    EXPECT_EQ(h.diff(ring), 1e6);
    gcEdge_w* onlyRing[1] = {ring};
    EXPECT_EQ(h.closest(1, onlyRing), ring);
    // Of two edges at the same distance the first wins.
    gcEdge_w* two[3] = {ring, line, line};
    EXPECT_EQ(h.closest(3, two), line);
    EXPECT_EQ(h.closest(0, two), nullptr);
}

TEST_F(EdgeHintTest, TheTableRoundTripsThroughItsFileAndIsCapped) {
    unKnitEdges_c table;
    EXPECT_EQ(table.num(), 0);
    table.write();
    {
        std::ifstream in("unknitted.txt");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all, "NumEdge=0\n");
    }
    int b = block(2.0, 3.0, 4.0);
    gcEdge_w* edge = edgeAlongX(b);
    ASSERT_NE(edge, nullptr);
    table.add(edge);
    table.add(edge);
    table.write();
    unKnitEdges_c back;
    back.read();
    ASSERT_EQ(back.num(), 2);
    EXPECT_NEAR(back.edgehints()[1].diff(edge), 0.0, 1e-7);  // eight decimals in the file
    EXPECT_EQ(back.edgehints()[1].id(), double(gc_tagOf(edge)));

    // A file announcing 1500 hints fills the 1000 slots.
    {
        std::FILE* f = std::fopen("unknitted.txt", "w");
        std::fprintf(f, "NumEdge=1500\n");
        for (int i = 0; i < 1500; ++i) std::fprintf(f, " %d 0 0 1 0 0 %d \n", i, i + 1);
        std::fclose(f);
    }
    unKnitEdges_c big;
    big.read();
    EXPECT_EQ(big.num(), 1000);
    EXPECT_EQ(big.edgehints()[999].xstart(), 999.0);
    EXPECT_EQ(big.edgehints()[999].id(), 1000.0);
    for (int i = 0; i < 10; ++i) big.add(edge);  // full: nothing more is taken
    EXPECT_EQ(big.num(), 1000);

    // A missing file leaves the table as it was.
    std::remove("unknitted.txt");
    back.read();
    EXPECT_EQ(back.num(), 2);
}

}  // namespace
