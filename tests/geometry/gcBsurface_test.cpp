// B-surface wrapper: made from flat nets and nets in rows, read back through every reader, the
// degenerate-net rule with its IGES record, capacity tests, refinement on a copy, and no kernel
// entity left by refused input.
#include "geometry/gcBsurface.h"
#include "brep/gcBody.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <vector>

using namespace zep::fixtures;

namespace {

// Builds B-surfaces from flat point and knot arrays, reads them back through the wrapper's readers
// and compares the result with the input. Net supplies a ready valid input that a test can alter
// before calling make, and at turns a surface and a parameter pair into a point for geometric
// comparison. Surfaces go through keep into one list, which TearDown empties into the kernel by
// destroying each. Tests of refused or temporary work take the live entity count before the call
// and compare it afterwards, so nothing else may create an entity in between.
class BsurfaceTest : public KernelSessionTest {
protected:
    // The surfaces are destroyed before the base teardown, so the destroy calls still run inside
    // the session the fixture set up.
    void TearDown() override {
        for (gcSurface_w* s : made) s->destroy();
        KernelSessionTest::TearDown();
    }
    // Null passes through unrecorded, so a call that may fail can be wrapped directly inside an
    // assertion. The list does not look for duplicates: a surface handed in twice would be
    // destroyed twice.
    gcSurface_w* keep(gcSurface_w* s) {
        if (s) made.push_back(s);
        return s;
    }
    std::vector<gcSurface_w*> made;
};

// A 4 x 3 net over x in 0..3, y in 0..2, z a bump; cubic in u, quadratic in v.
struct Net {
    // Each knot vector must hold count plus order values: 4 + 4 = 8 in u and 3 + 3 = 6 in v. A
    // test that changes a count has to change the points and knots with it.
    int nu = 4, nv = 3;
    std::vector<double> pts, uKnots{0, 0, 0, 0, 1, 1, 1, 1}, vKnots{0, 0, 0, 2, 2, 2};
    Net() {
        // The u index runs fastest, so point (i, j) starts at pts[3 * (j * nu + i)]. For i = 3, j
        // = 2 that is pts[33], holding (3, 2, 2).
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) pts.insert(pts.end(), {double(i), double(j), double((i % 2) * j)});
    }
    // The arguments are the doubles per point, the orders in u and v (degree plus one), the
    // counts, the data, and one periodic flag per direction.
    gcBsurface_w* make() { return gcBsurface_w::make(3, 4, 3, nu, nv, pts.data(), uKnots.data(), vKnots.data(), 0, 0); }
};

mgPoint_c at(const gcSurface_w* s, double u, double v) {
    mgPoint_c p;
    EXPECT_EQ(s->evaluate(u, v, 0, 0, 0, &p, nullptr, nullptr), 1);
    return p;
}

