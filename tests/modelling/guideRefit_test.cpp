// Loft guides: the edge-count check, and the refit into compatible B-curves through the
// sections' crossings, with the guides that miss a section or run into each other refused.
#include "tests/support/loftSections.h"
#include "brep/gcEdge.h"
#include "brep/gcWire.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "geometry/gcWireBody.h"
#include "modelling/gcGuideCheck.h"
#include "modelling/gcWireXWire.h"
#include "zepmfcu/suString.h"
#include "zepmfcu/utStatus.h"
#include <algorithm>
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {

// Tests the two edge-count checks and the refit of loft guides on small wires whose right answers
// can be worked out by hand. The fixture builds guide wires from points, and refit() packs guides
// and crossings into the C arrays that gc_refitGuideCurves takes, then hands back its status and
// curves. The remaining helpers measure those curves by distance and by knots. Tests destroy the
// curves they get from refit(), which matters most where live entities are counted.
class GuideRefitTest : public KernelSessionTest {
protected:
    // A wire through the points, one straight edge a step.
    gcWire_w* polyline(const std::vector<mgPoint_c>& pts) {
        // Each pair of neighbouring points gives one edge, so four points make a wire of three
        // edges. Writing the test as k + 1 < size keeps an empty list from wrapping the unsigned
        // size below zero.
        std::vector<gcEdge_w*> edges;
        for (size_t k = 0; k + 1 < pts.size(); ++k) edges.push_back(gcEdge_w::make(pts[k], pts[k + 1]));
        gcBody_w* wire = gc_makeBodyFromEdges(int(edges.size()), edges.data(), 0, 0, nullptr, 0);
        // The wire is still used after its source edges are destroyed, so it has to hold edges of
        // its own.
        for (gcEdge_w* e : edges) e->destroy();
        return as<gcWire_w>(wire->tag());
    }
    // A wire of one B-spline edge through the points.
    gcWire_w* spline(std::vector<mgPoint_c> pts) {
        // A failed fit comes back as a null wire, so callers check for null before refitting.
        gcEdge_w* edge = gcEdge_w::makeFromPolyline(int(pts.size()), pts.data());
        return edge != nullptr ? as<gcWire_w>(edge->getBody()->tag()) : nullptr;
    }
};

// The refit of the guides through their crossings (one row a guide), start and end the first and
// last crossing, the middle one as the middle point.
struct Refit {
    utStatus_c status;
    // Owned by whoever called refit(); empty when no curve array was handed out.
    std::vector<gcCurve_w*> curves;
};
// The section count is read from the first row, so there must be at least one guide, every row
// must be equally long, and guides and crossings must match in number and order. A closed refit
// passes neither ends nor middles, only the starts and the full rows.
Refit refit(std::vector<gcWire_w*> guides, std::vector<std::vector<mgPoint_c>> crossings, bool closed = false,
            double tolerance = 1.0) {
    std::vector<mgPoint_c> starts, ends, middles;
    std::vector<mgPoint_c*> rows;
    // Taken by reference because rows keeps pointers into these vectors; a copy of the row would
    // be gone before the call.
    for (auto& row : crossings) {
        starts.push_back(row.front());
        ends.push_back(row.back());
        // Three crossings give index 1, the true middle; two also give index 1, which is then the
        // last crossing as well.
        middles.push_back(row[row.size() / 2]);
        rows.push_back(row.data());
    }
    Refit r;
    // Starting from a warning means a later isOk() can't pass merely because the call left the
    // status untouched.
    r.status = utStatus_c(1, utSeverityWarning);  // overwritten either way
    gcCurve_w** out = nullptr;
    gc_refitGuideCurves(&r.status, int(crossings[0].size()), int(guides.size()), guides.data(), starts.data(),
                        closed ? nullptr : ends.data(), closed ? nullptr : middles.data(), 0, tolerance, 0, 0, 0,
                        rows.data(), &out);
    // The array is released here, but the curves it pointed to live on in r.curves. On a refusal
    // out stays null, so curves stays empty and the delete does nothing.
    if (out != nullptr) r.curves.assign(out, out + guides.size());
    delete[] out;
    return r;
}

// Finds the point's parameter on the curve, evaluates the curve there and measures the gap. If
// either step fails, the huge value makes any upper-bound check fail instead of reading an unset
// point.
double distanceFromCurve(gcCurve_w* curve, const mgPoint_c& p) {
    double t = 0.0;
    mgPoint_c on;
    if (!curve->getPtParam(p, &t) || !curve->getParamPnt(t, &on, nullptr, nullptr, nullptr)) return 1e300;
    return (on - p).len();
}

// The cast is unchecked, so the curve must really be a B-curve. getKnots hands over an array that
// the caller frees, hence the copy into a vector before the delete.
std::vector<double> knotsOf(gcCurve_w* curve, int* order = nullptr) {
    double* k = nullptr;
    int n = static_cast<gcBcurve_w*>(curve)->getKnots(&k, order);
    std::vector<double> out(k, k + n);
    delete[] k;
    return out;
}

TEST_F(GuideRefitTest, EdgeCountCheck) {
    gcWire_w* straight1 = polyline({{10, 0, 0}, {10, 0, 20}});
    gcWire_w* straight2 = polyline({{-10, 0, 0}, {-10, 0, 20}});
    gcWire_w* threeSmooth = polyline({{0, 10, 0}, {0, 10, 5}, {0, 10, 12}, {0, 10, 20}});
    gcWire_w* twoSmooth = polyline({{0, -10, 0}, {0, -10, 8}, {0, -10, 20}});
    // The second edge leans 3 in x over 10 in z, so the direction breaks at z 10. The other guides
    // have all their vertices on one line and stay smooth across them.
    gcWire_w* corner = polyline({{5, 5, 0}, {5, 5, 10}, {8, 5, 20}});
    struct Case {
        const char* what;
        std::vector<gcWire_w*> guides;
        int result, maxEdges;
    } cases[] = {
        {"two straight guides", {straight1, straight2}, 1, 1},
        {"smooth guides of 3 and 2 edges", {threeSmooth, twoSmooth}, 0, 3},
        {"a corner whatever the counts", {threeSmooth, corner}, 1, 3},
        {"no guide", {}, 1, 0},
    };
    // A result of 0 comes only from smooth guides whose counts differ, here 3 and 2. Equal counts,
    // a corner or an empty list give 1, and the largest count is reported in either case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No edge count can be -1, so the check on it also proves that the function wrote its
        // output, even with no guides.
        int most = -1;
        std::vector<gcWire_w*> g = c.guides;
        EXPECT_EQ(gc_checkGuideWireEdgeCounts(int(g.size()), g.data(), &most), c.result);
        EXPECT_EQ(most, c.maxEdges);
    }
    int most = -1;
    EXPECT_EQ(gc_checkGuideEdgeCounts(0, 0, nullptr, &most), 1);
    EXPECT_EQ(most, 0);
}

