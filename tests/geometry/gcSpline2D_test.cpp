#include "geometry/gcSpline2D.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCircle.h"
#include "geometry/gcSurface.h"
#include "geometry/gcWireBody.h"
#include "modelling/gcRevolve.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgXformBuild.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <cmath>

using namespace zep::fixtures;

namespace {

const mgUnitVector_c kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Every point of the edge, mapped into the sketch with z dropped, lies on the 2D spline, and the
// spline lies in z = 0.
void expectImageOf(gcEdge_w* edge, const mgXform_c& sketch, gcCurve_w* spline, double tol) {
    double t0 = 0.0, t1 = 0.0;
    int closed = 0;
    edge->getEndParams(&t0, &t1, &closed);
    for (int k = 0; k <= 12; ++k) {
        mgPoint_c p;
        ASSERT_TRUE(edge->getParamPt(t0 + (t1 - t0) * k / 12.0, &p, nullptr));
        mgPoint_c q = p * sketch;
        q.z = 0.0;
        double t = 0.0, distance = 1.0;
        mgPoint_c nearest;
        ASSERT_TRUE(spline->getNearestPt(q, &t, &nearest, &distance));
        EXPECT_LT(distance, tol) << "edge point " << k;
        EXPECT_NEAR(nearest.z, 0.0, 1e-12);
    }
}

// The live-entity count once the edge's curve has its tag (made on the first ask and owned by the
// edge's body), so that what a conversion leaves behind shows.
int liveAfterTouching(gcEdge_w* edge) {
    int curve = 0, type = 0;
    double a[3], b[3], t0 = 0.0, t1 = 0.0;
    edge->param(&curve, &type, a, b, &t0, &t1);
    return edsps_live_entity_count();
}

// A wire of one B-spline edge through the points; the body is the test's.
gcEdge_w* splineEdge(std::vector<mgPoint_c> pts) {
    gcSpline_w* s = gcSpline_w::make(int(pts.size()), pts.data(), nullptr, nullptr, 0);
    if (s == nullptr) return nullptr;
    gcEdge_w* e = s->makeEdge(nullptr, nullptr);
    s->destroy();
    return e;
}

class Spline2DTest : public KernelSessionTest {};

TEST_F(Spline2DTest, SplineEdgeInTheSketchPlaneConvertsExactly) {
    gcEdge_w* edge = splineEdge({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, -1, 0}, {4, 0, 0}});
    ASSERT_NE(edge, nullptr);
    mgXform_c identity;
    gcSpline_w* spline = nullptr;
    mgPoint_c start, end;
    double tol = -1.0, edgeTol = -2.0;
    edge->getTol(&edgeTol);
    ASSERT_EQ(edge->isEdgeASplineIn2D(&identity, &spline, &start, &end, &tol, nullptr), 1);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(tol, edgeTol);
    EXPECT_TRUE(geomtest::near(start, mgPoint_c(0, 0, 0)));
    EXPECT_TRUE(geomtest::near(end, mgPoint_c(4, 0, 0)));
    expectImageOf(edge, identity, spline, 1e-9);
    spline->destroy();
}

TEST_F(Spline2DTest, EdgeSeenInAnotherSketchPlaneAgreesWithTheEdge) {
    // A space curve seen in the sketch plane x = 3, looking along +x.
    gcEdge_w* edge = splineEdge({{0, 0, 0}, {1, 2, 1}, {2, 3, 4}, {4, 5, 3}});
    ASSERT_NE(edge, nullptr);
    const mgXform_c sketch = mg_CoordinateXform(mgPoint_c(3, 0, 0), kY, kZ).inverse();
    gcSpline_w* spline = nullptr;
    mgPoint_c start, end;
    ASSERT_EQ(gc_makeSpline2DFromEdge(edge, const_cast<mgXform_c*>(&sketch), &spline, &start, &end, nullptr,
                                      nullptr, 1),
              1);
    expectImageOf(edge, sketch, spline, 1e-9);
    mgPoint_c s = mgPoint_c(0, 0, 0) * sketch, e = mgPoint_c(4, 5, 3) * sketch;
    s.z = e.z = 0.0;
    EXPECT_TRUE(geomtest::near(start, s, 1e-9));
    EXPECT_TRUE(geomtest::near(end, e, 1e-9));
    // Without a spline output the result is the same and nothing is left behind.
    const int live = liveAfterTouching(edge);
    EXPECT_EQ(gc_makeSpline2DFromEdge(edge, const_cast<mgXform_c*>(&sketch), nullptr, nullptr, nullptr, nullptr,
                                      nullptr, 1),
              1);
    EXPECT_EQ(edsps_live_entity_count(), live);
    spline->destroy();
}