TEST_F(BsurfaceTest, MadeSurfaceReadsBackThroughEveryReader) {
    Net n;
    gcBsurface_w* s = n.make();
    ASSERT_NE(s, nullptr);
    keep(s);
    // The flags start at -1, not 0, so a reader that leaves them alone is noticed: the four summed
    // below would give -4.
    int orders[2], counts[2], rational = -1, periodic[2] = {-1, -1}, closed[2] = {-1, -1};
    ASSERT_EQ(s->getBSurfaceInfo(orders, counts, &rational, periodic, closed), 1);
    EXPECT_EQ(orders[0], 4);
    EXPECT_EQ(orders[1], 3);
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(rational, 0);
    EXPECT_EQ(periodic[0] + periodic[1] + closed[0] + closed[1], 0);

    // 4 x 3 points of three coordinates make 36 doubles, while the reader is told the number of
    // points, 12.
    std::vector<double> pts(36), uk(8), vk(6);
    ASSERT_EQ(s->getBSurfaceData(12, pts.data(), 8, uk.data(), 6, vk.data(), 0, nullptr), 1);
    EXPECT_EQ(pts, n.pts);
    EXPECT_EQ(uk, n.uKnots);
    EXPECT_EQ(vk, n.vKnots);
    // A weight count for a non-rational surface, or a wrong point count: nothing copied.
    std::vector<double> untouched(36, -7.0), w(12);
    EXPECT_EQ(s->getBSurfaceData(12, untouched.data(), 8, uk.data(), 6, vk.data(), 12, w.data()), 0);
    EXPECT_EQ(s->getBSurfaceData(11, untouched.data(), 8, uk.data(), 6, vk.data(), 0, nullptr), 0);
    EXPECT_EQ(untouched, std::vector<double>(36, -7.0));

    int nuK = 0, nvK = 0, ou = 0, ov = 0, per[2] = {-1, -1};
    double *ku = nullptr, *kv = nullptr;
    // The reader allocates both knot arrays and returns their lengths. The comparisons below build
    // vectors from those lengths, so a wrong count fails as well as a wrong value.
    s->getKnotVectors(&nuK, &nvK, &ku, &kv, per, &ou, &ov);
    ASSERT_NE(ku, nullptr);
    EXPECT_EQ(std::vector<double>(ku, ku + nuK), n.uKnots);
    EXPECT_EQ(std::vector<double>(kv, kv + nvK), n.vKnots);
    EXPECT_EQ(per[0] + per[1], 0);
    // Both arrays belong to the caller and come from new[].
    delete[] ku;
    delete[] kv;

    // Flat data: all of it with room enough; one knot short stops after the counts.
    int dim = 0, o1 = 0, o2 = 0, c1 = 0, c2 = 0, p1 = -1, p2 = -1;
    std::vector<double> fu(8), fv(8), fnet(36);
    // The first capacity, 8, serves both knot vectors, and 36 counts doubles in the net, not
    // points.
    ASSERT_EQ(s->getDataArrays(8, 36, 0, nullptr, nullptr, &dim, &o1, &o2, &c1, &c2, &p1, &p2, fu.data(), fv.data(),
                               fnet.data(), 0), 1);
    EXPECT_EQ(fnet, n.pts);
    EXPECT_EQ(dim, 3);
    std::vector<double> su(8, -1.0), sv(8, -1.0), snet(36, -1.0);
    // Cleared so that the 4 and 3 expected below can only come from the short call, which reports
    // the sizes even though it returns 0.
    c1 = c2 = 0;
    // Capacity 7 is enough for the 6 v knots but not for the 8 u knots. Neither the knots nor the
    // net may then be partly filled.
    EXPECT_EQ(s->getDataArrays(7, 36, 0, nullptr, nullptr, &dim, &o1, &o2, &c1, &c2, &p1, &p2, su.data(), sv.data(),
                               snet.data(), 0), 0);
    EXPECT_EQ(c1, 4);
    EXPECT_EQ(c2, 3);
    EXPECT_EQ(su, std::vector<double>(8, -1.0));
    EXPECT_EQ(snet, std::vector<double>(36, -1.0));
}

