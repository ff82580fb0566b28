// SP-curves and B-surface data in the kernel stand-in: a curve lying on a plane becomes an
// SP-curve over it and one off it is refused, tangent breaks are found at corner knots only,
// DELSEN takes curves alone, and OUBSPS gives back what CRBSPS took, periodic seams included.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace edspstest;
namespace t = edsps;

namespace {

class EdspsSpcurve : public RecordedSessionTest {};

int bcurve(int dim, int order, int n, std::vector<double> ctrl, std::vector<double> knots, bool periodic = false) {
    int nprops = periodic ? 1 : 0, prop = t::BCURVE_PERIODIC, curve = 0, ifail = -1;
    CRBSPC(&dim, &order, &n, ctrl.data(), knots.data(), &nprops, &prop, &curve, &ifail);
    EXPECT_EQ(ifail, 0);
    return curve;
}

int classOf(int entity) {
    int classes[10], count = 0, maxn = 10, ifail = -1;
    ENENTY(&entity, &maxn, classes, &count, &ifail);
    return ifail == 0 && count > 0 ? classes[count - 1] : 0;
}

TEST_F(EdspsSpcurve, CurveOnAPlaneBecomesAnSpcurveAndOneOffItIsRefused) {
    const int plane = planeSurface(0, 0, 2, 0, 0, 1);
    const int onPlane = bcurve(3, 3, 3, {0, 0, 2, 1, 2, 2, 3, 0, 2}, {0, 0, 0, 1, 1, 1});
    const int offPlane = bcurve(3, 3, 3, {0, 0, 2, 1, 2, 2.5, 3, 0, 2}, {0, 0, 0, 1, 1, 1});
    double tol = 1e-6;
    int one = 1, n = 0, list = 0, ifail = -1;
    CRSPTC(&plane, &onPlane, &tol, &one, &one, &n, &list, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(n, 1);
    const int sp = listItems(list)[0];
    EXPECT_EQ(classOf(sp), t::CLASS_SPCURVE);
    for (double s : {0.0, 0.3, 1.0}) {
        double p[3], q[3];
        int zero = 0;
        ENPOPC(&sp, &s, &zero, p, &ifail);
        ENPOPC(&onPlane, &s, &zero, q, &ifail);
        for (int x = 0; x < 3; ++x) EXPECT_NEAR(p[x], q[x], 1e-9);
    }
    const int before = edsps_live_entity_count();
    int list2 = 0;
    CRSPTC(&plane, &offPlane, &tol, &one, &one, &n, &list2, &ifail);
    EXPECT_EQ(ifail, t::FAULT_ALGORITHM);
    EXPECT_EQ(edsps_live_entity_count(), before + (list2 != 0 ? 1 : 0));
    // DELSEN: the SP-curve goes, the plane stays; a face is no curve.
    DELSEN(&sp, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_FALSE(alive(sp));
    EXPECT_TRUE(alive(plane));
    const int box = makeBox(0, 0, 0, 1, 1, 1);
    int face = faces(box)[0];
    DELSEN(&face, &ifail);
    EXPECT_EQ(ifail, t::FAULT_WRONG_CLASS);
}

TEST_F(EdspsSpcurve, TangentBreaksOnlyAtCorners) {
    // A cubic with triple knots at 1 (a corner) and 2 (control points collinear: no break).
    const int c = bcurve(3, 4, 10,
                         {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0, 4, 1, 0, 5, 1, 0, 6, 1, 0, 7, 1, 0, 8, 0, 0, 9, 0, 0},
                         {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3});
    int n = -1;
    double* breaks = nullptr;
    ASSERT_EQ(PK_BCURVE_find_g1_discontinuity(c, &n, &breaks), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(breaks[0], 1.0);
    EXPECT_EQ(PK_MEMORY_free(breaks), 0);
    int plane = planeSurface(0, 0, 0, 0, 0, 1);
    EXPECT_EQ(PK_BCURVE_find_g1_discontinuity(plane, &n, &breaks), t::FAULT_WRONG_CLASS);
}

TEST_F(EdspsSpcurve, BsurfaceDataComeBackAsGiven) {
    // Periodic in u with its seam knot doubled, clamped linear in v.
    std::vector<double> net;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 6; ++i) {
            const double a = i * 3.14159265358979 / 3.0;
            net.insert(net.end(), {4.0 * std::cos(a), 3.0 * std::sin(a), 2.0 * j});
        }
    std::vector<double> uk = {0, 1, 2, 3, 4, 6, 6}, vk = {0, 0, 1, 1};  // the seam listed once, then doubled
    int dim = 3, ou = 4, ov = 2, nu = 6, nv = 2, nopts = 1, opt = t::BSURF_PERIODIC_U, surface = 0, ifail = -1;
    CRBSPS(&dim, &ou, &ov, &nu, &nv, net.data(), uk.data(), vk.data(), &nopts, &opt, &surface, &ifail);
    ASSERT_EQ(ifail, 0);
    int netList = 0, uList = 0, vList = 0, propList = 0, d = 0, o1 = 0, o2 = 0, n1 = 0, n2 = 0, nprops = 0;
    OUBSPS(&surface, &netList, &d, &o1, &o2, &n1, &n2, &uList, &vList, &propList, &nprops, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(o1, 4);
    EXPECT_EQ(o2, 2);
    EXPECT_EQ(n1, 6);
    EXPECT_EQ(n2, 2);
    EXPECT_EQ(nprops, 1);
    EXPECT_EQ(realsOf(uList), uk);
    EXPECT_EQ(realsOf(vList), vk);
    std::vector<double> back = realsOf(netList);
    ASSERT_EQ(back.size(), net.size());
    for (size_t i = 0; i < net.size(); ++i) EXPECT_NEAR(back[i], net[i], 1e-15);
    int curve = bcurve(3, 2, 2, {0, 0, 0, 1, 0, 0}, {0, 0, 1, 1});
    OUBSPS(&curve, &netList, &d, &o1, &o2, &n1, &n2, &uList, &vList, &propList, &nprops, &ifail);
    EXPECT_EQ(ifail, t::FAULT_WRONG_CLASS);
}

}  // namespace
