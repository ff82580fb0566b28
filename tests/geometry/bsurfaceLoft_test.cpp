// Lofted B-surfaces: the loft runs through every section and takes the end tangency asked, ends
// on apexes and closes on itself; guided lofts follow their guides; a row of surfaces is lofted
// through its iso-curves; bad sections and guides that miss give no surface and leave nothing.
#include "geometry/gcBsurfaceLoft.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCircle.h"
#include "geometry/gcEllipse.h"
#include "brep/gcFace.h"
#include "tests/geometry/geomTestSupport.h"
#include "zepmfcu/suContainers.h"
#include "edsps/testSeam.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace zep::fixtures;

namespace {

class BsurfaceLoftTest : public KernelSessionTest {
protected:
    void TearDown() override {
        for (gcSurface_w* s : surfaces) s->destroy();
        for (gcCurve_w* c : curves) c->destroy();
        KernelSessionTest::TearDown();
    }
    gcSurface_w* keep(gcSurface_w* s) {
        if (s) surfaces.push_back(s);
        return s;
    }
    gcCurve_w* keep(gcCurve_w* c) {
        if (c) curves.push_back(c);
        return c;
    }
    gcCurve_w* circle(double z, double r, mgPoint_c centre = mgPoint_c(0, 0, 0), mgUnitVector_c axis = geomtest::kZ) {
        return keep(gcCircle_w::make(mgPoint_c(centre.x, centre.y, centre.z + z), axis, r, nullptr));
    }
    gcCurve_w* ellipse(double z, double a, double b) {
        return keep(gcEllipse_w::make(mgPoint_c(0, 0, z), a, b, mgUnitVector_c(1, 0, 0), mgUnitVector_c(0, 1, 0)));
    }
    // A clamped B-curve of the order through the points' control polygon, knots 0 .. 1 evenly.
    gcCurve_w* bcurve(const std::vector<mgPoint_c>& pts, int order) {
        const int n = int(pts.size());
        std::vector<double> knots(size_t(order), 0.0), ctrl;
        for (int i = 1; i < n - order + 1; ++i) knots.push_back(double(i) / (n - order + 1));
        knots.insert(knots.end(), size_t(order), 1.0);
        for (const mgPoint_c& p : pts) ctrl.insert(ctrl.end(), {p.x, p.y, p.z});
        return keep(gcBcurve_w::make(3, order, n, 0, knots.data(), ctrl.data()));
    }
    suObList noFaces[2];
    std::vector<gcSurface_w*> surfaces;
    std::vector<gcCurve_w*> curves;
};

double distanceToSurface(const gcSurface_w* s, const mgPoint_c& p) {
    mgPoint_c foot;
    s->pointPerp(p, &foot, nullptr, nullptr, nullptr);
    return (foot - p).len();
}

// The largest distance of 24 points of the curve from the surface.
double sectionDeviation(const gcSurface_w* s, const gcCurve_w* c) {
    double range[2] = {0, 0}, worst = 0.0;
    c->getEndParams(range, nullptr);
    for (int k = 0; k < 24; ++k) {
        mgPoint_c p;
        c->getParamPnt(range[0] + (range[1] - range[0]) * k / 23.0, &p, nullptr, nullptr, nullptr);
        worst = std::max(worst, distanceToSurface(s, p));
    }
    return worst;
}

void ranges(const gcSurface_w* s, double* u, double* v) {
    ASSERT_EQ(s->parameterization(u, v, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
}

mgVector_c dv(const gcSurface_w* s, double u, double v) {
    mgPoint_c p;
    double d[3] = {0, 0, 0};
    EXPECT_EQ(s->evaluate(u, v, 0, 1, 0, &p, d, nullptr), 1);
    return mgVector_c(d[0], d[1], d[2]);
}

// The angle between the surface's cross derivative along the loft and the direction asked.
double tangencyMiss(const mgVector_c& derivative, const mgVector_c& asked) {
    return mg_AngleBetween(derivative, asked);
}

TEST_F(BsurfaceLoftTest, LoftRunsThroughEverySection) {
    gcCurve_w* sections[3] = {circle(0, 2), ellipse(5, 3, 1.5), circle(10, 1)};
    gcSurface_w* s = keep(gc_makeLoftSurface(3, sections, nullptr, nullptr, 0, 0, nullptr, nullptr, &noFaces[0],
                                             &noFaces[1]));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->identity(), gcSurface_w::splineSurfType());
    for (gcCurve_w* c : sections) EXPECT_LT(sectionDeviation(s, c), 1e-6);
    double u[2], v[2];
    ranges(s, u, v);
    EXPECT_NEAR(u[0], 0.0, 1e-12);
    EXPECT_NEAR(u[1], 1.0, 1e-12);
}

TEST_F(BsurfaceLoftTest, EndTangentVectorsAreMetAlongTheWholeEndSections) {
    gcCurve_w* sections[3] = {circle(0, 2), circle(4, 1.5), circle(8, 2.5)};
    mgVector_c tangents[2] = {mgVector_c(0.5, 0, 1), mgVector_c(0, 0, 3)};
    gcSurface_w* s = keep(gc_makeLoftSurface(3, sections, nullptr, nullptr, 0, 0, nullptr, tangents, &noFaces[0],
                                             &noFaces[1]));
    ASSERT_NE(s, nullptr);
    for (gcCurve_w* c : sections) EXPECT_LT(sectionDeviation(s, c), 1e-6);
    double u[2], v[2];
    ranges(s, u, v);
    for (int k = 0; k <= 12; ++k) {
        const double uu = u[0] + (u[1] - u[0]) * k / 12.0;
        EXPECT_LT(tangencyMiss(dv(s, uu, v[0]), tangents[0]), 1e-6) << uu;
        EXPECT_LT(tangencyMiss(dv(s, uu, v[1]), tangents[1]), 1e-6) << uu;
    }
    // The caller's sections are untouched: still circles.
    for (gcCurve_w* c : sections) EXPECT_EQ(c->identity(), gcCurve_w::circleType());

    // Without vectors the ends run their own way.
    gcSurface_w* free = keep(gc_makeLoftSurface(3, sections, nullptr, nullptr, 0, 0, nullptr, nullptr, &noFaces[0],
                                                &noFaces[1]));
    ASSERT_NE(free, nullptr);
    EXPECT_GT(tangencyMiss(dv(free, u[0], v[0]), tangents[0]), 1e-2);
}

TEST_F(BsurfaceLoftTest, StartFacesMakeTheLoftLeaveTangentToThem) {
    // The first section is the top edge of a cylinder's side face: the loft leaves it along the
    // cylinder's axis, continuing the side smoothly.
    gcFace_w* side = nullptr;
    for (int f : facesOf(cylinder(2.0, 4.0))) {
        gcFace_w* face = as<gcFace_w>(f);
        if (face->getSurface() && face->getSurface()->identity() == gcSurface_w::cylinderType()) side = face;
    }
    ASSERT_NE(side, nullptr);
    suObList startFaces;
    startFaces.AddTail(reinterpret_cast<CObject*>(side));
    gcCurve_w* sections[3] = {circle(4, 2), circle(8, 3), circle(12, 2.5)};
    gcSurface_w* s = keep(gc_makeLoftSurface(3, sections, nullptr, nullptr, 0, 0, nullptr, nullptr, &startFaces,
                                             &noFaces[1]));
    ASSERT_NE(s, nullptr);
    for (gcCurve_w* c : sections) EXPECT_LT(sectionDeviation(s, c), 1e-6);
    double u[2], v[2];
    ranges(s, u, v);
    for (int k = 0; k <= 12; ++k) {
        const double uu = u[0] + (u[1] - u[0]) * k / 12.0;
        EXPECT_LT(tangencyMiss(dv(s, uu, v[0]), mgVector_c(0, 0, 1)), 1e-6) << uu;
    }
    for (gcCurve_w* c : sections) EXPECT_EQ(c->identity(), gcCurve_w::circleType());
}

TEST_F(BsurfaceLoftTest, ApexAtTheGuidesStartAndClosedLoft) {
    // A cone-like cap: the start collapses onto the guide's start, the sections lie on the loft.
    gcCurve_w* sections[2] = {circle(0, 2), circle(4, 2)};
    gcCurve_w* guide = bcurve({mgPoint_c(0, 0, -3), mgPoint_c(2, 0, 0), mgPoint_c(2, 0, 4)}, 2);
    int points[2] = {1, 0};
    gcSurface_w* s = keep(gc_makeLoftSurface(2, sections, guide, nullptr, 0, 0, points, nullptr, &noFaces[0],
                                             &noFaces[1]));
    ASSERT_NE(s, nullptr);
    double u[2], v[2];
    ranges(s, u, v);
    for (double f : {0.0, 0.3, 0.8}) {
        mgPoint_c p;
        s->evaluatePoint(u[0] + f * (u[1] - u[0]), v[0], &p);
        EXPECT_TRUE(p.isSame(mgPoint_c(0, 0, -3), 1e-9));
    }
    for (gcCurve_w* c : sections) EXPECT_LT(sectionDeviation(s, c), 1e-6);

    // Four circles around the z axis, closed: a ring, periodic along the loft.
    std::vector<gcCurve_w*> ring;
    for (int k = 0; k < 4; ++k) {
        const double a = k * geomtest::kPi / 2;
        ring.push_back(circle(0, 1, mgPoint_c(4 * std::cos(a), 4 * std::sin(a), 0),
                              mgUnitVector_c(-std::sin(a), std::cos(a), 0)));
    }
    gcSurface_w* r = keep(gc_makeLoftSurface(4, ring.data(), nullptr, nullptr, 0, 1, nullptr, nullptr, &noFaces[0],
                                             &noFaces[1]));
    ASSERT_NE(r, nullptr);
    int up = -1, vp = -1;
    r->isPeriodic(&up, &vp);
    EXPECT_EQ(vp, 1);
    for (gcCurve_w* c : ring) EXPECT_LT(sectionDeviation(r, c), 1e-6);
    EXPECT_LT(distanceToSurface(r, mgPoint_c(0, -5, 0)), 1e-2);  // between two sections
}

TEST_F(BsurfaceLoftTest, GuidedSurfaceRunsThroughSectionsAndGuide) {
    // Two sections on a straight cubic guide: cubic along the loft and through both sections
    // and the guide.
    gcCurve_w* a = circle(0, 2);
    gcCurve_w* b = circle(6, 2);
    gcCurve_w* guide = bcurve({mgPoint_c(2, 0, 0), mgPoint_c(2, 0, 1.5), mgPoint_c(2, 0, 3), mgPoint_c(2, 0, 4.5),
                               mgPoint_c(2, 0, 6)},
                              4);
    gcSurface_w* s = keep(gc_makeSurfaceFromBoundaryCurves(a, b, guide, nullptr));
    ASSERT_NE(s, nullptr);
    EXPECT_LT(sectionDeviation(s, a), 1e-6);
    EXPECT_LT(sectionDeviation(s, b), 1e-6);
    EXPECT_LT(sectionDeviation(s, guide), 1e-6);
    int orders[2], counts[2], rational, periodic[2], closed[2];
    ASSERT_EQ(static_cast<gcBsurface_w*>(s)->getBSurfaceInfo(orders, counts, &rational, periodic, closed), 1);
    EXPECT_EQ(orders[1], 4);
}

TEST_F(BsurfaceLoftTest, OneSectionIsSweptAlongItsGuide) {
    // The section's two copies at the guide's ends are spread onto the guide by the boundary
    // fit: every row is the section moved with the guide. (A polynomial section: the rows of a
    // rational one are shifted in weighted coordinates.)
    gcCurve_w* section = bcurve({mgPoint_c(1, 0, 0), mgPoint_c(1, 1, 0), mgPoint_c(-1, 1, 0), mgPoint_c(-1, 0, 0)}, 4);
    mgPoint_c start, end;
    section->getEndPts(&start, &end);
    const mgVector_c legs[4] = {mgVector_c(0, 0, 0), mgVector_c(0, 1, 3), mgVector_c(2, 0, 6), mgVector_c(3, 0, 9)};
    std::vector<mgPoint_c> ctrl;
    for (const mgVector_c& l : legs) ctrl.push_back(start + l);
    gcCurve_w* guide = bcurve({ctrl[0], ctrl[1], ctrl[2], ctrl[3], start + mgVector_c(3, 1, 12)}, 4);
    gcCurve_w* one[1] = {section};
    gcSurface_w* s = keep(gc_makeLoftSurface(1, one, guide, nullptr, 0, 0, nullptr, nullptr, &noFaces[0], &noFaces[1]));
    ASSERT_NE(s, nullptr);
    EXPECT_LT(sectionDeviation(s, guide), 1e-6);
    mgPoint_c gs, ge;
    guide->getEndPts(&gs, &ge);
    EXPECT_LT(sectionDeviation(s, section), 1e-6);
    // The far row is the section moved to the guide's end.
    double u[2], v[2];
    ranges(s, u, v);
    double worst = 0.0;
    for (int k = 0; k <= 16; ++k) {
        mgPoint_c p;
        s->evaluatePoint(u[0] + (u[1] - u[0]) * k / 16.0, v[1], &p);
        double t = 0.0, d = 0.0;
        section->getNearestPt(p + (gs - ge), &t, nullptr, &d);
        worst = std::max(worst, d);
    }
    EXPECT_LT(worst, 1e-6);
    // Its v knots hold the guide's.
    int nu = 0, nv = 0, periodic[2] = {0, 0};
    double *uk = nullptr, *vk = nullptr;
    static_cast<gcBsurface_w*>(s)->getKnotVectors(&nu, &nv, &uk, &vk, periodic, nullptr, nullptr);
    ASSERT_NE(vk, nullptr);
    EXPECT_NE(std::find_if(vk, vk + nv, [](double k) { return std::fabs(k - 0.5) < 1e-9; }), vk + nv);
    delete[] uk;
    delete[] vk;
}

TEST_F(BsurfaceLoftTest, IsoCurveLoftOfTwoAdjacentSurfaces) {
    // Two bicubic patches side by side in u (x 0..3 and 3..6), straight along v (y 0..2), z a
    // wave in x that crosses smoothly from one to the other: lofted along v through their joined
    // constant-v curves, the loft is both patches.
    auto patch = [](double x0, double bump) {
        std::vector<double> net;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 4; ++i) net.insert(net.end(), {x0 + i, 2.0 * j, (i == 1 || i == 2) ? bump : 0.0});
        double uk[8] = {0, 0, 0, 0, 1, 1, 1, 1}, vk[4] = {0, 0, 1, 1};
        return gcBsurface_w::make(3, 4, 2, 4, 2, net.data(), uk, vk, 0, 0);
    };
    gcSurface_w* row[2] = {keep(patch(0, 0.5)), keep(patch(3, -0.5))};
    ASSERT_NE(row[0], nullptr);
    ASSERT_NE(row[1], nullptr);
    gcSurface_w* s =
        keep(gc_makeLoftedSurfaceFromIsoCurves(2, row, 1, 1, nullptr, nullptr, &noFaces[0], &noFaces[1]));
    ASSERT_NE(s, nullptr);
    for (gcSurface_w* p : row)
        for (double uu : {0.0, 0.25, 0.6, 1.0})
            for (double vv : {0.0, 0.5, 1.0}) {
                mgPoint_c q;
                p->evaluatePoint(uu, vv, &q);
                EXPECT_LT(distanceToSurface(s, q), 1e-6) << uu << " " << vv;
            }
}

TEST_F(BsurfaceLoftTest, IsoCurveLoftOfARowRunsThroughEveryIsoCurve) {
    // Two pieces of a section (half ovals of one cubic each, half circles, or quarter circles
    // making an open row) from radius 1 at z 0 to radius 2 at z 3, each piece lofted on its own,
    // with and without a start tangent. The loft through their joined iso-curves must pass
    // through both pieces' section curves and keep the start tangent: a closed row's joined
    // curves meet at a seam whose corner knot is smoothed, an open row is fitted to its ends.
    enum Pieces { halfOvals, halfCircles, quarterCircles };
    const double pi = geomtest::kPi;
    auto piece = [&](Pieces kind, double r, double z, int side) -> gcCurve_w* {
        if (kind != halfOvals) {
            const double span = kind == halfCircles ? pi : pi / 2;
            const double range[2] = {side * span, (side + 1) * span};
            return keep(gcCircle_w::make(mgPoint_c(0, 0, z), geomtest::kZ, r, range));
        }
        const double b = 1.3 * r, s = side ? -1.0 : 1.0;
        return bcurve({{s * r, 0, z}, {s * r, s * b, z}, {-s * r, s * b, z}, {-s * r, 0, z}}, 4);
    };
    const char* names[] = {"half ovals", "half circles", "quarter circles"};
    for (Pieces kind : {halfOvals, halfCircles, quarterCircles})
        for (bool withTangent : {false, true}) {
            SCOPED_TRACE(std::string(names[kind]) + (withTangent ? ", start tangent" : ""));
            mgVector_c tangents[2] = {mgVector_c(0, 0, withTangent ? 1.0 : 0.0), mgVector_c(0, 0, 0)};
            gcSurface_w* row[2] = {nullptr, nullptr};
            gcCurve_w* sections[2][2] = {};
            for (int side = 0; side < 2; ++side) {
                sections[side][0] = piece(kind, 1.0, 0.0, side);
                sections[side][1] = piece(kind, 2.0, 3.0, side);
                row[side] = keep(gc_makeConditionedLoftSurface(2, sections[side], nullptr, 0, nullptr, 0, 0, 0, tangents,
                                                               &noFaces[0], &noFaces[1]));
                ASSERT_NE(row[side], nullptr);
            }
            gcSurface_w* s = keep(gc_makeLoftedSurfaceFromIsoCurves(2, row, 1, 0, nullptr, tangents, &noFaces[0], &noFaces[1]));
            ASSERT_NE(s, nullptr);
            for (int side = 0; side < 2; ++side)
                for (gcCurve_w* c : sections[side]) EXPECT_LT(sectionDeviation(s, c), 1e-6) << "side " << side;
            if (!withTangent) continue;
            double u[2], v[2];
            ranges(s, u, v);
            for (int k = 0; k <= 12; ++k) {
                const double uu = u[0] + (u[1] - u[0]) * k / 12.0;
                EXPECT_LT(tangencyMiss(dv(s, uu, v[0]), tangents[0]), 1e-6) << uu;
            }
        }
}

TEST_F(BsurfaceLoftTest, BadSectionsAndMissingGuidesGiveNoSurface) {
    gcCurve_w* a = circle(0, 2);
    gcCurve_w* b = circle(4, 2);
    gcCurve_w* open = bcurve({mgPoint_c(2, 0, 4), mgPoint_c(0, 2, 4), mgPoint_c(-2, 0, 4)}, 3);
    gcCurve_w* point = bcurve({mgPoint_c(1, 1, 4), mgPoint_c(1, 1, 4), mgPoint_c(1, 1, 4)}, 3);
    gcCurve_w* crossing = circle(0, 2, mgPoint_c(0, 0, 0), mgUnitVector_c(0, 1, 0));
    gcCurve_w* farGuide = bcurve({mgPoint_c(9, 9, 0), mgPoint_c(9, 9, 4)}, 2);
    gcCurve_w* guide = bcurve({mgPoint_c(2, 0, 0), mgPoint_c(2, 0, 4)}, 2);
    int apex[2] = {1, 0};
    struct Case {
        const char* what;
        std::vector<gcCurve_w*> sections;
        gcCurve_w* guide;
        int* points;
    };
    const std::vector<Case> cases{
        {"sections of different closure", {a, open}, nullptr, nullptr},
        {"a section collapsed to a point", {a, point, b}, nullptr, nullptr},
        {"crossing sections", {a, crossing, b}, nullptr, nullptr},
        {"a guide that misses the sections", {a, b}, farGuide, nullptr},
        {"an apex without a guide", {a, b}, nullptr, apex},
        {"a null section", {a, nullptr}, guide, nullptr},
        {"one section without a guide", {a}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const int before = edsps_live_entity_count();
        std::vector<gcCurve_w*> sections = c.sections;
        EXPECT_EQ(gc_makeLoftSurface(int(sections.size()), sections.data(), c.guide, nullptr, 0, 0, c.points, nullptr,
                                     &noFaces[0], &noFaces[1]),
                  nullptr)
            << c.what;
        EXPECT_EQ(edsps_live_entity_count(), before) << c.what;
    }
    EXPECT_EQ(gc_makeSurfaceFromBoundaryCurves(a, b, farGuide, nullptr), nullptr);
    EXPECT_EQ(gc_makeSurfaceFromBoundaryCurves(a, b, nullptr, nullptr), nullptr);
}

}  // namespace