TEST_F(GuideRefitTest, EdgeCountCheckReadsTheGuidesOfTheSectionsMeetingRecords) {
    // Three guides met by two sections: each record is a real meeting of its guide (wire 1)
    // with a short section line crossing it at the section's height.
    gcWire_w* threeSmooth = polyline({{0, 10, 0}, {0, 10, 5}, {0, 10, 12}, {0, 10, 20}});
    gcWire_w* twoSmooth = polyline({{0, -10, 0}, {0, -10, 8}, {0, -10, 20}});
    gcWire_w* corner = polyline({{5, 5, 0}, {5, 5, 10}, {8, 5, 20}});
    const double heights[2] = {2.0, 15.0};
    // Sized once and never grown, because rows holds pointers to these records and a reallocation
    // would leave them dangling.
    std::vector<gcWireXWire_w> store(6);
    // The section line is 2 long and centred on the expected point, so it crosses the guide at its
    // own middle. The meeting is verified here, so that a wrong record fails here and not as a
    // puzzling edge count later.
    auto meet = [&](gcWireXWire_w& record, gcWire_w* guide, const mgPoint_c& at) {
        record.setWires(guide, polyline({{at.x - 1, at.y, at.z}, {at.x + 1, at.y, at.z}}));
        int found = 0;
        EXPECT_EQ(record.doWireIntersection(&found), 1);
        EXPECT_EQ(found, 1);
        EXPECT_TRUE(record.getXPoint().isSame(at, 1e-9));
    };
    gcWire_w* guides[3] = {threeSmooth, twoSmooth, corner};
    // At z 15 the corner guide is halfway along its second edge, from x 5 to x 8, which gives 6.5;
    // at z 2 it is still at 5.
    const double cornerX[2] = {5.0, 6.5};  // the corner guide leans out above z 10
    std::vector<std::vector<gcWireXWire_w*>> rows(3);
    for (int g = 0; g < 3; ++g)
        for (int s = 0; s < 2; ++s) {
            gcWireXWire_w& r = store[size_t(g * 2 + s)];
            const mgPoint_c at = g == 0 ? mgPoint_c(0, 10, heights[s])
                               : g == 1 ? mgPoint_c(0, -10, heights[s])
                                        : mgPoint_c(cornerX[s], 5, heights[s]);
            meet(r, guides[g], at);
            rows[size_t(g)].push_back(&r);
        }
    // Indexed by guide first and section second, which is the layout the check takes.
    gcWireXWire_w** records[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
    struct Case {
        const char* what;
        int guideCount, sectionIndex, result, maxEdges;
    } cases[] = {
        {"smooth guides of 3 and 2 edges", 2, 1, 0, 3},
        {"one guide", 1, 0, 1, 3},
        {"a corner whatever the counts", 3, 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int most = -1;
        EXPECT_EQ(gc_checkGuideEdgeCounts(c.guideCount, c.sectionIndex, records, &most), c.result);
        EXPECT_EQ(most, c.maxEdges);
    }
    // A guide without records has no edges: the two-edge guide then stands alone among smooth
    // guides of different counts (0 and 2).
    gcWireXWire_w** partial[2] = {nullptr, rows[1].data()};
    int most = -1;
    EXPECT_EQ(gc_checkGuideEdgeCounts(2, 0, partial, &most), 0);
    EXPECT_EQ(most, 2);
}

TEST_F(GuideRefitTest, StraightGuidesBecomeCompatibleCurvesWithKnotsAtTheSections) {
    std::vector<std::vector<mgPoint_c>> crossings = {{{10, 0, 0}, {7.5, 0, 10}, {5, 0, 20}},
                                                     {{-10, 0, 0}, {-7.5, 0, 10}, {-5, 0, 20}}};
    // Each guide is a single edge between its end crossings. The middle crossing, 7.5 being
    // halfway from 10 to 5, lies on it but is no vertex, so a knot there must come from the refit.
    std::vector<gcWire_w*> guides = {polyline({crossings[0].front(), crossings[0].back()}),
                                     polyline({crossings[1].front(), crossings[1].back()})};
    Refit r = refit(guides, crossings);
    ASSERT_TRUE(r.status.isOk());
    ASSERT_EQ(r.curves.size(), 2u);
    int order0 = 0, order1 = 0;
    // Compatible means here the same order and the same knot vector, compared knot by knot.
    std::vector<double> k0 = knotsOf(r.curves[0], &order0), k1 = knotsOf(r.curves[1], &order1);
    EXPECT_EQ(order0, order1);
    ASSERT_EQ(k0.size(), k1.size());
    for (size_t i = 0; i < k0.size(); ++i) EXPECT_NEAR(k0[i], k1[i], 1e-12);
    for (size_t g = 0; g < 2; ++g) {
        mgPoint_c a, b;
        r.curves[g]->getEndPts(&a, &b);
        EXPECT_TRUE(a.isSame(crossings[g].front(), 1e-9));
        EXPECT_TRUE(b.isSame(crossings[g].back(), 1e-9));
        for (const mgPoint_c& p : crossings[g]) EXPECT_LT(distanceFromCurve(r.curves[g], p), 1e-9);
        // The middle section's crossing is a knot.
        double t = 0.0;
        ASSERT_TRUE(r.curves[g]->getPtParam(crossings[g][1], &t));
        std::vector<double> k = knotsOf(r.curves[g]);
        EXPECT_TRUE(std::any_of(k.begin(), k.end(), [&](double v) { return std::fabs(v - t) < 1e-9; }));
        r.curves[g]->destroy();
    }
}

TEST_F(GuideRefitTest, CurvedGuidesRefitWithinTheirTolerance) {
    // The first, third and last points of each spline serve as its crossings below, so the guides
    // do pass through their sections.
    gcWire_w* g1 = spline({{10, 0, 0}, {12, 0, 5}, {11, 0, 10}, {9, 0, 15}, {10, 0, 20}});
    gcWire_w* g2 = spline({{-10, 0, 0}, {-13, 0, 6}, {-11, 0, 10}, {-9, 0, 14}, {-10, 0, 20}});
    ASSERT_NE(g1, nullptr);
    ASSERT_NE(g2, nullptr);
    std::vector<std::vector<mgPoint_c>> crossings = {{{10, 0, 0}, {11, 0, 10}, {10, 0, 20}},
                                                     {{-10, 0, 0}, {-11, 0, 10}, {-10, 0, 20}}};
    const double tolerance = 1.0;  // the joiner fits to 1e-5
    Refit r = refit({g1, g2}, crossings, false, tolerance);
    ASSERT_TRUE(r.status.isOk());
    ASSERT_EQ(r.curves.size(), 2u);
    gcWire_w* old[2] = {g1, g2};
    for (size_t g = 0; g < 2; ++g) {
        double range[2] = {0, 0};
        r.curves[g]->getEndParams(range, nullptr);
        // Takes 41 evenly spaced parameters, both ends included. The product is already a double
        // when divided by 40, so no step is lost to integer division.
        for (int k = 0; k <= 40; ++k) {
            mgPoint_c p, nearest;
            ASSERT_TRUE(r.curves[g]->getParamPnt(range[0] + (range[1] - range[0]) * k / 40, &p, nullptr, nullptr, nullptr));
            // If the distance were never written, the -1 would read as 1 after fabs and fail the
            // 1e-5 limit.
            double d = -1.0;
            ASSERT_TRUE(old[g]->getFirstEdge()->closestPointOn(p, &nearest, nullptr, &d, nullptr));
            EXPECT_LE(std::fabs(d), tolerance * 1e-5) << "guide " << g << " sample " << k;
        }
        r.curves[g]->destroy();
    }
}

TEST_F(GuideRefitTest, GuidesThatMissASectionOrRunIntoEachOtherAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::vector<mgPoint_c>> guidePoints;  // each guide's polyline
        std::vector<std::vector<mgPoint_c>> crossings;
        // Counted from 1, as in the message text. In the first case guide 2 runs at x -10 while
        // its middle crossing is at -9.5; in the second both guides pass through (0, 0, 10).
        // Sharing only an end point, as in the third, is accepted.
        int guideNumber;  // 0: accepted
    } cases[] = {
        {"second guide misses the middle section",
         {{{10, 0, 0}, {10, 0, 20}}, {{-10, 0, 0}, {-10, 0, 20}}},
         {{{10, 0, 0}, {10, 0, 10}, {10, 0, 20}}, {{-10, 0, 0}, {-9.5, 0, 10}, {-10, 0, 20}}},
         2},
        {"guides cross between the sections",
         {{{10, 0, 0}, {-10, 0, 20}}, {{-10, 0, 0}, {10, 0, 20}}},
         {{{10, 0, 0}, {-10, 0, 20}}, {{-10, 0, 0}, {10, 0, 20}}},
         2},
        {"guides meet at a point end",
         {{{10, 0, 0}, {0, 0, 20}}, {{-10, 0, 0}, {0, 0, 20}}},
         {{{10, 0, 0}, {0, 0, 20}}, {{-10, 0, 0}, {0, 0, 20}}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<gcWire_w*> guides;
        for (const auto& pts : c.guidePoints) guides.push_back(polyline(pts));
        // Compared again after both refits, so a refit that split the first guide's edges would
        // show.
        const int edgesBefore = int(edgesOf(guides[0]->tag()).size());
        // A first refit hands out the tags of the guides' geometry; the second must add nothing.
        for (gcCurve_w* curve : refit(guides, c.crossings).curves) curve->destroy();
        int live = edsps_live_entity_count();
        Refit r = refit(guides, c.crossings);
        if (c.guideNumber == 0) {
            EXPECT_TRUE(r.status.isOk());
            EXPECT_EQ(r.curves.size(), guides.size());
            for (gcCurve_w* curve : r.curves) curve->destroy();
        } else {
            // The expected text is formatted with the guide number, so a warning that blames the
            // wrong guide fails even though its id matches.
            EXPECT_EQ(r.status.getMessageId(), 11946);
            EXPECT_EQ(r.status.getSeverity(), utSeverityWarning);
            EXPECT_EQ(r.status.getText(), suString::formatString1(11946, c.guideNumber));
            EXPECT_TRUE(r.curves.empty());
        }
        // Accepted curves have been destroyed by now and a refusal returns none, so any difference
        // is something the refit left behind.
        EXPECT_EQ(edsps_live_entity_count(), live);
        EXPECT_EQ(int(edgesOf(guides[0]->tag()).size()), edgesBefore);
    }
}

TEST_F(GuideRefitTest, ClosedGuidesStartAtTheirStarts) {
    gcWire_w* inner = as<gcWire_w>(circleWire(20.0));
    gcWire_w* outer = as<gcWire_w>(circleWire(25.0));
    // Quarter points in order round each circle, with the start not repeated at the end.
    std::vector<std::vector<mgPoint_c>> crossings = {{{20, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {0, -20, 0}},
                                                     {{25, 0, 0}, {0, 25, 0}, {-25, 0, 0}, {0, -25, 0}}};
    Refit r = refit({inner, outer}, crossings, true);
    ASSERT_TRUE(r.status.isOk());
    ASSERT_EQ(r.curves.size(), 2u);
    for (size_t g = 0; g < 2; ++g) {
        mgPoint_c a, b;
        r.curves[g]->getEndPts(&a, &b);
        // With no end points passed in, both ends of the refitted curve must fall on the first
        // crossing. They are held to 1e-7, the crossings between them only to 1e-5.
        EXPECT_TRUE(a.isSame(crossings[g][0], 1e-7));
        EXPECT_TRUE(b.isSame(crossings[g][0], 1e-7));
        for (const mgPoint_c& p : crossings[g]) EXPECT_LT(distanceFromCurve(r.curves[g], p), 1e-5);
        r.curves[g]->destroy();
    }
}

} // namespace
