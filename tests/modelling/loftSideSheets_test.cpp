// Lofts one edge position at a time: squares to a square give the frustum's sides sewn into one
// sheet, circles the cylinder, a square to a point the pyramid's sides; a position whose edge
// all sections share is left out; sides join across seams smooth in every section (merged into
// one surface, given common tangents, or made tangent to a flat neighbour); the section
// parameters and the distinct-edge count; closed two-section lofts, coincident sections and
// sheets that cannot be sewn are refused and leave nothing behind.
#include "tests/support/loftFixtures.h"
#include "tests/support/loftSections.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcMessageIds.h"
#include "modelling/gcLoftSideSheets.h"
#include "modelling/gcSideSheetJoin.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <cmath>

using namespace zep::fixtures;
using namespace zep::loft;
using zep::checks::kPi;

namespace {

class LoftSideSheetsTest : public KernelSessionTest {
protected:
    // The loft through the sections (an empty one is a point section at its point).
    gcBody_w* loft(std::vector<std::vector<gcEdge_w*>> sections, std::vector<mgPoint_c> points, int bodyType = 1,
                   int closed = 0, mgVector_c* tangents = nullptr) {
        arrays.reset(std::move(sections));
        status = utStatus_c();
        return gc_makeBlendFromSectionEdges(arrays.n(), arrays.m, arrays.edges.data(), 0, arrays.senses.data(),
                                            points.data(), closed, &join, 0, gcBodyType(bodyType), tangents,
                                            &noFaces[0], &noFaces[1], 0, &status, nullptr);
    }
    int join = 1;
    SectionArrays arrays;
    suObList noFaces[2];
    utStatus_c status;
};

mgPoint_c corner(double side, double z) { return mgPoint_c(-side / 2, -side / 2, z); }

// The first integer of each FROM_EDGE_ID of the face, sorted.
std::vector<int> fromEdgeIds(gcFace_w* face) {
    gcAttrib_w** attribs = nullptr;
    const int n = gcAttrib_w::getAllFromEntity(face, gcFaceIdAttrib_w::fromEdgeId_ad, &attribs);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        int* v = nullptr;
        if (static_cast<gcPointerAttrib_w*>(attribs[i])->getIntValues(&v) > 0) out.push_back(v[0]);
        gc_MemoryFree(v);
    }
    gcAttrib_w::freeAttribList(attribs);
    std::sort(out.begin(), out.end());
    return out;
}

// The reals of a kernel list, which goes.
std::vector<double> takeReals(int list) {
    int count = 0, ifail = 0, pos = 1;
    COLIST(&list, &count, &ifail);
    std::vector<double> values(size_t(std::max(count, 0)));
    if (count > 0) GTRLLI(&list, &pos, &count, values.data(), &ifail);
    DELENT(&list, &ifail);
    return values;
}

TEST_F(LoftSideSheetsTest, SquaresLoftIntoTheFrustumSidesSewnIntoOneSheet) {
    const double a1 = 6.0, a2 = 2.0, h = 5.0;
    std::vector<gcEdge_w*> lower = squareEdges(a1, 0.0), upper = squareEdges(a2, h);
    for (int k = 0; k < 4; ++k) lower[size_t(k)]->assignId(101 + k);
    const int mark = tagMark();
    gcBody_w* body = loft({lower, upper}, {corner(a1, 0.0), corner(a2, h)});
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(bodyType(body->tag()), 5602);
    EXPECT_EQ(faceCountOf(body), 4);
    const double slant = std::sqrt(h * h + 0.25 * (a1 - a2) * (a1 - a2));
    EXPECT_NEAR(amountOf(body), 4 * 0.5 * (a1 + a2) * slant, 1e-6);
    // Straight edges meet at corners: no seam is smooth, and the join flag says so.
    EXPECT_EQ(join, 0);
    // Each side face comes from one edge of the reference section and says which.
    std::vector<int> from;
    for (gcFace_w* f = body->getFirstFace(); f; f = f->getNextInBody()) {
        std::vector<int> ids = fromEdgeIds(f);
        ASSERT_EQ(ids.size(), 1u);
        from.push_back(ids[0]);
    }
    std::sort(from.begin(), from.end());
    EXPECT_EQ(from, (std::vector<int>{101, 102, 103, 104}));
    // The side sheets went into the sewing: the result is the only body left.
    EXPECT_EQ(liveBodiesSince(mark, body->tag()), std::vector<int>{});
}

