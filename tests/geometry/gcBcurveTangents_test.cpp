// Vector lists for the loft routine: one vector per knot point (one fewer on a periodic
// section), lengths and senses from the reference, weights kept by the collapsed list, face
// directions in the face's tangent plane, and no list when a knot point is off every face.
#include "geometry/gcBcurve.h"
#include "brep/gcFace.h"
#include "tests/geometry/geomTestSupport.h"
#include "zepmfcu/suContainers.h"
#include "edsps/testSeam.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {

std::vector<double> reals(int list) {
    int n = 0, ifail = 0;
    gc_kernelCall([&] { COLIST(&list, &n, &ifail); });
    std::vector<double> v(static_cast<size_t>(n));
    int one = 1;
    if (n > 0) gc_kernelCall([&] { GTRLLI(&list, &one, &n, v.data(), &ifail); });
    return v;
}
void drop(int list) {
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&list, &ifail); });
}

class BcurveTangentsTest : public HoledBlockTest {
protected:
    // A periodic quadratic of three points (knots 0 .. 3: four distinct, the last repeating the
    // first point), and a clamped cubic in the top face z = 5 around the hole.
    void SetUp() override {
        HoledBlockTest::SetUp();
        double knots[] = {0, 1, 2, 3};
        double ctrl[] = {10, 0, 5, -5, 8, 5, -5, -8, 5};
        ring = gcBcurve_w::make(3, 3, 3, 1, knots, ctrl);
        double cknots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
        double cctrl[] = {8, -8, 5, 12, 0, 5, 8, 8, 5, 0, 10, 5, -8, 8, 5};
        section = gcBcurve_w::make(3, 4, 5, 0, cknots, cctrl);
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(section, nullptr);
    }
    gcBcurve_w* ring = nullptr;
    gcBcurve_w* section = nullptr;
};

TEST_F(BcurveTangentsTest, PeriodicSectionGivesOneVectorPerKnotPointButTheLast) {
    mgPoint_c ref(0, 0, 0);
    mgVector_c dir(0, 0, 2);
    int along = ring->makeTangentListAlongVector(&ref, &dir, 0, 0);
    std::vector<double> v = reals(along);
    ASSERT_EQ(v.size(), 9u);
    mgPoint_c* pts = nullptr;
    ASSERT_EQ(ring->getKnotPoints(&pts, nullptr), 4);
    for (int i = 0; i < 3; ++i) {
        // Along +z (d . dir = 0 here counts as not opposed) with the length |K - ref|.
        const double len = (pts[i] - ref).len();
        EXPECT_NEAR(v[size_t(3 * i + 2)], len, 1e-12);
        EXPECT_EQ(v[size_t(3 * i)], 0.0);
    }
    delete[] pts;
    drop(along);
}

TEST_F(BcurveTangentsTest, PerpendicularPartAndFlip) {
    mgPoint_c* pts = nullptr;
    ASSERT_EQ(section->getKnotPoints(&pts, nullptr), 3);
    // From a reference straight below the first knot point along dir: a null first vector.
    mgPoint_c ref(pts[0].x, pts[0].y, -20.0);
    mgVector_c dir(0, 0, 1);
    int perp = section->makeTangentListAlongVector(&ref, &dir, 1, 1);
    std::vector<double> v = reals(perp);
    ASSERT_EQ(v.size(), 9u);
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(v[size_t(x)], 0.0, 1e-12);
    // Others: minus the horizontal part of K - ref (flipped).
    EXPECT_NEAR(v[3], -(pts[1].x - ref.x), 1e-12);
    EXPECT_NEAR(v[4], -(pts[1].y - ref.y), 1e-12);
    EXPECT_NEAR(v[5], 0.0, 1e-12);
    // To another curve: length = distance to its point at the same parameter, sense of dir.
    double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    double lower[] = {8, -8, 0, 12, 0, 0, 8, 8, 0, 0, 10, 0, -8, 8, 0};
    gcBcurve_w* below = gcBcurve_w::make(3, 4, 5, 0, knots, lower);
    ASSERT_NE(below, nullptr);
    mgVector_c down(0, 0, -3);
    int toCurve = section->makeTangentListToCurve(below, &down, 0);
    std::vector<double> w = reals(toCurve);
    ASSERT_EQ(w.size(), 9u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[size_t(3 * i + 2)], 5.0, 1e-12);  // K - Q points up
    delete[] pts;
    drop(perp);
    drop(toCurve);
    below->destroy();
}

TEST_F(BcurveTangentsTest, CollapsedListKeepsWeights) {
    double knots[] = {0, 0, 0, 1, 1, 1};
    const double w = std::sqrt(0.5);
    double ctrl[] = {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1};  // a rational quarter circle
    gcBcurve_w* arc = gcBcurve_w::make(4, 3, 3, 0, knots, ctrl);
    ASSERT_NE(arc, nullptr);
    mgPoint_c apex(3, 4, 5);
    int list = arc->makeCollapsedCtrlPtList(&apex);
    std::vector<double> v = reals(list);
    ASSERT_EQ(v.size(), 12u);
    const double weights[] = {1, w, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v[size_t(4 * i)], 3.0);
        EXPECT_EQ(v[size_t(4 * i + 1)], 4.0);
        EXPECT_EQ(v[size_t(4 * i + 2)], 5.0);
        EXPECT_NEAR(v[size_t(4 * i + 3)], weights[i], 1e-15);
    }
    drop(list);
    arc->destroy();
}

TEST_F(BcurveTangentsTest, FaceDirectionsLieInTheFaceAndAKnotOffTheFacesGivesNoList) {
    suObList faces;
    faces.AddTail(reinterpret_cast<CObject*>(side));
    faces.AddTail(reinterpret_cast<CObject*>(top));
    mgPoint_c apex(0, 0, 9);
    int list = section->makeTangentListToPoint(&faces, &apex, 0);
    std::vector<double> v = reals(list);
    ASSERT_EQ(v.size(), 9u);
    mgPoint_c* pts = nullptr;
    double* params = nullptr;
    section->getKnotPoints(&pts, &params);
    for (int i = 0; i < 3; ++i) {
        const mgVector_c vec(v[size_t(3 * i)], v[size_t(3 * i + 1)], v[size_t(3 * i + 2)]);
        mgUnitVector_c tangent;
        section->getParamPnt(params[i], nullptr, nullptr, nullptr, &tangent);
        EXPECT_NEAR(vec.z(), 0.0, 1e-9);                      // in the top face's plane
        EXPECT_NEAR(vec % tangent, 0.0, 1e-9);                // across the section
        EXPECT_NEAR(vec.len(), (pts[i] - apex).len(), 1e-9);  // as long as K - apex
    }
    delete[] pts;
    delete[] params;
    drop(list);

    suObList sideOnly;
    sideOnly.AddTail(reinterpret_cast<CObject*>(side));
    const int before = edsps_live_entity_count();
    EXPECT_EQ(section->makeTangentListToPoint(&sideOnly, &apex, 0), 0);
    EXPECT_EQ(section->makeTangentListFromFaces(&sideOnly, section, 0, 1.0), 0);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

} // namespace