TEST_F(Spline2DTest, ClosedEdgeGivesACounterClockwiseSplineEitherWay) {
    mgXform_c identity;
    for (const mgUnitVector_c& axis : {kZ, mgUnitVector_c(0, 0, -1)}) {
        gcCircle_w* circle = gcCircle_w::make(mgPoint_c(1, 2, 0), axis, 3.0, static_cast<const double*>(nullptr));
        ASSERT_NE(circle, nullptr);
        gcEdge_w* ring = circle->makeEdge();
        circle->destroy();
        ASSERT_NE(ring, nullptr);
        gcSpline_w* spline = nullptr;
        ASSERT_EQ(ring->isEdgeASplineIn2D(&identity, &spline, nullptr, nullptr, nullptr, nullptr), 1) << axis.z();
        EXPECT_EQ(spline->isCounterClockWise(), 1) << axis.z();
        double range[2] = {0, 0};
        int periodic = 0;
        spline->getEndParams(range, &periodic);
        EXPECT_EQ(periodic, 1);
        expectImageOf(ring, identity, spline, 1e-9);
        spline->destroy();
    }
}

TEST_F(Spline2DTest, FinAgainstItsEdgeGivesTheReversedSpline) {
    // The top face of a block seen from above: one of each edge's two fins runs against it.
    int blk = block(10, 20, 30);
    gcEdge_w* edge = nullptr;
    for (int e : edgesOf(blk)) {
        mgPoint_c s, t;
        as<gcEdge_w>(e)->getEndPts(&s, &t);
        if (std::fabs(s.z - 15) < 1e-9 && std::fabs(t.z - 15) < 1e-9) edge = as<gcEdge_w>(e);
    }
    ASSERT_NE(edge, nullptr);
    mgXform_c identity;
    mgPoint_c es, ee;
    gcSpline_w* alongEdge = nullptr;
    ASSERT_EQ(edge->isEdgeASplineIn2D(&identity, &alongEdge, &es, &ee, nullptr, nullptr), 1);
    int n = 0;
    gcCoEdge_w** fins = nullptr;
    edge->getCoEdges(&n, &fins);
    ASSERT_EQ(n, 2);
    int against = 0;
    for (int i = 0; i < n; ++i) {
        gcSpline_w* spline = nullptr;
        mgPoint_c s, e;
        ASSERT_EQ(fins[i]->isEdgeASplineIn2D(&identity, &spline, &s, &e, nullptr, nullptr), 1);
        const bool with = fins[i]->sameDirectionAsEdge() == 1;
        against += with ? 0 : 1;
        EXPECT_TRUE(geomtest::near(s, with ? es : ee)) << i;
        EXPECT_TRUE(geomtest::near(e, with ? ee : es)) << i;
        mgPoint_c cs, ce;
        spline->getEndPts(&cs, &ce);
        EXPECT_TRUE(geomtest::near(cs, s));
        spline->destroy();
    }
    EXPECT_EQ(against, 1);
    gc_MemoryFree(fins);
    alongEdge->destroy();
}

TEST_F(Spline2DTest, ImageThatCrossesItselfIsRefused) {
    // A space curve that does not cross itself but whose view from above does.
    gcEdge_w* edge = splineEdge({{0, 0, 0}, {4, 4, 1}, {4, 0, 2}, {0, 4, 3}});
    ASSERT_NE(edge, nullptr);
    mgXform_c identity;
    const int live = liveAfterTouching(edge);
    gcSpline_w* spline = reinterpret_cast<gcSpline_w*>(edge);  // cleared first
    EXPECT_EQ(gc_makeSpline2DFromEdge(edge, &identity, &spline, nullptr, nullptr, nullptr, nullptr, 1), 0);
    EXPECT_EQ(spline, nullptr);
    EXPECT_EQ(edsps_live_entity_count(), live);
    // Seen from the side it is a plain spline.
    const mgXform_c side = mg_CoordinateXform(mgPoint_c(0, 0, 0), kX, kZ).inverse();
    EXPECT_EQ(gc_makeSpline2DFromEdge(edge, const_cast<mgXform_c*>(&side), nullptr, nullptr, nullptr, nullptr,
                                      nullptr, 1),
              1);
}