TEST_F(LoftSideSheetsTest, CirclesLoftIntoTheCylinderAndASquareToAPointIntoThePyramid) {
    gcBody_w* tube = loft({{circleEdge(2.0, 0.0)}, {circleEdge(2.0, 3.0)}}, {{2, 0, 0}, {2, 0, 3}});
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(bodyType(tube->tag()), 5602);
    EXPECT_NEAR(amountOf(tube), 2 * kPi * 2.0 * 3.0, 1e-6);

    const double a = 4.0, h = 3.0;
    gcBody_w* pyramid = loft({squareEdges(a, 0.0), {}}, {corner(a, 0.0), {0, 0, h}});
    ASSERT_NE(pyramid, nullptr);
    EXPECT_EQ(faceCountOf(pyramid), 4);
    EXPECT_NEAR(amountOf(pyramid), 4 * 0.5 * a * std::sqrt(h * h + a * a / 4), 1e-6);
}

TEST_F(LoftSideSheetsTest, APositionWhoseEdgeBothSectionsShareIsLeftOut) {
    // The second square is the first turned 60 degrees up about their common first edge.
    const double c = 0.5, s = std::sqrt(3.0) / 2;
    std::vector<gcEdge_w*> flat = squareEdges(2.0, 0.0);
    const mgPoint_c p[4] = {{-1, -1, 0}, {1, -1, 0}, {1, -1 + 2 * c, 2 * s}, {-1, -1 + 2 * c, 2 * s}};
    std::vector<gcCurve_w*> lines;
    for (int k = 0; k < 4; ++k) lines.push_back(gc_makeTrimmedLine(p[k], p[(k + 1) % 4]));
    gcBody_w* body = loft({flat, edgesAlong(lines)}, {p[0], p[0]});
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(faceCountOf(body), 3);
    // Two triangles at the hinge's ends and the 2 x 2 rectangle between the far edges.
    EXPECT_NEAR(amountOf(body), 2 * 0.5 * 2.0 * 2.0 * std::sin(kPi / 3) + 2.0 * 2.0, 1e-6);
}

// A closed cubic oval of two halves meeting with tangents along y at (r, 0) and (-r, 0).
std::vector<gcEdge_w*> ovalEdges(double r, double z) {
    const double b = 1.3 * r;
    return edgesAlong({cubicBezier({r, 0, z}, {r, b, z}, {-r, b, z}, {-r, 0, z}),
                       cubicBezier({-r, 0, z}, {-r, -b, z}, {r, -b, z}, {r, 0, z})});
}

TEST_F(LoftSideSheetsTest, SidesJoinAcrossSeamsSmoothInEverySection) {
    // Half circles: the seams are smooth, the join flag stays, the sides close the tube.
    gcBody_w* tube = loft({{arcEdge(1.0, 0.0, 0.0, kPi), arcEdge(1.0, 0.0, kPi, 2 * kPi)},
                           {arcEdge(1.0, 2.0, 0.0, kPi), arcEdge(1.0, 2.0, kPi, 2 * kPi)}},
                          {{1, 0, 0}, {1, 0, 2}});
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(join, 1);
    EXPECT_NEAR(amountOf(tube), 2 * kPi * 2.0, 1e-6);

    // With an end tangent the sides are lofted B-surfaces, merged across both seams into one.
    join = 1;
    mgVector_c tangents[2] = {mgVector_c(0, 0, 1), mgVector_c(0, 0, 0)};
    std::vector<gcEdge_w*> oval = ovalEdges(1.0, 0.0);
    oval[0]->assignId(7);
    oval[1]->assignId(8);
    std::vector<gcEdge_w*> wideOval = ovalEdges(2.0, 3.0);
    gcBody_w* merged = loft({oval, wideOval}, {{1, 0, 0}, {2, 0, 3}}, 1, 0, tangents);
    ASSERT_NE(merged, nullptr) << status.getMessageId();
    EXPECT_EQ(join, 1);
    EXPECT_EQ(bodyType(merged->tag()), 5602);
    EXPECT_EQ(faceCountOf(merged), 1);
    gcSurface_w* side = merged->getFirstFace()->getSurface();
    EXPECT_EQ(side->identity(), gcSurface_w::splineSurfType());
    // The merged surface still runs through both ovals and leaves the first one upwards: its
    // normal there lies flat.
    for (gcEdge_w* e : oval) EXPECT_LT(bodyDeviation(merged, e), 1e-6);
    for (gcEdge_w* e : wideOval) EXPECT_LT(bodyDeviation(merged, e), 1e-6);
    for (gcEdge_w* e : oval) {
        double t0 = 0.0, t1 = 0.0;
        e->getEndParams(&t0, &t1, nullptr);
        for (int k = 0; k < 8; ++k) {
            mgPoint_c p, foot;
            mgUnitVector_c normal;
            e->getParamPt(t0 + (t1 - t0) * k / 7.0, &p, nullptr);
            side->pointPerp(p, &foot, &normal, nullptr, nullptr);
            EXPECT_LT(std::fabs(normal.z()), 1e-6) << k;
        }
    }
    // The merged face stands for both positions of the reference section.
    EXPECT_EQ(fromEdgeIds(merged->getFirstFace()), (std::vector<int>{7, 8}));

    // Without end conditions the ruled sides keep their own surfaces, given common tangents at
    // the seams, whose direction is the same in both sections.
    join = 1;
    std::vector<gcEdge_w*> small = ovalEdges(1.0, 0.0), large = ovalEdges(2.0, 3.0);
    gcBody_w* ruled = loft({small, large}, {{1, 0, 0}, {2, 0, 3}});
    ASSERT_NE(ruled, nullptr) << status.getMessageId();
    EXPECT_EQ(join, 1);
    EXPECT_EQ(faceCountOf(ruled), 2);
    for (gcEdge_w* e : small) EXPECT_LT(bodyDeviation(ruled, e), 1e-6);
    for (gcEdge_w* e : large) EXPECT_LT(bodyDeviation(ruled, e), 1e-6);

    // Without the join the same loft keeps one side sheet a position.
    join = 0;
    gcBody_w* apart = loft({ovalEdges(1.0, 0.0), ovalEdges(2.0, 3.0)}, {{1, 0, 0}, {2, 0, 3}}, 1, 0, tangents);
    ASSERT_NE(apart, nullptr);
    EXPECT_EQ(faceCountOf(apart), 2);
}