// Each case asks the degenerate test on its own first and then goes through make, which must reach
// the same verdict.
TEST_F(BsurfaceTest, DegenerateNetsAreRefusedWithIgesCodeAndNoEntity) {
    struct Case {
        const char* what;
        int nu, nv;
        std::vector<double> pts;
        bool degenerate;
    };
    // A column is the run of points over v at one u index. In the third case the first column
    // spans only 1e-9 and the second repeats (1, 0, 0), so both count as one point. In the fourth
    // the second column runs from (1, 0, 0) to (1, 1, 0), and one open column is enough to accept
    // the net.
    const std::vector<Case> cases = {
        {"single v row", 2, 1, {0, 0, 0, 1, 0, 0}, true},
        {"no u index", 0, 2, {}, true},
        {"every column one point", 2, 2, {0, 0, 0, 1, 0, 0, 0, 0, 1e-9, 1, 0, 0}, true},
        {"one column open", 2, 2, {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0}, false},
    };
    std::vector<double> knots{0, 0, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The IGES code and count are static state shared by all bodies, so they are cleared for
        // each case or the previous one would show through.
        gcBody_w::setIgesErrorCode(0, 0);
        gcBody_w::setIgesErrorCount(0);
        std::vector<double> pts = c.pts;
        // The case without a u index has no coordinates; the padding gives data() real storage to
        // point at.
        pts.resize(std::max<size_t>(pts.size(), 3));
        // The wrapper has tag 0: the check reads only its arguments and needs no surface in the
        // kernel.
        EXPECT_EQ(gc_wrap<gcBsurface_w>(0)->isPolyhedronDegenerate(3, c.nu, c.nv, pts.data()), c.degenerate ? 1 : 0);
        EXPECT_EQ(gcBody_w::getIgesErrorCode(0), c.degenerate ? -50 : 0);
        // The check above has already recorded -50, so the code is cleared to show that make
        // records it too. The count is left alone, so the 1 expected below covers both calls
        // together.
        gcBody_w::setIgesErrorCode(0, 0);
        const int before = edsps_live_entity_count();
        gcBsurface_w* s = gcBsurface_w::make(3, 2, 2, c.nu, c.nv, pts.data(), knots.data(), knots.data(), 0, 0);
        if (c.degenerate) {
            EXPECT_EQ(s, nullptr);
            EXPECT_EQ(gcBody_w::getIgesErrorCode(0), -50);
            EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);
            EXPECT_EQ(edsps_live_entity_count(), before);
        } else {
            EXPECT_NE(keep(s), nullptr);
        }
    }
    // Knots the kernel refuses: null, nothing left.
    Net n;
    // The length is still right at 8, but 0.5 after 1 makes the knots decrease.
    n.uKnots = {0, 0, 0, 0, 1, 0.5, 1, 1};
    const int before = edsps_live_entity_count();
    EXPECT_EQ(n.make(), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(BsurfaceTest, DataArraysOfOtherSurfacesAndOfPeriodicOnes) {
    gcSurface_w* plane = keep(gc_wrap<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1)));
    // This views the plane's tag as a B-surface, to reach getDataArrays on a surface that has no
    // net of its own. It is not passed to keep because plane, on the same tag, already is.
    auto* asB = gc_wrap<gcBsurface_w>(plane->tag());
    double ur[2] = {-1, 2}, vr[2] = {0, 3};
    int dim = -1, ou = -1, ov = -1, nu = -1, nv = -1, pu = -1, pv = -1;
    std::vector<double> uk(64), vk(64), net(4096);
    EXPECT_EQ(asB->getDataArrays(64, 4096, 0, ur, vr, &dim, &ou, &ov, &nu, &nv, &pu, &pv, uk.data(), vk.data(),
                                 net.data(), 0), 0);
    EXPECT_EQ(dim + ou + ov + nu + nv, -5);  // nothing written
    // With the third argument 1 the plane is turned into B-surface data over the ranges ur and vr,
    // where the call above with 0 refused.
    ASSERT_EQ(asB->getDataArrays(64, 4096, 1, ur, vr, &dim, &ou, &ov, &nu, &nv, &pu, &pv, uk.data(), vk.data(),
                                 net.data(), 1), 1);
    int zero = 0;
    gcBsurface_w* approx =
        gcBsurface_w::make(dim, ou, ov, nu, nv, net.data(), uk.data(), vk.data(), zero, zero);
    ASSERT_NE(keep(approx), nullptr);
    for (double u : {-1.0, 0.5, 2.0})
        for (double v : {0.0, 1.7, 3.0}) {
            mgPoint_c p;
            // The returned knots need not run over ur and vr, so the parameters are mapped
            // linearly. The last of the nu + ou knots is at index nu + ou - 1; u = 0.5 gives (0.5
            // + 1) / 3 = 0.5, the middle of the knot range.
            EXPECT_EQ(approx->evaluate(uk[0] + (u + 1) / 3 * (uk[size_t(nu + ou - 1)] - uk[0]),
                                       vk[0] + v / 3 * (vk[size_t(nv + ov - 1)] - vk[0]), 0, 0, 0, &p, nullptr, nullptr),
                      1);
            EXPECT_NEAR(p.z, 0.0, 0.01);
        }

    // A tube periodic in u comes out clamped with the seam point repeated.
    std::vector<double> tube, tk{0, 1, 2, 3, 4, 5, 6}, lin{0, 0, 1, 1};
    // Six points, 60 degrees apart, form each ring and the first is not repeated at the end. In
    // the periodic direction 6 points go with 7 knots, one per span boundary.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 6; ++i)
            tube.insert(tube.end(), {10 * std::cos(i * geomtest::kPi / 3), 10 * std::sin(i * geomtest::kPi / 3), 5.0 * j});
    gcBsurface_w* t = gcBsurface_w::make(3, 4, 2, 6, 2, tube.data(), tk.data(), lin.data(), 1, 0);
    ASSERT_NE(keep(t), nullptr);
    int per[2] = {0, 0}, orders[2], counts[2];
    ASSERT_EQ(t->getBSurfaceInfo(orders, counts, nullptr, per, nullptr), 1);
    EXPECT_EQ(per[0], 1);
    EXPECT_EQ(per[1], 0);
    const int before = edsps_live_entity_count();
    ASSERT_EQ(t->getDataArrays(64, 4096, 0, nullptr, nullptr, &dim, &ou, &ov, &nu, &nv, &pu, &pv, uk.data(), vk.data(),
                               net.data(), 0), 1);
    // Clamping is done on a temporary surface, which must be gone when the call returns.
    EXPECT_EQ(edsps_live_entity_count(), before);
    // The flag still reports the source as periodic, although the arrays now describe a clamped
    // net: 6 spans plus degree 3 give 9 points.
    EXPECT_EQ(pu, 1);
    EXPECT_EQ(nu, 9);
    EXPECT_EQ(nv, 2);
    // The periodic flags are 0 here because the arrays are clamped; passing pu on would contradict
    // the knots.
    gcBsurface_w* clamped = gcBsurface_w::make(3, ou, ov, nu, nv, net.data(), uk.data(), vk.data(), 0, 0);
    ASSERT_NE(keep(clamped), nullptr);
    // The same u goes to both surfaces, so clamping must keep the parameters as well as the shape.
    for (double u : {0.0, 1.3, 4.5})
        for (double v : {0.0, 0.6}) EXPECT_TRUE(geomtest::near(at(t, u, v), at(clamped, u, v), 1e-9));
    // Too small a net capacity: 0, and the temporary surface gone.
    const int beforeShort = edsps_live_entity_count();
    // The clamped net needs 9 * 2 * 3 = 54 doubles and 53 are offered. The unclamped net would
    // need only 36, so the capacity has to be tested after clamping.
    EXPECT_EQ(t->getDataArrays(64, 9 * 2 * 3 - 1, 0, nullptr, nullptr, &dim, &ou, &ov, &nu, &nv, &pu, &pv, uk.data(),
                               vk.data(), net.data(), 0), 0);
    EXPECT_EQ(edsps_live_entity_count(), beforeShort);
}