TEST_F(Spline2DTest, ApproximationLadderStopsAtItsTenthTry) {
    // The kernel answers as for a curve without an exact form that it can approximate only at
    // a tolerance of 1e-6 x 2^k (fault 1064 for the smaller ones).
    gcEdge_w* edge = splineEdge({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, -1, 0}, {4, 0, 0}});
    ASSERT_NE(edge, nullptr);
    mgXform_c identity;
    const int live = liveAfterTouching(edge);
    struct Case {
        int refusals;
        int result;
    };
    for (const Case& c : {Case{10, 0}, Case{9, 1}, Case{0, 1}}) {
        edsps_seam_arm("CRCUPC", edsps::FAULT_NO_BCURVE_FORM);
        for (int i = 0; i < c.refusals; ++i) edsps_seam_arm("OUBSED", edsps::FAULT_TOLERANCE_NOT_MET);
        gcSpline_w* spline = nullptr;
        double tol = -1.0;
        mgPoint_c s, e;
        EXPECT_EQ(gc_makeSpline2DFromEdge(edge, &identity, &spline, &s, &e, nullptr, &tol, 1), c.result)
            << c.refusals;
        EXPECT_EQ(edsps_seam_pending(), 0) << c.refusals << ": every try was made, and no more";
        edsps_seam_clear();
        if (c.result == 0) {
            EXPECT_EQ(spline, nullptr);
            continue;
        }
        // The kernel's form is exact here (13722): the tolerance is the edge's own.
        double edgeTol = 0.0;
        edge->getTol(&edgeTol);
        EXPECT_EQ(tol, edgeTol) << c.refusals;
        EXPECT_TRUE(geomtest::near(s, mgPoint_c(0, 0, 0)));
        expectImageOf(edge, identity, spline, 1e-9);
        spline->destroy();
    }
    EXPECT_EQ(edsps_live_entity_count(), live);
}

// A sheet swept along z from a spline wire: one face on an extruded surface.
class ExtrudedFaceTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        gcEdge_w* profile = splineEdge({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, -1, 0}, {4, 0, 0}});
        ASSERT_NE(profile, nullptr);
        mgVector_c along(0, 0, 10);
        gcEntityList_c lateral;
        sheet = gc_SweepOpenWire(profile->getBody(), &along, &lateral, 0);
        ASSERT_NE(sheet, nullptr);
        face = sheet->getFirstFace();
        ASSERT_EQ(face->getSurface()->identity(), gcSurface_w::extruType());
        for (int e : edgesOf(sheet->tag())) {
            mgPoint_c s, t;
            as<gcEdge_w>(e)->getEndPts(&s, &t);
            if (std::fabs(s.z - 10) < 1e-9 && std::fabs(t.z - 10) < 1e-9) top = as<gcEdge_w>(e);
        }
        ASSERT_NE(top, nullptr);
    }
    gcBody_w* sheet = nullptr;
    gcFace_w* face = nullptr;
    gcEdge_w* top = nullptr;
    mgXform_c view;  // from above: the view direction is the extrusion
};

TEST_F(ExtrudedFaceTest, EdgeWithoutExactFormTakesThePieceOfTheProfile) {
    // With the edge's own form refused, the profile piece under it is converted; the kernel's
    // approximation of the edge is never asked for.
    edsps_seam_arm("CRCUPC", edsps::FAULT_NO_BCURVE_FORM);
    edsps_seam_arm("OUBSED", edsps::FAULT_ALGORITHM);
    gcSpline_w* spline = nullptr;
    mgPoint_c s, e;
    ASSERT_EQ(top->isEdgeASplineIn2D(&view, &spline, &s, &e, nullptr, nullptr), 1);
    EXPECT_EQ(edsps_seam_pending(), 1);
    edsps_seam_clear();
    expectImageOf(top, view, spline, 1e-7);
    mgPoint_c ts, te;
    top->getEndPts(&ts, &te);
    ts.z = te.z = 0.0;
    EXPECT_TRUE(geomtest::near(s, ts, 1e-7));
    EXPECT_TRUE(geomtest::near(e, te, 1e-7));
    spline->destroy();
}