// The slot of two half circles of radius 1 about (cx -+ 1, 0, z) joined by straight sides,
// walked from (cx - 1, -1, z): bottom side, right half circle, top side, left half circle.
std::vector<gcEdge_w*> slotEdges(double cx, double z) {
    const mgUnitVector_c up(0, 0, 1);
    const double right[2] = {-kPi / 2, kPi / 2}, left[2] = {kPi / 2, 3 * kPi / 2};
    return edgesAlong({gc_makeTrimmedLine({cx - 1, -1, z}, {cx + 1, -1, z}), gcCircle_w::make({cx + 1, 0, z}, up, 1.0, right),
                       gc_makeTrimmedLine({cx + 1, 1, z}, {cx - 1, 1, z}), gcCircle_w::make({cx - 1, 0, z}, up, 1.0, left)});
}

TEST_F(LoftSideSheetsTest, RuledSidesAreMadeTangentToFlatNeighbours) {
    // Shifted along x, the straight sides stay flat and the round ones become ruled B-surfaces:
    // every seam is smooth, none merges, and the sides still run through both slots.
    std::vector<gcEdge_w*> lower = slotEdges(0.0, 0.0), upper = slotEdges(1.0, 2.0);
    gcBody_w* body = loft({lower, upper}, {{-1, -1, 0}, {0, -1, 2}});
    ASSERT_NE(body, nullptr) << status.getMessageId();
    EXPECT_EQ(join, 1);
    EXPECT_EQ(faceCountOf(body), 4);
    for (gcEdge_w* e : lower) EXPECT_LT(bodyDeviation(body, e), 1e-6);
    for (gcEdge_w* e : upper) EXPECT_LT(bodyDeviation(body, e), 1e-6);
}