TEST_F(BsurfaceTest, RationalDataSplitsWeightsAndIsNotRaised) {
    // Bilinear rational patch: weighted coordinates, then the weight.
    std::vector<double> net{0, 0, 0, 1, 2, 0, 0, 2, 0, 1, 0, 1, 2, 2, 2, 2}, k{0, 0, 1, 1};
    // Dimension 4 makes the surface rational. The second point, stored as (2, 0, 0) with weight 2,
    // lies at (1, 0, 0).
    gcBsurface_w* s = gcBsurface_w::make(4, 2, 2, 2, 2, net.data(), k.data(), k.data(), 0, 0);
    ASSERT_NE(keep(s), nullptr);
    int rational = 0;
    ASSERT_EQ(s->getBSurfaceInfo(nullptr, nullptr, &rational, nullptr, nullptr), 1);
    EXPECT_EQ(rational, 1);
    std::vector<double> pts(12), w(4), uk(4), vk(4);
    // A rational surface must be read with room for its weights; a weight count of 0 is refused.
    EXPECT_EQ(s->getBSurfaceData(4, pts.data(), 4, uk.data(), 4, vk.data(), 0, nullptr), 0);
    ASSERT_EQ(s->getBSurfaceData(4, pts.data(), 4, uk.data(), 4, vk.data(), 4, w.data()), 1);
    EXPECT_EQ(w, (std::vector<double>{1, 2, 1, 2}));
    EXPECT_EQ(pts[3], 2.0);  // point 1 as the kernel holds it: x times the weight
    // The patch is linear in u, yet being rational it comes back as the same object, so it must
    // not be kept a second time.
    EXPECT_EQ(s->raiseLinearUToCubic(0), s);
}

