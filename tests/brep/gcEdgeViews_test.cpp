// The edges of a holed block seen from the top, the front and an isometric direction: lines,
// points, arcs and ellipses as the drawing code is given them, the model-space forms, and
// views and tags that must recognise nothing.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcVertex.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "mathgeom/mgMatrix.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace zep::fixtures;

namespace {

constexpr double kRadius = 5.0;  // the hole of HoledBlockTest: 40 x 30 x 10, radius 5 along z

// The view whose matrix columns are the view x axis, the view y axis and the view direction.
mgXform_c viewOf(const mgVector_c& x, const mgVector_c& y, const mgVector_c& w,
                 const mgVector_c& shift = mgVector_c(), double scale = 1.0) {
    const mgUnitVector_c X(x), Y(y), W(w);
    mgMatrix_c m(mgUnitVector_c(X.x(), Y.x(), W.x()), mgUnitVector_c(X.y(), Y.y(), W.y()),
                 mgUnitVector_c(X.z(), Y.z(), W.z()));
    return mg_RestoreXform(m, shift, scale);
}

mgXform_c topView(const mgVector_c& shift = mgVector_c()) {
    return viewOf(mgVector_c(1, 0, 0), mgVector_c(0, 1, 0), mgVector_c(0, 0, 1), shift);
}
mgXform_c frontView() { return viewOf(mgVector_c(1, 0, 0), mgVector_c(0, 0, 1), mgVector_c(0, -1, 0)); }
mgXform_c isoView() { return viewOf(mgVector_c(-1, 1, 0), mgVector_c(-1, -1, 2), mgVector_c(1, 1, 1)); }

double dist(const mgPoint_c& a, const mgPoint_c& b) { return (a - b).len(); }

class EdgeViewsTest : public HoledBlockTest {
protected:
    // The line edges and the two circles of the hole (top one first).
    void SetUp() override {
        HoledBlockTest::SetUp();
        for (int e : edgesOf(body)) {
            gcEdge_w* edge = as<gcEdge_w>(e);
            if (edge->isLinear())
                lines.push_back(edge);
            else
                circles.push_back(edge);
        }
        ASSERT_EQ(lines.size(), 12u);
        ASSERT_EQ(circles.size(), 2u);
        mgPoint_c c0, c1;
        double r = 0;
        mgUnitVector_c a;
        ASSERT_TRUE(circles[0]->getCircleData(&r, &c0, &a) && circles[1]->getCircleData(&r, &c1, &a));
        if (c0.z < c1.z) std::swap(circles[0], circles[1]);
    }
    std::vector<gcEdge_w*> lines;
    std::vector<gcEdge_w*> circles;
};

TEST_F(EdgeViewsTest, TopViewShowsVerticalEdgesAsPointsAndTheHoleAsCircles) {
    // Shifted so that the top face lies in the drawing plane.
    mgXform_c view = topView(mgVector_c(3, 4, -5));
    int points = 0, inPlane = 0;
    for (gcEdge_w* e : lines) {
        mgPoint_c s, f;
        int isPoint = 9, onPlane = 9, order = 9;
        unsigned long code = 9;
        ASSERT_EQ(e->isEdgeALineOrPointIn2D(&view, &s, &f, &isPoint, &onPlane, &order, &code), 1);
        EXPECT_EQ(order, 1);
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(s.z, 0.0);
        EXPECT_EQ(f.z, 0.0);
        points += isPoint;
        inPlane += onPlane;
        // The ends are the edge's own vertices, moved by the view's shift.
        mgPoint_c a = e->startVertex()->point(), b = e->endVertex()->point();
        EXPECT_LT(dist(s, mgPoint_c(a.x + 3, a.y + 4, 0)), 1e-9);
        EXPECT_LT(dist(f, mgPoint_c(b.x + 3, b.y + 4, 0)), 1e-9);
    }
    EXPECT_EQ(points, 4);   // the four edges along z
    EXPECT_EQ(inPlane, 4);  // the four edges of the top face

    for (gcEdge_w* c : circles) {
        mgPoint_c centre, s, f;
        mgUnitVector_c normal;
        ASSERT_EQ(c->isEdgeAnArcIn2D(&view, &centre, &s, &f, &normal), 1);
        EXPECT_LT(dist(centre, mgPoint_c(3, 4, 0)), 1e-9);
        EXPECT_LT(dist(s, f), 1e-9);  // a full circle
        EXPECT_NEAR(dist(s, centre), kRadius, 1e-9);
        EXPECT_NEAR(std::fabs(normal.z()), 1.0, 1e-12);
        // Face-on it is neither a segment nor an ellipse.
        mgUnitVector_c a1, a2;
        double r1 = 0, r2 = 0;
        int isPoint = 0;
        EXPECT_EQ(c->isEdgeALineOrPointIn2D(&view, &s, &f, &isPoint, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(c->isEdgeAnEllipseIn2D(&view, &centre, &a1, &a2, &r1, &r2, &s, &f), 0);
    }
}

TEST_F(EdgeViewsTest, ArcNormalFollowsTheCircleAxisAgainstTheView) {
    // Seen from below, the view direction is reversed: the sense of each circle flips.
    mgXform_c top = topView();
    mgXform_c below = viewOf(mgVector_c(1, 0, 0), mgVector_c(0, -1, 0), mgVector_c(0, 0, -1));
    for (gcEdge_w* c : circles) {
        mgPoint_c centre, s1, f1, s2, f2;
        mgUnitVector_c n1, n2;
        ASSERT_EQ(c->isEdgeAnArcIn2D(&top, &centre, &s1, &f1, &n1), 1);
        ASSERT_EQ(c->isEdgeAnArcIn2D(&below, &centre, &s2, &f2, &n2), 1);
        double r = 0;
        mgPoint_c cc;
        mgUnitVector_c axis;
        ASSERT_TRUE(c->getCircleData(&r, &cc, &axis));
        EXPECT_NEAR(n1.z(), axis.z(), 1e-12);
        EXPECT_NEAR(n2.z(), -axis.z(), 1e-12);
    }
    // The coedge form gives the edge's answer whichever fin asks.
    mgPoint_c centre, s, f;
    gcCoEdge_w* fin = circles[0]->coEdge();
    ASSERT_NE(fin, nullptr);
    EXPECT_EQ(fin->isEdgeAnArcIn2D(&top, &centre, &s, &f), 1);
    EXPECT_EQ(fin->partner()->isEdgeAnArcIn2D(&top, &centre, &s, &f), 1);
}

TEST_F(EdgeViewsTest, FrontViewShowsTheHoleCirclesEdgeOnAsSegments) {
    mgXform_c view = frontView();
    for (size_t i = 0; i < circles.size(); ++i) {
        SCOPED_TRACE(i);
        gcEdge_w* c = circles[i];
        const double height = i == 0 ? 5.0 : -5.0;
        mgPoint_c s, f;
        int isPoint = 9, order = 9;
        unsigned long code = 0;
        ASSERT_EQ(c->isEdgeALineOrPointIn2D(&view, &s, &f, &isPoint, nullptr, &order, &code), 1);
        EXPECT_EQ(isPoint, 0);
        EXPECT_EQ(order, 0);  // a closed edge never keeps its own order
        EXPECT_TRUE(code == 1u || code == 17u);
        // On a solid the segment runs along W x n of its planar face: -x on the top, +x below.
        const double x0 = i == 0 ? 5.0 : -5.0;
        EXPECT_LT(dist(s, mgPoint_c(x0, height, 0)), 1e-7);
        EXPECT_LT(dist(f, mgPoint_c(-x0, height, 0)), 1e-7);

        // Without the solid rule it runs with the edge: the same way exactly when the code is 1.
        mgPoint_c s2, f2;
        int isPoint2 = 9;
        ASSERT_EQ(c->isEdgeALineOrPointIn2DbyKQ97(&view, &s2, &f2, &isPoint2), 1);
        EXPECT_EQ(isPoint2, 0);
        if (code == 1u) {
            EXPECT_LT(dist(s2, s), 1e-9);
            EXPECT_LT(dist(f2, f), 1e-9);
        } else {
            EXPECT_LT(dist(s2, f), 1e-9);
            EXPECT_LT(dist(f2, s), 1e-9);
        }
        mgPoint_c s3, f3;
        int isPoint3 = 9;
        ASSERT_EQ(c->isEdgeALineOrPoint(&view, 0, &s3, &f3, &isPoint3), 1);
        EXPECT_LT(dist(s3, s2), 1e-12);

        // The negative fin turns the code, the positive one leaves it.
        for (gcCoEdge_w* fin : {c->coEdge(), c->coEdge()->partner()}) {
            unsigned long finCode = 0;
            mgPoint_c p1, p2;
            int finPoint = 0;
            ASSERT_EQ(fin->isEdgeALineOrPointIn2D(&view, &p1, &p2, &finPoint, nullptr, nullptr, &finCode), 1);
            EXPECT_EQ(finCode, fin->sameDirectionAsEdge() ? code : (code ^ 16u));
            EXPECT_LT(dist(p1, s), 1e-9);
        }

        // Edge-on: no arc, no ellipse.
        mgPoint_c centre;
        mgUnitVector_c a1, a2;
        double r1 = 0, r2 = 0;
        EXPECT_EQ(c->isEdgeAnArcIn2D(&view, &centre, &s, &f, nullptr), 0);
        EXPECT_EQ(c->isEdgeAnEllipseIn2D(&view, &centre, &a1, &a2, &r1, &r2, &s, &f), 0);
    }
    // Edges along y end on as points.
    int points = 0;
    for (gcEdge_w* e : lines) {
        mgPoint_c s, f;
        int isPoint = 0;
        ASSERT_EQ(e->isEdgeALineOrPointIn2D(&view, &s, &f, &isPoint, nullptr, nullptr, nullptr), 1);
        points += isPoint;
    }
    EXPECT_EQ(points, 4);
}

TEST_F(EdgeViewsTest, IsometricViewShowsTheHoleCirclesAsEllipses) {
    mgXform_c view = isoView();
    const double cosine = 1.0 / std::sqrt(3.0);  // between the hole's axis and the view direction
    for (size_t i = 0; i < circles.size(); ++i) {
        SCOPED_TRACE(i);
        gcEdge_w* c = circles[i];
        mgPoint_c centre, s, f;
        mgUnitVector_c a1, a2;
        double r1 = 0, r2 = 0;
        ASSERT_EQ(c->isEdgeAnEllipseIn2D(&view, &centre, &a1, &a2, &r1, &r2, &s, &f), 1);
        const double major = std::max(std::fabs(r1), std::fabs(r2)), minor = std::min(std::fabs(r1), std::fabs(r2));
        EXPECT_NEAR(major, kRadius, 1e-9);
        EXPECT_NEAR(minor, kRadius * cosine, 1e-9);
        // The major axis lies along the view x axis (the horizontal of the drawing).
        const mgUnitVector_c& majorAxis = std::fabs(r1) > std::fabs(r2) ? a1 : a2;
        EXPECT_NEAR(std::fabs(majorAxis.x()), 1.0, 1e-9);
        EXPECT_NEAR(a1 % a2, 0.0, 1e-9);
        EXPECT_EQ(a1.z(), 0.0);
        EXPECT_EQ(a2.z(), 0.0);
        // The centre is the axis point of the circle's plane, drawn; a full circle's ends meet.
        mgPoint_c axisPoint(0, 0, i == 0 ? 5.0 : -5.0);
        mgPoint_c drawn = axisPoint * view;
        EXPECT_LT(dist(centre, mgPoint_c(drawn.x, drawn.y, 0)), 1e-9);
        EXPECT_LT(dist(s, f), 1e-9);
        // Every drawn point of the circle lies on that ellipse.
        for (double t : {0.3, 1.7, 4.0}) {
            mgPoint_c p(kRadius * std::cos(t), kRadius * std::sin(t), axisPoint.z);
            mgPoint_c q = p * view;
            mgVector_c rel(q.x - centre.x, q.y - centre.y, 0);
            const double u = (rel % a1) / r1, v = (rel % a2) / r2;
            EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
        }
        EXPECT_EQ(c->isEdgeAnArcIn2D(&view, &centre, &s, &f, nullptr), 0);
        int isPoint = 0;
        EXPECT_EQ(c->isEdgeALineOrPointIn2D(&view, &s, &f, &isPoint, nullptr, nullptr, nullptr), 0);
    }
    for (gcEdge_w* e : lines) {
        mgPoint_c s, f;
        int isPoint = 9;
        ASSERT_EQ(e->isEdgeALineOrPointIn2D(&view, &s, &f, &isPoint, nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(isPoint, 0);
    }
}

TEST_F(EdgeViewsTest, PlanarTestAndFaceBoundTest) {
    mgXform_c front = frontView(), plan = topView();
    mgUnitVector_c W;
    front.getZAxis(&W);
    mgUnitVector_c n;
    // The top circle lies in the top face, seen edge-on from the front.
    ASSERT_EQ(circles[0]->isEdgePlanar(W, &n), 1);
    EXPECT_NEAR(n.z(), 1.0, 1e-12);
    mgUnitVector_c z(0, 0, 1);
    EXPECT_EQ(circles[0]->isEdgePlanar(z, &n), 0);

    // From the top the hole's cylinder stands along the view: the circles are bound by it.
    gcFace_w* face = nullptr;
    gcSurface_w* surface = nullptr;
    ASSERT_EQ(circles[0]->isEdgeFaceBoundIn2D(&plan, &face, &surface, nullptr), 1);
    EXPECT_EQ(face, hole);
    EXPECT_EQ(surface, hole->getSurface());
    EXPECT_EQ(circles[0]->isEdgeFaceBoundIn2D(&front, &face, &surface, nullptr), 0);
    // With the kind asked, a plane seen edge-on also bounds.
    int kind = 0;
    face = nullptr;
    ASSERT_EQ(circles[0]->isEdgeFaceBoundIn2D(&front, &face, nullptr, &kind), 1);
    EXPECT_EQ(face, top);
    EXPECT_EQ(kind, 1);
}

TEST_F(EdgeViewsTest, ModelSpaceFormsMapWithoutFlattening) {
    mgXform_c view = topView(mgVector_c(1, 2, 3));
    for (gcEdge_w* e : lines) {
        mgPoint_c s, f;
        int isPoint = 9;
        ASSERT_EQ(e->isEdgeALineOrPoint(&view, 1, &s, &f, &isPoint), 1);
        EXPECT_EQ(isPoint, 0);  // a model-space segment is never a point here
        mgPoint_c a = e->startVertex()->point();
        EXPECT_LT(dist(s, mgPoint_c(a.x + 1, a.y + 2, a.z + 3)), 1e-9);
    }
    // A ring edge has no ends to join.
    mgPoint_c s, f, centre;
    int isPoint = 9;
    EXPECT_EQ(circles[0]->isEdgeALineOrPoint(&view, 1, &s, &f, &isPoint), 0);
    EXPECT_EQ(isPoint, 0);

    mgUnitVector_c normal;
    ASSERT_EQ(circles[0]->isEdgeAnArc(&view, 1, 0, &centre, &s, &f, &normal), 1);
    EXPECT_LT(dist(centre, mgPoint_c(1, 2, 8)), 1e-9);
    EXPECT_NEAR(dist(s, centre), kRadius, 1e-9);
    EXPECT_NEAR(std::fabs(normal.z()), 1.0, 1e-12);
    // Even tilted (the view form refuses it), the model-space circle is an arc.
    mgXform_c iso = isoView();
    EXPECT_EQ(circles[0]->isEdgeAnArc(&iso, 0, 0, &centre, &s, &f, &normal), 0);
    EXPECT_EQ(circles[0]->isEdgeAnArc(&iso, 1, 0, &centre, &s, &f, &normal), 1);
    EXPECT_EQ(lines[0]->isEdgeAnArc(&iso, 1, 1, &centre, &s, &f, &normal), 0);

    // An open arc is compared with the straight curve between its ends, which goes again.
    gcEdge_w* arc = gcEdge_w::makeCirArc(mgPoint_c(0, 0, 0), mgPoint_c(2, 0, 0), mgPoint_c(0, 2, 0),
                                         mgUnitVector_c(0, 0, 1));
    ASSERT_NE(arc, nullptr);
    mgPoint_c a0, a1;
    arc->getEndPts(&a0, &a1);  // the vertices' point entities, made once
    const int live = edsps_live_entity_count();
    EXPECT_EQ(arc->isEdgeALineOrPoint(&view, 1, &s, &f, &isPoint), 0);
    EXPECT_EQ(edsps_live_entity_count(), live);
    arc->destroy();
}

// A cylinder of radius 4 along z whose top is cut by a plane tilted 30 degrees about x: the
// cut edge is an ellipse with minor radius 4 and major radius 4 / cos 30.
class TiltedCutTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        body = cylinder(4.0, 20.0);
        int tool = block(40, 40, 20, 0, 0, 10);
        ASSERT_TRUE(body && tool);
        gcBody_w* t = as<gcBody_w>(tool);
        ASSERT_EQ(t->applyXform(mg_RotateAtPoint(mgPoint_c(0, 0, 0), M_PI / 6, mgVector_c(1, 0, 0))), 1);
        ASSERT_EQ(t->applyXform(mg_TranslateXform(mgVector_c(0, 0, 10))), 1);
        ASSERT_TRUE(subtract(body, tool));
        for (int e : edgesOf(body))
            if (as<gcEdge_w>(e)->curveType() == gcCurve_w::ellipseType()) ellipse = as<gcEdge_w>(e);
        ASSERT_NE(ellipse, nullptr);
    }
    int body = 0;
    gcEdge_w* ellipse = nullptr;
};

TEST_F(TiltedCutTest, ObliqueSectionSeenAlongTheAxisIsACircleOfTheCylinder) {
    mgXform_c top = topView();
    mgPoint_c centre, s, f;
    mgUnitVector_c normal;
    ASSERT_EQ(ellipse->isEdgeAnArcIn2D(&top, &centre, &s, &f, &normal), 1);
    EXPECT_LT(dist(centre, mgPoint_c(0, 0, 0)), 1e-9);
    EXPECT_NEAR(dist(s, centre), 4.0, 1e-8);
    EXPECT_LT(dist(s, f), 1e-9);
    EXPECT_NEAR(std::fabs(normal.z()), 1.0, 1e-12);

    // Model space with the ellipse-on-cylinder switch: the cylinder's full circle, starting at
    // the point along unit(unit(a x z) x a), x standing in for z on an axis along z.
    mgXform_c none;
    ASSERT_EQ(ellipse->isEdgeAnArc(&none, 1, 1, &centre, &s, &f, &normal), 1);
    EXPECT_NEAR(centre.x, 0.0, 1e-9);
    EXPECT_NEAR(centre.y, 0.0, 1e-9);
    EXPECT_LT(dist(s, f), 1e-12);
    EXPECT_NEAR(std::fabs(normal.z()), 1.0, 1e-12);
    EXPECT_NEAR(dist(s, centre), 4.0, 1e-9);
    EXPECT_NEAR(std::fabs(s.x), 4.0, 1e-9);  // unit(a x x) x a lies along x
    EXPECT_EQ(ellipse->isEdgeAnArc(&none, 1, 0, &centre, &s, &f, &normal), 0);

    // From the front the tilted ellipse is seen edge-on, a segment; from the side an ellipse
    // of radii 4 (along x) and 4 / cos 30 foreshortened by cos 60.
    mgXform_c front = frontView();
    mgXform_c side = viewOf(mgVector_c(0, 1, 0), mgVector_c(0, 0, 1), mgVector_c(1, 0, 0));
    mgUnitVector_c a1, a2;
    double r1 = 0, r2 = 0;
    int isPoint = 0;
    EXPECT_EQ(ellipse->isEdgeAnEllipseIn2D(&side, &centre, &a1, &a2, &r1, &r2, &s, &f), 0);  // edge-on
    EXPECT_EQ(ellipse->isEdgeALineOrPointIn2D(&side, &s, &f, &isPoint, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(ellipse->isEdgeAnEllipseIn2D(&front, &centre, &a1, &a2, &r1, &r2, &s, &f), 1);
    const double major = 4.0 / std::cos(M_PI / 6);
    std::vector<double> radii = {std::fabs(r1), std::fabs(r2)};
    std::sort(radii.begin(), radii.end());
    EXPECT_NEAR(radii[0], major * std::cos(M_PI / 3), 1e-8);
    EXPECT_NEAR(radii[1], 4.0, 1e-8);
}

TEST_F(EdgeViewsTest, DegenerateViewsAndBadTagsRecogniseNothing) {
    mgXform_c zero = viewOf(mgVector_c(1, 0, 0), mgVector_c(0, 1, 0), mgVector_c(0, 0, 1), mgVector_c(), 0.0);
    mgXform_c notFinite = viewOf(mgVector_c(1, 0, 0), mgVector_c(0, 1, 0), mgVector_c(0, 0, 1), mgVector_c(),
                                 std::numeric_limits<double>::quiet_NaN());
    mgXform_c plan = topView();
    int dead = block();
    int deadEdge = edgesOf(dead)[0];
    deleteEntity(dead);
    const int faceTag = gc_tagOf(top);
    const int live = edsps_live_entity_count();

    struct Case {
        const char* name;
        gcEdge_w* edge;
        mgXform_c* view;
    };
    std::vector<Case> cases = {
        {"zero scale, line", lines[0], &zero},    {"zero scale, circle", circles[0], &zero},
        {"NaN scale", circles[0], &notFinite},    {"null view", lines[0], nullptr},
        {"dead edge", as<gcEdge_w>(deadEdge), &plan}, {"zero tag", as<gcEdge_w>(0), &plan},
        {"face tag", as<gcEdge_w>(faceTag), &plan},   {"body tag", as<gcEdge_w>(body), &plan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mgPoint_c s, f, centre;
        mgUnitVector_c a1, a2, normal;
        double r1 = 0, r2 = 0;
        int isPoint = 9, onPlane = 9, order = 9;
        unsigned long code = 9;
        EXPECT_EQ(c.edge->isEdgeALineOrPointIn2D(c.view, &s, &f, &isPoint, &onPlane, &order, &code), 0);
        EXPECT_EQ(isPoint, 0);
        EXPECT_EQ(onPlane, 0);
        EXPECT_EQ(order, 0);
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(c.edge->isEdgeALineOrPointIn2DbyKQ97(c.view, &s, &f, &isPoint), 0);
        EXPECT_EQ(c.edge->isEdgeALineOrPoint(c.view, 1, &s, &f, &isPoint), 0);
        EXPECT_EQ(c.edge->isEdgeAnArcIn2D(c.view, &centre, &s, &f, &normal), 0);
        EXPECT_EQ(c.edge->isEdgeAnArc(c.view, 1, 1, &centre, &s, &f, &normal), 0);
        EXPECT_EQ(c.edge->isEdgeAnEllipseIn2D(c.view, &centre, &a1, &a2, &r1, &r2, &s, &f), 0);
        EXPECT_EQ(c.edge->isEdgeFaceBoundIn2D(c.view, nullptr, nullptr, nullptr), 0);
        int types[2] = {7, 7};
        EXPECT_EQ(c.edge->hasGoodGeomBadType(types), 0);
    }
    // A bad edge is never planar and the line test makes no temporary curve that stays.
    mgUnitVector_c n(0, 0, 1), z(0, 0, 1);
    EXPECT_EQ(as<gcEdge_w>(deadEdge)->isEdgePlanar(z, &n), 0);
    EXPECT_EQ(n.z(), 1.0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(EdgeViewsTest, GeneralCurvesAreConicsOnlyWhereTheirSurfacesSaySo) {
    int types[2] = {7, 7};
    for (gcEdge_w* e : lines) EXPECT_EQ(e->hasGoodGeomBadType(types), 0);
    for (gcEdge_w* e : circles) EXPECT_EQ(e->hasGoodGeomBadType(types), 0);
    EXPECT_EQ(types[0], 7);  // nothing written when the curve is exact already

    // Crossing cylinders of radii 4 and 3 meet in B-spline curves that are no conics.
    const double base[3] = {-20, 0, 10}, along[3] = {1, 0, 0};
    int post = cylinder(4.0, 20.0);
    int bar = cylinderAlong(3.0, 40.0, base, along);
    ASSERT_TRUE(post && bar && booleanInPlace(post, bar, edsps::BOOL_UNITE));
    int splines = 0;
    for (int e : edgesOf(post)) {
        gcEdge_w* edge = as<gcEdge_w>(e);
        if (edge->curveType() != gcCurve_w::splineCurveType()) continue;
        ++splines;
        int kinds[2] = {0, 0};
        EXPECT_EQ(edge->hasGoodGeomBadType(kinds), 0);
        EXPECT_EQ(kinds[0], gcSurface_w::cylinderType());
        EXPECT_EQ(kinds[1], gcSurface_w::cylinderType());
    }
    EXPECT_GT(splines, 0);
}

TEST_F(EdgeViewsTest, FreeEllipseAndAnEllipseDrawnAsACircle) {
    // An ellipse of radii 6 and 3 in the plane z = 0 seen from the top draws as itself.
    mgPoint_c o(0, 0, 0);
    gcEdge_w* flat = gcEdge_w::makeEllipticalArc(o, mgPoint_c(6, 0, 0), mgPoint_c(6, 0, 0), mgUnitVector_c(1, 0, 0),
                                                 mgUnitVector_c(0, 1, 0), mgUnitVector_c(0, 0, 1), 6, 3);
    ASSERT_NE(flat, nullptr);
    mgXform_c top = topView();
    mgPoint_c centre, s, f;
    mgUnitVector_c a1, a2;
    double r1 = 0, r2 = 0;
    ASSERT_EQ(flat->isEdgeAnEllipseIn2D(&top, &centre, &a1, &a2, &r1, &r2, &s, &f), 1);
    EXPECT_NEAR(std::fabs(r1), 6.0, 1e-9);
    EXPECT_NEAR(std::fabs(r2), 3.0, 1e-9);
    EXPECT_NEAR(std::fabs(a1.x()), 1.0, 1e-9);
    EXPECT_NEAR(std::fabs(a2.y()), 1.0, 1e-9);
    EXPECT_LT(dist(s, mgPoint_c(6, 0, 0)), 1e-9);
    EXPECT_EQ(flat->isEdgeAnArcIn2D(&top, &centre, &s, &f, nullptr), 0);  // no circle in the view

    // Its major axis tilted 60 degrees out of the drawing: 6 cos 60 = 3, a circle of radius 3.
    const double c60 = 0.5, s60 = std::sqrt(3.0) / 2;
    gcEdge_w* tilted = gcEdge_w::makeEllipticalArc(o, mgPoint_c(0, 6 * c60, 6 * s60), mgPoint_c(0, 6 * c60, 6 * s60),
                                                   mgUnitVector_c(0, c60, s60), mgUnitVector_c(1, 0, 0),
                                                   mgUnitVector_c(0, s60, -c60), 6, 3);
    ASSERT_NE(tilted, nullptr);
    mgUnitVector_c normal;
    ASSERT_EQ(tilted->isEdgeAnArcIn2D(&top, &centre, &s, &f, &normal), 1);
    EXPECT_LT(dist(centre, o), 1e-9);
    EXPECT_NEAR(dist(s, centre), 3.0, 1e-9);
    EXPECT_NEAR(std::fabs(normal.z()), 1.0, 1e-12);
    flat->destroy();
    tilted->destroy();
}

} // namespace
