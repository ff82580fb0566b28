// Geometry enquiry and evaluation on the curves and surfaces of real bodies: kinds and data,
// parameter round trips, derivatives against analytic values, closest points, transforms,
// tolerances and mass properties against hand-computed values.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace edspstest;
namespace t = edsps;

namespace {

constexpr double kPi = 3.14159265358979323846;

class EdspsGeometry : public RecordedSessionTest {};

// What OUGEEF reports of one edge: the curve's tag and class, the curve's end points with their
// parameters, and whether the edge runs with the curve (sense 1). The points have no defaults; the
// call fills them.
struct EdgeGeom {
    int curve = 0, type = 0, sense = 0;
    double p0[3], p1[3], t0 = 0, t1 = 0;
};

EdgeGeom edgeGeom(int edge) {
    EdgeGeom g;
    // Starting at -1 makes the check below fail if the call never writes its fault code; the tests
    // here use the same trick for counts and flags.
    int one = 1, ifail = -1;
    OUGEEF(&edge, &one, &g.curve, &g.type, g.p0, g.p1, &g.t0, &g.t1, &g.sense, &ifail);
    EXPECT_EQ(ifail, 0);
    return g;
}

std::vector<double> eval(int curve, double t, int n) {
    // Three doubles for the point and three for each derivative: n = 2 gives 9, with P at 0, D1 at
    // 3 and D2 at 6.
    std::vector<double> out(size_t(3 * (n + 1)), 0.0);
    int ifail = -1;
    ENPOPC(&curve, &t, &n, out.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return out;
}

// Reads a whole list of integers, from position 1. Faults go unchecked here: if COLIST leaves n at
// 0, the result is empty.
std::vector<int> ints(int list) {
    int n = 0, ifail = 0;
    COLIST(&list, &n, &ifail);
    std::vector<int> v(static_cast<size_t>(n));
    int one = 1;
    // An empty list is not read at all, since there is no first item to ask for.
    if (n > 0) GTINLI(&list, &one, &n, v.data(), &ifail);
    return v;
}

int surfOf(int face) {
    int s = 0;
    EXPECT_EQ(PK_FACE_ask_surf(face, &s), 0);
    return s;
}

// Keeps just the class OUTSUR reports; the position, direction, radii and sense are received and
// dropped.
int surfType(int surf) {
    int type = 0, sense = -1, ifail = -1;
    double p[3], d[3], r1, r2;
    OUTSUR(&surf, &type, p, d, &r1, &r2, &sense, &ifail);
    EXPECT_EQ(ifail, 0);
    return type;
}

// The face of body whose surface has the kind and whose box centre is highest along z (top).
int faceOfKind(int body, int kind, bool top) {
    // Stays 0 when no face has the kind, which callers can test for. With top false the face with
    // the lowest box centre is taken instead.
    int best = 0;
    // Beyond any real height on the losing side, so the first face of the right kind is accepted
    // whatever its z.
    double bestZ = top ? -1e300 : 1e300;
    for (int f : faces(body)) {
        if (surfType(surfOf(f)) != kind) continue;
        std::vector<double> b = box(f);
        // A box holds the three minima and then the three maxima, so 2 and 5 are its z limits.
        double z = 0.5 * (b[2] + b[5]);
        // The strict comparison keeps the first of several faces at the same height. The comma
        // puts both assignments under the if, so the height and the face change together.
        if (top ? z > bestZ : z < bestZ) bestZ = z, best = f;
    }
    return best;
}

}  // namespace

TEST_F(EdspsGeometry, BoxEdgesAreOpenLinesEndingAtTheirVertices) {
    int body = makeBox(0, 0, 0, 2, 4, 6);
    std::vector<int> es = edges(body);
    ASSERT_EQ(es.size(), 12u);
    for (int e : es) {
        EdgeGeom g = edgeGeom(e);
        EXPECT_EQ(g.type, t::CLASS_LINE);
        // The class asked of the curve's own tag must agree with the type OUGEEF gave for it.
        int cls = 0;
        PK_ENTITY_ask_class(g.curve, &cls);
        EXPECT_EQ(cls, t::CLASS_LINE);
        // The points are the curve's values at its parameters, in the curve's direction.
        std::vector<double> a = eval(g.curve, g.t0, 0), b = eval(g.curve, g.t1, 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(a[k], g.p0[k], 1e-12);
            EXPECT_NEAR(b[k], g.p1[k], 1e-12);
        }
        // The edge's first vertex is the curve's start when the sense is 1.
        int vs[2] = {0, 0};
        ASSERT_EQ(PK_EDGE_ask_vertices(e, vs), 0);
        int pt = 0, ifail = 0;
        // A vertex has no coordinates of its own to read here: its point is fetched first, then
        // the point's position.
        IDPOFV(&vs[0], &pt, &ifail);
        double first[3];
        OUTPOI(&pt, first, &ifail);
        ASSERT_EQ(ifail, 0);
        // With the sense opposed, the edge starts where the curve's stretch ends, so its first
        // vertex is compared with p1.
        const double* expected = g.sense == 1 ? g.p0 : g.p1;
        // Tighter than the 1e-12 used above: EXPECT_DOUBLE_EQ allows four units in the last place.
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(first[k], expected[k]);
        double params[2];
        int ends[2], props = 0, nprops = -1;
        ENCUPA(&g.curve, params, ends, &props, &nprops, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(ends[0], t::FORM_OPEN);
        EXPECT_EQ(nprops, 0);
        EXPECT_TRUE(ints(props).empty());
        // The property list is an entity of the session even when it holds nothing, so it is
        // deleted on every pass.
        DELENT(&props, &ifail);
    }
    // The same edge gives the same curve tag each time.
    EXPECT_EQ(edgeGeom(es[0]).curve, edgeGeom(es[0]).curve);
}

TEST_F(EdspsGeometry, CylinderCirclesArePeriodicWithAnalyticDerivatives) {
    const double r = 1.5, h = 3.0;
    int body = makeCylinder(1, 2, 0, r, h);
    std::vector<int> es = edges(body);
    // The two end circles; the side face's seam is not counted as an edge.
    ASSERT_EQ(es.size(), 2u);
    for (int e : es) {
        EdgeGeom g = edgeGeom(e);
        ASSERT_EQ(g.type, t::CLASS_CIRCLE);
        int type = 0, ifail = -1;
        double c[3], axis[3], xdir[3], radius = 0, r2 = 0;
        OUTCUR(&g.curve, &type, c, axis, xdir, &radius, &r2, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(type, t::CLASS_CIRCLE);
        EXPECT_NEAR(radius, r, 1e-12);
        // The centre's z is left unchecked because it differs between the two circles, and the
        // axis below may point either way along z.
        EXPECT_NEAR(c[0], 1, 1e-12);
        EXPECT_NEAR(c[1], 2, 1e-12);
        EXPECT_NEAR(std::fabs(axis[2]), 1, 1e-12);
        double params[2];
        int ends[2], props = 0, nprops = 0;
        ENCUPA(&g.curve, params, ends, &props, &nprops, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(ends[0], t::FORM_PERIODIC);
        EXPECT_EQ(ends[1], t::FORM_PERIODIC);
        // The vector comparison fixes the order of the two properties as well as their values.
        EXPECT_EQ(ints(props), (std::vector<int>{t::FORM_PERIODIC, t::FORM_CLOSED_SINGULAR}));
        EXPECT_NEAR(params[0], 0.0, 1e-12);
        EXPECT_NEAR(params[1], 2 * kPi, 1e-12);
        // Derivatives against r (cos, sin) in the circle's frame: |D1| = r, D2 = -(P - C).
        std::vector<double> v = eval(g.curve, 0.7, 2);
        // D1 has length r because the parameter is an angle in radians: one unit of it covers r
        // along the circle.
        double d1 = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
        EXPECT_NEAR(d1, r, 1e-12);
        // The z components take part too: both sides are 0, as the circle lies flat at its
        // centre's height.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[6 + k], -(v[k] - c[k]), 1e-12);
        // Parameter round trips, the routine and function interfaces agreeing.
        for (double tt : {0.0, 1.0, 3.0, 6.0}) {
            // All four lie in [0, 2 pi), about 6.283. The value 0 names the same point as 2 pi, so
            // the inverse must settle on the low end there.
            std::vector<double> p = eval(g.curve, tt, 0);
            double back = -1;
            ENPAPC(&g.curve, p.data(), &back, &ifail);
            ASSERT_EQ(ifail, 0);
            EXPECT_NEAR(back, tt, 1e-9);
            double pk = -1;
            int diff = 1;
            EXPECT_EQ(PK_CURVE_convert_parm_to_pk(g.curve, tt, &pk), 0);
            // Exact equality: the conversion has to hand the parameter back untouched, in keeping
            // with the "not different" answer below. diff starts at 1 so that the 0 must have been
            // written.
            EXPECT_EQ(pk, tt);
            EXPECT_EQ(PK_CURVE_ask_parm_different(g.curve, &diff), 0);
            EXPECT_EQ(diff, 0);
            double pkOut[3];
            ASSERT_EQ(PK_CURVE_eval(g.curve, pk, 0, pkOut), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(pkOut[k], p[k], 1e-12);
        }
    }
}

TEST_F(EdspsGeometry, CylinderSurfacesFormsEvaluationAndCurvature) {
    const double r = 2.0;
    int body = makeCylinder(0, 0, 0, r, 5);
    // One face has this kind, so the choice of top or bottom makes no difference.
    int side = faceOfKind(body, t::CLASS_CYLINDER, true);
    ASSERT_NE(side, 0);
    int s = surfOf(side);
    int type = 0, sense = -1, ifail = -1;
    double p[3], d[3], r1 = 0, r2 = 0;
    OUTSUR(&s, &type, p, d, &r1, &r2, &sense, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(type, t::CLASS_CYLINDER);
    EXPECT_NEAR(r1, r, 1e-12);
    EXPECT_NEAR(std::fabs(d[2]), 1.0, 1e-12);

    double ur[2], vr[2];
    int uf[2], vf[2], ul = 0, vl = 0, nu = -1, nv = -1;
    // These are limits of the surface, not of the face: v runs along the axis and is unbounded
    // although the cylinder is 5 tall.
    ENSUPA(&s, ur, vr, uf, vf, &ul, &nu, &vl, &nv, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(uf[0], t::FORM_PERIODIC);
    EXPECT_EQ(vf[0], t::FORM_UNBOUNDED);
    EXPECT_EQ(vf[1], t::FORM_UNBOUNDED);
    EXPECT_EQ(nu, 2);
    EXPECT_EQ(nv, 0);
    PK_PARAM_sf_t params[2];
    ASSERT_EQ(PK_SURF_ask_params(s, params), 0);
    EXPECT_EQ(params[0].periodic, t::PARAM_PERIODIC);
    EXPECT_EQ(params[1].periodic, t::PARAM_NOT_PERIODIC);

    // Point, Pu, Pv, Puv and the normal at (u, v) against the analytic cylinder.
    double u = 0.9, v = 1.25, out[15];
    int one = 1, yes = 1, no = 0;
    // First order in both directions with the normal fills five triples, 15 doubles: P at 0, Pu at
    // 3, Pv at 6, Puv at 9 and the normal at 12.
    ENPOPS(&s, &u, &v, &one, &one, &yes, &no, out, &ifail);
    ASSERT_EQ(ifail, 0);
    // The axis is the z axis itself, so the distance from it is the length of (x, y).
    EXPECT_NEAR(std::hypot(out[0], out[1]), r, 1e-12);
    EXPECT_NEAR(out[3] * out[0] + out[4] * out[1], 0.0, 1e-12);   // Pu tangent to the circle
    EXPECT_NEAR(std::hypot(out[3], out[4]), r, 1e-12);
    EXPECT_NEAR(std::fabs(out[8]), 1.0, 1e-12);                    // Pv along the axis
    // Pu is the same at every height, so its change along v vanishes.
    for (int k = 9; k < 12; ++k) EXPECT_NEAR(out[k], 0.0, 1e-12);  // Puv
    // The normal's component along the outward radius: near 1 when it points away from the axis,
    // near -1 when it points towards it.
    double radial = (out[12] * out[0] + out[13] * out[1]) / r;
    EXPECT_NEAR(std::fabs(radial), 1.0, 1e-12);
    EXPECT_EQ(radial > 0, sense == 1);  // the sense flag tells an outward surface normal
    // The point's parameters come back.
    double uv[2];
    // The evaluated point is the first triple of out, so out can be passed as the position.
    ENPAPS(&s, out, uv, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(uv[0], u, 1e-9);
    EXPECT_NEAR(uv[1], v, 1e-9);
    // Orders above 2 are refused and nothing is written.
    int three = 3;
    // A marker no point of this surface could have as x, since the radius is 2; finding it again
    // below proves that nothing was written.
    out[0] = 42;
    ENPOPS(&s, &u, &v, &three, &one, &no, &no, out, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
    EXPECT_EQ(out[0], 42);
    // Principal curvatures: 0 along the axis, 1/r around it (negative with an outward normal).
    double n[3], d1[3], d2[3], k1 = 0, k2 = 0, puv[2] = {u, v};
    ASSERT_EQ(PK_SURF_eval_curvature(s, puv, n, d1, d2, &k1, &k2), 0);
    // Neither the order nor the sign of the two curvatures is fixed, so the magnitudes are
    // compared: 0 and 1/2.
    EXPECT_NEAR(std::min(std::fabs(k1), std::fabs(k2)), 0.0, 1e-9);
    EXPECT_NEAR(std::max(std::fabs(k1), std::fabs(k2)), 1.0 / r, 1e-9);
    double g[11];
    // On the same ray from the axis and at the same height as the point at (u, v), but 10 out; the
    // nearest surface point is therefore that point at radius 2.
    double far[3] = {10 * std::cos(u), 10 * std::sin(u), v};
    ENPOGS(&s, far, g, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(g[0], r * std::cos(u), 1e-9);
    EXPECT_NEAR(g[1], r * std::sin(u), 1e-9);
    // Every face on this surface is found from it.
    int nf = 0, *fs = nullptr;
    ASSERT_EQ(PK_SURF_ask_faces(s, &nf, &fs), 0);
    // Must stop the test on failure, as fs[0] is read next. The array comes from the kernel and is
    // handed back with PK_MEMORY_free.
    ASSERT_EQ(nf, 1);
    EXPECT_EQ(fs[0], side);
    PK_MEMORY_free(fs);
}

TEST_F(EdspsGeometry, PlaneFacesOfABoxAndPointClassification) {
    int body = makeBox(0, 0, 0, 2, 2, 2);
    int top = faceOfKind(body, t::CLASS_PLANE, true);
    int s = surfOf(top);
    double ur[2], vr[2];
    int uf[2], vf[2], ifail = -1;
    // The property lists and their counts are not wanted, and null is accepted for them.
    ENSUPA(&s, ur, vr, uf, vf, nullptr, nullptr, nullptr, nullptr, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(uf[0], t::FORM_UNBOUNDED);
    double bu[2], bv[2];
    ENPBEN(&top, bu, bv, &ifail);
    ASSERT_EQ(ifail, 0);
    // The widths are compared, not the limits, so the test does not depend on where the plane's
    // parameters start. They equal the side length because a plane's parameters are distances.
    EXPECT_NEAR(bu[1] - bu[0], 2.0, 1e-12);
    EXPECT_NEAR(bv[1] - bv[0], 2.0, 1e-12);
    struct Case {
        double p[3];
        // The top face is at z = 1 and reaches from -1 to 1 in x and y: x = 1 is on its boundary,
        // x = 3 is in its plane but outside, and z = 1.5 is off the plane, which is a fault and
        // not "outside".
        int result, fault;
    } cases[] = {
        {{0.2, -0.3, 1.0}, t::CONTAINMENT_INSIDE, 0},
        {{3.0, 0.0, 1.0}, t::CONTAINMENT_OUTSIDE, 0},
        {{1.0, 0.0, 1.0}, t::CONTAINMENT_BOUNDARY, 0},
        {{0.0, 0.0, 1.5}, 0, t::FAULT_POINT_NOT_IN_FACE},
    };
    // The count tells ENPIFA how to read the values: three are a point in space, two are the
    // surface's parameters.
    int three = 3, two = 2;
    for (const Case& c : cases) {
        int result = 0;
        ENPIFA(&top, &three, c.p, &result, &ifail);
        EXPECT_EQ(ifail, c.fault);
        // After a fault there is no classification to compare.
        if (c.fault == 0) {
            EXPECT_EQ(result, c.result);
        }
    }
    // The middle of the face's parameter box, which for this square is the centre of the face.
    double mid[2] = {0.5 * (bu[0] + bu[1]), 0.5 * (bv[0] + bv[1])};
    int result = 0;
    ENPIFA(&top, &two, mid, &result, &ifail);
    EXPECT_EQ(result, t::CONTAINMENT_INSIDE);
    // Adjacent faces meet only along their common edge.
    int side = faces(body)[0] == top ? faces(body)[1] : faces(body)[0];
    int nfault = -1;
    PK_check_fault_t* fl = nullptr;
    PK_FACE_check_pair_o_t o{1, 1};
    ASSERT_EQ(PK_FACE_check_pair(top, side, &o, &nfault, &fl), 0);
    EXPECT_EQ(nfault, 0);
}

TEST_F(EdspsGeometry, ClosestPointsAndApproach) {
    int body = makeBox(0, 0, 0, 2, 2, 2);
    double out[3], params[2], dist = -1;
    int ents = 0, toks = 0, ifail = -1;
    double p[3] = {0.5, 0.25, 4.0};
    CLPTEN(p, &body, nullptr, nullptr, out, params, &dist, &ents, &toks, &ifail);
    ASSERT_EQ(ifail, 0);
    // The top is at z = 1 and the point at z = 4 directly above it, so the distance is 3 and the
    // foot lies within the top face.
    EXPECT_NEAR(dist, 3.0, 1e-12);
    EXPECT_NEAR(out[2], 1.0, 1e-12);
    std::vector<int> el = listItems(ents);
    // The body comes first, then the part of it that holds the closest point.
    ASSERT_EQ(el.size(), 2u);
    EXPECT_EQ(el[0], body);
    EXPECT_EQ(el[1], faceOfKind(body, t::CLASS_PLANE, true));
    EXPECT_TRUE(ints(toks).empty());
    // A point inside the solid: the token makes the caller's distance negative.
    double in[3] = {0.1, 0.1, 0.5};
    int ents2 = 0, toks2 = 0;
    CLPTEN(in, &body, nullptr, nullptr, out, params, &dist, &ents2, &toks2, &ifail);
    ASSERT_EQ(ifail, 0);
    // The top is 0.5 away and the nearest side 0.9. The distance itself comes back positive; the
    // token carries the inside.
    EXPECT_NEAR(dist, 0.5, 1e-12);
    EXPECT_EQ(ints(toks2), std::vector<int>{t::CLOSEST_INSIDE});
    // On a free line: the parameter is the distance along it.
    double o[3] = {1, 1, 1}, dir[3] = {0, 0, 2};
    int line = 0;
    // The direction has length 2 but is normalised: the point's height above the origin of the
    // line is 3.5 - 1 = 2.5, and that is the parameter, not 1.25.
    CRLICU(o, dir, &line, &ifail);
    ASSERT_EQ(ifail, 0);
    double q[3] = {4, 1, 3.5};
    CLPTEN(q, &line, nullptr, nullptr, out, params, &dist, nullptr, nullptr, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(params[0], 2.5, 1e-12);
    EXPECT_NEAR(dist, 3.0, 1e-12);
    // Two boxes 3 apart along x.
    int other = makeBox(5, 0, 0, 2, 2, 2);
    double d = -1, p1[3], p2[3], t1[2], t2[2];
    int l1 = 0, l2 = 0;
    CLENEN(&body, &other, nullptr, nullptr, &d, p1, p2, t1, t2, &l1, &l2, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(d, 3.0, 1e-12);
    // The facing sides are at x = 1 and x = 4. They are parallel, so many pairs are equally close
    // and y and z are not compared.
    EXPECT_NEAR(p1[0], 1.0, 1e-12);
    EXPECT_NEAR(p2[0], 4.0, 1e-12);
}

TEST_F(EdspsGeometry, TransformsReadBackAsMadeAndCombine) {
    // Rotation about z by 90 degrees, translation (1, 2, 3), scale 2, as the math library sends it.
    const double m[16] = {0, -1, 0, 0.5, 1, 0, 0, 1.0, 0, 0, 1, 1.5, 0, 0, 0, 0.5};
    // The last entry, 0.5, divides the rest: the scale is 1 / 0.5 = 2, and the column 0.5, 1, 1.5
    // stands for the translation (1, 2, 3).
    int tr = 0, ifail = -1;
    CRETFM(m, &tr, &ifail);
    ASSERT_EQ(ifail, 0);
    double back[16];
    OUTRAN(&tr, back, &ifail);
    ASSERT_EQ(ifail, 0);
    // Exact equality: the matrix must be returned as given, not rescaled to a last entry of 1.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], m[i]);
    // Applied to a point: 2 R p + (1, 2, 3).
    PK_POINT_sf_t sf{{1, 0, 0}};
    int pt = 0;
    ASSERT_EQ(PK_POINT_create(&sf, &pt), 0);
    // (1, 0, 0) turns to (0, 1, 0), doubles to (0, 2, 0) and moves to (1, 4, 3).
    APPTRA(&pt, &tr, &ifail);
    ASSERT_EQ(ifail, 0);
    double c[3];
    OUTPOI(&pt, c, &ifail);
    EXPECT_NEAR(c[0], 1.0, 1e-12);
    EXPECT_NEAR(c[1], 4.0, 1e-12);
    EXPECT_NEAR(c[2], 3.0, 1e-12);
    // Combination: tr first, then a shift by (0, 0, 10).
    const double shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 10, 0, 0, 0, 1};
    int sh = 0, both = 0;
    CRETFM(shift, &sh, &ifail);
    // The order shows in z: 3 + 10 = 13 this way, whereas shifting first would double the 10 as
    // well and give 23.
    ASSERT_EQ(PK_TRANSF_transform(tr, sh, &both), 0);
    PK_POINT_sf_t sf2{{1, 0, 0}};
    int pt2 = 0;
    // A fresh point, because pt has already been moved.
    PK_POINT_create(&sf2, &pt2);
    APPTRA(&pt2, &both, &ifail);
    OUTPOI(&pt2, c, &ifail);
    EXPECT_NEAR(c[1], 4.0, 1e-12);
    EXPECT_NEAR(c[2], 13.0, 1e-12);
    // A perspective row is kept for reading but cannot be applied.
    const double persp[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25, 0, 0, 1};
    int pe = 0;
    CRETFM(persp, &pe, &ifail);
    ASSERT_EQ(ifail, 0);
    OUTRAN(&pe, back, &ifail);
    EXPECT_EQ(back[12], 0.25);
    // Applied to the point at (1, 4, 3); the refusal has to leave it there.
    APPTRA(&pt, &pe, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
    OUTPOI(&pt, c, &ifail);
    EXPECT_NEAR(c[1], 4.0, 1e-12);  // unchanged
}

TEST_F(EdspsGeometry, MassPropertiesMatchHandComputedValues) {
    int body = makeBox(1, 2, 3, 2, 3, 4);
    int opts[2] = {t::MASS_INERTIA, t::MASS_PERIPHERY}, n = 2, ifail = -1;
    double acc = 0.995;
    int per = 0, amt = 0, mass = 0, cen = 0, inr = 0;
    MASSPR(&body, &n, opts, &acc, &per, &amt, &mass, &cen, &inr, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(realsOf(amt)[0], 24.0, 1e-9);
    // For a solid the periphery is its surface area, 52 here.
    EXPECT_NEAR(realsOf(per)[0], 2 * (6 + 8 + 12), 1e-9);
    // Mass equals volume, so the density is 1 unless set.
    EXPECT_NEAR(realsOf(mass)[0], 24.0, 1e-9);
    std::vector<double> c = realsOf(cen), in = realsOf(inr);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NEAR(c[0], 1, 1e-9);
    EXPECT_NEAR(c[1], 2, 1e-9);
    EXPECT_NEAR(c[2], 3, 1e-9);
    ASSERT_EQ(in.size(), 9u);
    // A solid box has m (b^2 + c^2) / 12 about each axis through its centre: 50, 40 and 26 for the
    // sides 2, 3 and 4. Taken about the origin they would be larger, as the box is centred at (1,
    // 2, 3).
    EXPECT_NEAR(in[0], 24.0 * (9 + 16) / 12.0, 1e-7);  // about the centre
    EXPECT_NEAR(in[4], 24.0 * (4 + 16) / 12.0, 1e-7);
    EXPECT_NEAR(in[8], 24.0 * (4 + 9) / 12.0, 1e-7);
    EXPECT_NEAR(in[1], 0.0, 1e-7);
    // A cylinder and the area and boundary length of its top face.
    int cyl = makeCylinder(0, 0, 0, 1.0, 2.0);
    int a2 = 0, one = 1, lvl = t::MASS_AMOUNT;
    // Outputs that are not wanted may be null.
    MASSPR(&cyl, &one, &lvl, &acc, nullptr, &a2, nullptr, nullptr, nullptr, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(realsOf(a2)[0], 2 * kPi, 1e-9);
    int top = faceOfKind(cyl, t::CLASS_PLANE, true);
    int fa = 0, fp = 0, fopts[2] = {t::MASS_AMOUNT, t::MASS_PERIPHERY}, two = 2;
    // For a face the amount is its area, pi, and the periphery the length of its boundary, 2 pi.
    MASSPR(&top, &two, fopts, &acc, &fp, &fa, nullptr, nullptr, nullptr, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(realsOf(fa)[0], kPi, 1e-9);
    EXPECT_NEAR(realsOf(fp)[0], 2 * kPi, 1e-9);
    // Two bodies in a list: amounts add. An empty list: fault 82, nothing written.
    int lst = 0, typ = t::LIST_TYPE_TAG;
    CRLIST(&typ, &lst, &ifail);
    int a3 = 0;
    MASSPR(&lst, nullptr, nullptr, &acc, nullptr, &a3, nullptr, nullptr, nullptr, &ifail);
    EXPECT_EQ(ifail, t::FAULT_MASS_FAILED);
    EXPECT_EQ(a3, 0);
    int pair[2] = {body, cyl}, zero = 0;
    // Fills the same list that was refused while empty, so the next call differs in its contents
    // alone.
    PTTGLI(&lst, &zero, &two, pair, &ifail);
    MASSPR(&lst, nullptr, nullptr, &acc, nullptr, &a3, nullptr, nullptr, nullptr, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(realsOf(a3)[0], 24.0 + 2 * kPi, 1e-9);
}

TEST_F(EdspsGeometry, TolerancesAreExactUntilSet) {
    int body = makeBox(0, 0, 0, 1, 1, 1);
    int e = edges(body)[0], ifail = -1;
    double tol = 0;
    OUTLEN(&e, &tol, &ifail);
    ASSERT_EQ(ifail, 0);
    // The value an edge reports while no tolerance has been set on it; the reset below must bring
    // it back.
    EXPECT_EQ(tol, 1e-8);
    double wide = 1e-5;
    int changed = 0;
    SETLEN(&e, &wide, &changed, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> ch = listItems(changed);
    // Widening the edge widens its end vertices with it, and all three are reported as changed.
    ASSERT_EQ(ch.size(), 3u);  // the edge and its two vertices
    for (int x : ch) {
        OUTLEN(&x, &tol, &ifail);
        EXPECT_EQ(tol, 1e-5);
    }
    int result = 0;
    ASSERT_EQ(PK_EDGE_reset_precision(e, &result), 0);
    EXPECT_EQ(result, t::TOLERANCE_EXACT);
    OUTLEN(&e, &tol, &ifail);
    EXPECT_EQ(tol, 1e-8);
    int n = 0, *arr = nullptr;
    // Here the changed entities come as an array, the edge alone, which is freed with
    // PK_MEMORY_free.
    ASSERT_EQ(PK_EDGE_set_precision(e, 2e-6, &n, &arr), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(arr[0], e);
    PK_MEMORY_free(arr);
    double bad = -1;
    SETLEN(&e, &bad, nullptr, &ifail);
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
    int face = faces(body)[0];
    // A live tag of the wrong class is told apart from a bad precision value.
    EXPECT_EQ(PK_VERTEX_set_precision(face, 1e-6), t::FAULT_WRONG_CLASS);
}

TEST_F(EdspsGeometry, ExtremePointsOfEdgesAndFaces) {
    int cyl = makeCylinder(0, 0, 0, 2.0, 1.0);
    int e = edges(cyl)[0];
    // The later directions break ties left by the earlier ones. Along (1, 1, 0) a circle of radius
    // 2 has a single extreme, at 45 degrees: 2 / sqrt(2) = sqrt(2) in x and y.
    double d1[3] = {1, 1, 0}, d2[3] = {0, 0, 1}, d3[3] = {1, -1, 0}, pos[3];
    int topol = 0;
    ASSERT_EQ(PK_EDGE_find_extreme(e, d1, d2, d3, pos, &topol), 0);
    EXPECT_NEAR(pos[0], std::sqrt(2.0), 1e-7);
    EXPECT_NEAR(pos[1], std::sqrt(2.0), 1e-7);
    // The extreme is inside the edge, so the edge itself is named and not a vertex.
    EXPECT_EQ(topol, e);
    // Hides the helper box() for the rest of this test.
    int box = makeBox(0, 0, 0, 2, 2, 2);
    int top = faceOfKind(box, t::CLASS_PLANE, true);
    double up[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    // The whole top face ties along z; x narrows that to one edge and y to the corner (1, 1, 1),
    // so a vertex is returned.
    ASSERT_EQ(PK_FACE_find_extreme(top, up, x, y, pos, &topol), 0);
    EXPECT_NEAR(pos[0], 1, 1e-12);
    EXPECT_NEAR(pos[1], 1, 1e-12);
    EXPECT_NEAR(pos[2], 1, 1e-12);
    int cls = 0;
    PK_ENTITY_ask_class(topol, &cls);
    EXPECT_EQ(cls, t::CLASS_VERTEX);
    // The curved side face's extreme along x lies inside it.
    int side = faceOfKind(cyl, t::CLASS_CYLINDER, true);
    double dx[3] = {1, 0, 0}, dz[3] = {0, 0, -1}, dy[3] = {0, 1, 0};
    ASSERT_EQ(PK_FACE_find_extreme(side, dx, dz, dy, pos, &topol), 0);
    EXPECT_NEAR(pos[0], 2.0, 1e-9);
    EXPECT_NEAR(pos[2], 0.0, 1e-9);  // ties along the axis broken towards -z
}

TEST_F(EdspsGeometry, FreeCurvesTrimEqualityAndPolylines) {
    double c[3] = {0, 0, 0}, z[3] = {0, 0, 1}, r = 2.0;
    int circle = 0, ifail = -1;
    CRCICU(c, z, &r, &circle, &ifail);
    ASSERT_EQ(ifail, 0);
    int copy = 0, eq = -1;
    COPYEN(&circle, &copy, &ifail);
    ENEQGE(&circle, &copy, &eq, &ifail);
    ASSERT_EQ(ifail, 0);
    // The copy has a tag of its own, so the comparison is of geometry and not of tags.
    EXPECT_EQ(eq, 1);
    double r3 = 3.0;
    int bigger = 0;
    CRCICU(c, z, &r3, &bigger, &ifail);
    ENEQGE(&circle, &bigger, &eq, &ifail);
    EXPECT_EQ(eq, 0);
    // Trimmed: its own class, basis data read back.
    double a = 1.5 * kPi, b = 2.25 * kPi;
    int trimmed = 0;
    // The range runs past 2 pi, across the circle's start. It must be kept as given: reading back
    // 2.25 pi, not 0.25 pi, shows that nothing was wrapped.
    CRTRCU(&circle, &a, &b, &trimmed, &ifail);
    ASSERT_EQ(ifail, 0);
    int cls = 0;
    PK_ENTITY_ask_class(trimmed, &cls);
    EXPECT_EQ(cls, t::CLASS_TRIMMED_CURVE);
    int basis = 0;
    double sp[3], ep[3], s0 = 0, s1 = 0;
    OUTRCU(&trimmed, &basis, sp, ep, &s0, &s1, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(s0, a);
    EXPECT_EQ(s1, b);
    PK_ENTITY_ask_class(basis, &cls);
    EXPECT_EQ(cls, t::CLASS_CIRCLE);
    // At 1.5 pi the circle is at its lowest y, 2 sin(1.5 pi) = -2.
    EXPECT_NEAR(sp[1], -2.0, 1e-12);
    double params[2];
    int ends[2];
    ENCUPA(&trimmed, params, ends, nullptr, nullptr, &ifail);
    // Open although its basis circle is periodic.
    EXPECT_EQ(ends[0], t::FORM_OPEN);
    EXPECT_EQ(params[1], b);
    // Polyline of the whole circle: every chord within the tolerance, ends at the given point.
    double start[3] = {2, 0, 0}, chord = 1e-3, ang = 0;
    int poly = 0;
    // The same point as start and end asks for the full turn.
    OUCOCU(&circle, start, start, &chord, &ang, &ang, &poly, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<double> pts = realsOf(poly);
    // Three reals a point, so 30 reals are at least 10 points.
    ASSERT_GE(pts.size(), 30u);
    // A chord over the angle w strays r (1 - cos(w / 2)) from the arc; solving for a deviation of
    // 1e-3 gives w of about 0.0632. A full turn needs about 99.3 such chords, so the bound below
    // is 99 + 3 = 102 points: the polyline may not be much finer than the tolerance demands.
    double minAngle = 2 * std::acos(1 - chord / r);
    EXPECT_LE(pts.size() / 3, size_t(2 * kPi / minAngle) + 3);
    // Stops while a whole next point remains, since i + 5 is its z.
    for (size_t i = 0; i + 5 < pts.size(); i += 3) {
        // A chord is farthest from its arc at its midpoint, so testing there covers the whole
        // chord.
        double mx = 0.5 * (pts[i] + pts[i + 3]), my = 0.5 * (pts[i + 1] + pts[i + 4]);
        EXPECT_LE(r - std::hypot(mx, my), chord * 1.0001);
    }
    // Exact: the last point is the given end point itself, not a computed one near it.
    EXPECT_EQ(pts[pts.size() - 3], 2.0);
}

TEST_F(EdspsGeometry, BadTagsAndWrongClassesFaultWithoutOutput) {
    int body = makeBox(0, 0, 0, 1, 1, 1);
    // dead is a number that no entity in the session has, as opposed to face, which exists but is
    // of the wrong class for these calls.
    int face = faces(body)[0], dead = 999999, ifail = 0;
    int curve = 7, type = 7, sense = 7, one = 1;
    // The 5s and 7s are markers: a refused call must leave its outputs as they were.
    double p0[3] = {5, 5, 5}, p1[3], t0 = 5, t1;
    OUGEEF(&face, &one, &curve, &type, p0, p1, &t0, &t1, &sense, &ifail);
    EXPECT_EQ(ifail, t::FAULT_WRONG_CLASS);
    EXPECT_EQ(curve, 7);
    EXPECT_EQ(p0[0], 5);
    OUGEEF(&dead, &one, &curve, &type, p0, p1, &t0, &t1, &sense, &ifail);
    EXPECT_EQ(ifail, t::FAULT_NOT_AN_ENTITY);
    double params[2] = {5, 5};
    int ends[2], props = 0;
    ENCUPA(&face, params, ends, &props, nullptr, &ifail);
    EXPECT_EQ(ifail, t::FAULT_WRONG_CLASS);
    EXPECT_EQ(props, 0);
    int s = 0;
    OUTSUR(&body, &s, p0, p1, &t0, &t1, &sense, &ifail);
    EXPECT_EQ(ifail, t::FAULT_WRONG_CLASS);
    double m[16] = {};
    int tr = 0;
    // With a last entry of 0 there is nothing to divide by, so the matrix describes no transform.
    CRETFM(m, &tr, &ifail);  // w = 0
    EXPECT_EQ(ifail, t::FAULT_BAD_VALUE);
    EXPECT_EQ(tr, 0);
    int ents = 0;
    // p0 still holds its markers and serves as a valid point, so the dead tag is the one thing to
    // refuse.
    CLPTEN(p0, &dead, nullptr, nullptr, p1, params, &t0, &ents, nullptr, &ifail);
    EXPECT_EQ(ifail, t::FAULT_NOT_AN_ENTITY);
    EXPECT_EQ(ents, 0);
}