TEST_F(LoftSideSheetsTest, SmoothSeamsNeedSheetsOfOneFaceOnBothSides) {
    // Half circles meet smoothly at both seams; the seam test reads only the sheets' face counts.
    std::vector<gcEdge_w*> lower{arcEdge(1.0, 0.0, 0.0, kPi), arcEdge(1.0, 0.0, kPi, 2 * kPi)};
    std::vector<gcEdge_w*> upper{arcEdge(1.0, 2.0, 0.0, kPi), arcEdge(1.0, 2.0, kPi, 2 * kPi)};
    gcEdge_w** e[2] = {lower.data(), upper.data()};
    gcBody_w* one = squareSection(1.0, 0.0);
    gcBody_w* other = squareSection(1.0, 5.0);
    gcBody_w* box = as<gcBody_w>(block());
    gcFace_w* boxFaces[2] = {box->getFirstFace(), box->getFirstFace()->getNextInBody()};
    gcBody_w* twoFaces = gcSheet_w::makeFromFaces(boxFaces, 2, 1);
    ASSERT_NE(twoFaces, nullptr);
    ASSERT_EQ(faceCountOf(twoFaces), 2);
    int onlyFirst[2] = {1, 0};
    struct Case {
        gcBody_w* sheets[2];
        int* seamFlags;
        std::vector<int> smooth, same;
    };
    const Case cases[] = {
        {{one, other}, nullptr, {1, 1}, {1, 1}},
        {{one, nullptr}, nullptr, {0, 0}, {0, 0}},      // a position without a sheet
        {{one, twoFaces}, nullptr, {0, 0}, {0, 0}},     // a sheet of two faces
        {{one, other}, onlyFirst, {1, 1}, {0, 0}},      // a section left out of the test
    };
    for (const Case& c : cases) {
        gcBody_w* sheets[2] = {c.sheets[0], c.sheets[1]};
        int* same = nullptr;
        int* smooth = gc_findSmoothSeams(2, 2, e, sheets, c.seamFlags, &same);
        EXPECT_EQ(std::vector<int>(smooth, smooth + 2), c.smooth);
        EXPECT_EQ(std::vector<int>(same, same + 2), c.same);
        delete[] smooth;
        delete[] same;
    }
    // With a position short of a sheet the join cannot tell which sheet stands where: it joins
    // nothing and leaves the sheets as they are.
    gcBody_w* sheets[2] = {one, nullptr};
    EXPECT_EQ(gc_joinSmoothSideSheets(2, 2, e, 1, sheets, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(sheets[0], one);
    EXPECT_TRUE(alive(one->tag()));
}

TEST_F(LoftSideSheetsTest, SectionParametersRunByTheDistanceBetweenSections) {
    std::vector<std::vector<gcEdge_w*>> squares{squareEdges(2.0, 0.0), squareEdges(2.0, 1.0), squareEdges(2.0, 2.0)};
    gcEdge_w** e[3] = {squares[0].data(), squares[1].data(), squares[2].data()};
    mgPoint_c points[3] = {corner(2, 0), corner(2, 1), corner(2, 2)};
    struct Case {
        int closed;
        std::vector<double> want;
    };
    for (const Case& c : {Case{0, {0.0, 0.5, 1.0}}, Case{1, {0.0, 0.25, 0.5, 1.0}}}) {
        const int list = gc_makeSectionParamList(3, 4, e, nullptr, points, c.closed);
        ASSERT_NE(list, 0);
        std::vector<double> got = takeReals(list);
        ASSERT_EQ(got.size(), c.want.size()) << c.closed;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-12) << c.closed << " " << i;
    }
    // Sections that all coincide have no parameters.
    gcEdge_w** same[2] = {squares[0].data(), squares[0].data()};
    EXPECT_EQ(gc_makeSectionParamList(2, 4, same, nullptr, points, 0), 0);
}

TEST_F(LoftSideSheetsTest, DistinctColumnEdgesDropRepeatsAndCountPointEnds) {
    gcEdge_w* a = lineEdge({0, 0, 0}, {1, 0, 0});
    gcEdge_w* aBack = lineEdge({1, 0, 0}, {0, 0, 0});  // the same edge walked the other way
    gcEdge_w* b = lineEdge({0, 0, 1}, {1, 0, 1});
    struct Case {
        std::vector<gcEdge_w*> column;
        int count;
        std::vector<gcEdge_w*> after;
    };
    const Case cases[] = {
        {{a, aBack}, 1, {a, nullptr}},
        {{a, aBack, b}, 2, {a, b, nullptr}},
        {{nullptr, a, nullptr}, 3, {nullptr, a, nullptr}},
        {{nullptr, a, a, b}, 3, {nullptr, a, b, nullptr}},
        {{a, b, a}, 3, {a, b, a}},
    };
    for (const Case& c : cases) {
        std::vector<gcEdge_w*> column = c.column;
        EXPECT_EQ(gc_countDistinctColumnEdges(int(column.size()), column.data()), c.count);
        EXPECT_EQ(column, c.after);
    }
}

TEST_F(LoftSideSheetsTest, RefusedLoftsReportAndLeaveNothing) {
    std::vector<gcEdge_w*> lower = squareEdges(2.0, 0.0), upper = squareEdges(2.0, 1.0),
                           again = squareEdges(2.0, 0.0);
    const int mark = tagMark();
    // Closed through two sections: every position has only two distinct edges.
    EXPECT_EQ(loft({lower, upper}, {corner(2, 0), corner(2, 1)}, 1, 1), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgLoftClosedTwoSections);
    // Coincident sections give no parameters and so no side sheet.
    EXPECT_EQ(loft({lower, again}, {corner(2, 0), corner(2, 0)}), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgLoftSideFailed);
    // Side sheets that cannot be sewn are a failure too, said so, and the sheets go.
    edsps_seam_arm("PK_BODY_sew_bodies", edsps::FAULT_SEW_NOT_SHEET);
    EXPECT_EQ(loft({lower, upper}, {corner(2, 0), corner(2, 1)}), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgLoftSewFailed);
    EXPECT_EQ(liveBodiesSince(mark), std::vector<int>{});
}

} // namespace