TEST_F(BsurfaceTest, BilinearIsRaisedToCubicAndRefinedOnACopy) {
    std::vector<double> net{0, 0, 0, 3, 0, 1, 0, 2, 0, 3, 2, 2}, uk{0, 0, 5, 5}, vk{0, 0, 1, 1};
    gcBsurface_w* s = gcBsurface_w::make(3, 2, 2, 2, 2, net.data(), uk.data(), vk.data(), 0, 0);
    ASSERT_NE(keep(s), nullptr);
    gcSurface_w* raised = keep(s->raiseLinearUToCubic(0));
    ASSERT_NE(raised, nullptr);
    ASSERT_NE(raised, static_cast<gcSurface_w*>(s));
    // The raised surface runs over 0..1 in u while the original runs over 0..5, so t = 0.5 is
    // compared with u = 2.5.
    for (double t : {0.0, 0.25, 0.5, 1.0})
        for (double v : {0.0, 0.4, 1.0}) EXPECT_TRUE(geomtest::near(at(raised, t, v), at(s, 5 * t, v), 1e-12));

    int dim = 0, ou = 0, ov = 0, nu = 0, nv = 0, per[2] = {-1, -1};
    double *ku = nullptr, *kv = nullptr, **weights = nullptr;
    mgPoint_c** rows = nullptr;
    // Raising to cubic gives 4 points in u, and the knot inserted at 0.5 makes it 5. The v
    // direction keeps its 2.
    gcSurface_w* refined = s->getCntrlPtsNet(0.5, 1, 1, 1, &dim, &ou, &ov, &nu, &nv, per, &ku, &kv, &rows, &weights);
    ASSERT_NE(keep(refined), nullptr);
    ASSERT_NE(refined, static_cast<gcSurface_w*>(s));
    EXPECT_EQ(ou, 4);
    EXPECT_EQ(nu, 5);
    EXPECT_EQ(nv, 2);
    EXPECT_EQ(std::vector<double>(ku, ku + nu + ou), (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(weights, nullptr);
    // Rows are indexed by v first and then u; clamped ends keep the corner point of the original
    // net.
    EXPECT_TRUE(geomtest::near(rows[1][4], mgPoint_c(3, 2, 2)));
    for (double t : {0.1, 0.5, 0.9}) EXPECT_TRUE(geomtest::near(at(refined, t, 0.3), at(s, 5 * t, 0.3), 1e-12));
    int counts[2];
    ASSERT_EQ(s->getBSurfaceInfo(nullptr, counts, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(counts[0], 2);  // the surface it was called on stays bilinear

    // The rows rebuild the refined surface; the release deletes every array.
    gcSurface_w* rebuilt = keep(gcBsurface_w::makeFromNet(dim, ou, ov, nu, nv, rows, nullptr, ku, kv, per, 1));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(geomtest::near(at(rebuilt, 0.7, 0.2), at(refined, 0.7, 0.2), 1e-12));
}

TEST_F(BsurfaceTest, MultipleInnerKnotsPerDirection) {
    Net n;  // no inner knot in either direction
    gcBsurface_w* plain = n.make();
    ASSERT_NE(keep(plain), nullptr);
    EXPECT_EQ(plain->hasMultipleInnerKnots(0), 0);
    EXPECT_EQ(plain->hasMultipleInnerKnots(1), 0);
    // Because u runs fastest, two more v rows can simply be appended to the existing points. Five
    // rows of order 3 need 8 knots.
    n.nv = 5;
    for (int j = 3; j < 5; ++j)
        for (int i = 0; i < 4; ++i) n.pts.insert(n.pts.end(), {double(i), double(j), 0.0});
    n.vKnots = {0, 0, 0, 1, 1, 2, 2, 2};  // an inner double knot in v
    gcBsurface_w* doubled = n.make();
    keep(doubled);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->hasMultipleInnerKnots(0), 0);
    // Argument 1 asks about v. Only the repeated 1 counts; the triple values at the ends belong to
    // clamping, as the plain net shows.
    EXPECT_EQ(doubled->hasMultipleInnerKnots(1), 1);
}

} // namespace