TEST_F(ExtrudedFaceTest, SplineMatchesTheFaceOfItsFin) {
    gcCoEdge_w* fin = top->getCoEdgeOnFace(face);
    ASSERT_NE(fin, nullptr);
    gcFace_w* bound = nullptr;
    gcSurface_w* surface = nullptr;
    ASSERT_EQ(top->isEdgeFaceBoundIn2D(&view, &bound, &surface, nullptr), 1);
    EXPECT_EQ(bound, face);
    gcSpline_w* spline = nullptr;
    ASSERT_EQ(fin->isEdgeASplineIn2D(&view, &spline, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(spline->matchWithOffsetSurface(view, fin), face);
    // Another spline is not that edge's image.
    gcSpline_w* wave = geomtest::wave();
    wave->reverse();
    EXPECT_EQ(wave->matchWithOffsetSurface(view, fin), nullptr);
    // Seen from the side, the extrusion does not run along the view.
    const mgXform_c side = mg_CoordinateXform(mgPoint_c(0, 0, 0), kX, kZ).inverse();
    EXPECT_EQ(spline->matchWithOffsetSurface(side, fin), nullptr);
    EXPECT_EQ(spline->matchWithOffsetSurface(view, nullptr), nullptr);
    wave->destroy();
    spline->destroy();

    // A fin of a planar face gives nothing.
    int blk = block(10, 20, 30);
    gcEdge_w* edge = nullptr;
    for (int e : edgesOf(blk)) {
        mgPoint_c s, t;
        as<gcEdge_w>(e)->getEndPts(&s, &t);
        if (std::fabs(s.z - t.z) < 1e-9) edge = as<gcEdge_w>(e);  // not seen end-on from above
    }
    ASSERT_NE(edge, nullptr);
    gcSpline_w* line = nullptr;
    ASSERT_EQ(edge->isEdgeASplineIn2D(&view, &line, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(line->matchWithOffsetSurface(view, edge->coEdge()), nullptr);
    line->destroy();
}

TEST_F(ExtrudedFaceTest, ProfileHelpers) {
    gcSurface_w* surface = face->getSurface();
    gcCurve_w* profile = nullptr;
    mgUnitVector_c d;
    gc_wrap<gcExtruSurface_w>(surface->tag())->getData(&profile, &d, nullptr);
    ASSERT_NE(profile, nullptr);
    // A point above the face drops onto the profile along the extrusion.
    double t = -99.0;
    mgPoint_c q = gc_projectToProfile(profile, mgPoint_c(2, 0, 7), surface, d, &t);
    EXPECT_NEAR(q.z, 0.0, 1e-7);
    EXPECT_NEAR(q.x, 2.0, 1e-6);
    EXPECT_NEAR(q.y, 0.0, 1e-6);
    mgPoint_c at;
    profile->getParamPnt(t, &at, nullptr, nullptr, nullptr);
    EXPECT_TRUE(geomtest::near(at, q, 1e-7));

    mgPoint_c s, e;
    top->getEndPts(&s, &e);
    EXPECT_EQ(gc_lineCrossesEdgeOnce(top, s, d), 1);
    EXPECT_EQ(gc_lineCrossesEdgeOnce(top, mgPoint_c(2, 5, 10), d), 0);
    // The top edge runs with the profile unless it was turned round.
    const int along = gc_isEdgeAlongProfile(top, profile, surface, d);
    gcCurve_w* reversed = profile->copy();
    reversed->reverse();
    EXPECT_NE(gc_isEdgeAlongProfile(top, reversed, surface, d), along);
    reversed->destroy();
}

TEST_F(Spline2DTest, RingEdgeOfAnExtrudedTubeTakesTheWholeProfile) {
    // A closed periodic profile swept along z: the tube face meets each cap in a ring edge.
    mgPoint_c pts[6] = {{3, 0, 0}, {2, 2, 0}, {-1, 2.5, 0}, {-3, 0, 0}, {-1, -2, 0}, {2, -2, 0}};
    gcSpline_w* profile = gcSpline_w::make(6, pts, nullptr, nullptr, 1);
    ASSERT_NE(profile, nullptr);
    gcEdge_w* wire = profile->makeEdge(nullptr, nullptr);
    profile->destroy();
    mgVector_c along(0, 0, 10);
    gcEntityList_c lateral;
    gcBody_w* tube = gc_SweepOpenWire(wire->getBody(), &along, &lateral, 0);
    ASSERT_NE(tube, nullptr);
    mgXform_c view;
    const std::vector<int> rings = edgesOf(tube->tag());
    ASSERT_EQ(rings.size(), 2u);
    for (int t : rings) {
        gcEdge_w* ring = as<gcEdge_w>(t);
        // Without the edge's own form, the whole profile is taken; the kernel's approximation
        // of the edge is never asked for.
        edsps_seam_arm("CRCUPC", edsps::FAULT_NO_BCURVE_FORM);
        edsps_seam_arm("OUBSED", edsps::FAULT_ALGORITHM);
        gcSpline_w* spline = nullptr;
        ASSERT_EQ(ring->isEdgeASplineIn2D(&view, &spline, nullptr, nullptr, nullptr, nullptr), 1) << t;
        EXPECT_EQ(edsps_seam_pending(), 1) << t;
        edsps_seam_clear();
        EXPECT_EQ(spline->isCounterClockWise(), 1) << t;
        expectImageOf(ring, view, spline, 1e-7);
        spline->destroy();
    }
}

} // namespace
