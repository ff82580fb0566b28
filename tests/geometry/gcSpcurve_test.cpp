// SP-curves from 2D B-splines on a surface: split at tangent breaks, trimmed to the asked
// range, lying on the surface where the (u, v) data put them; empty ranges and bad data make
// nothing and leave nothing in the kernel.
#include "geometry/gcSpcurve.h"
#include "geometry/gcSurface.h"
#include "brep/gcBody.h"
#include "kernel/gcEntityList.h"
#include "tests/geometry/geomTestSupport.h"
#include "edsps/testSeam.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {

class SpcurveTest : public HoledBlockTest {
protected:
    // The hole's cylinder, radius 5 about z: (u, v) = (angle, height).
    void SetUp() override {
        HoledBlockTest::SetUp();
        cylinder = hole->getSurface()->tag();
        ASSERT_NE(cylinder, 0);
    }
    mgPoint_c onSurface(double u, double v) {
        double out[3] = {};
        int zero = 0, ifail = 0;
        gc_kernelCall([&] { ENPOPS(&cylinder, &u, &v, &zero, &zero, &zero, &zero, out, &ifail); });
        EXPECT_EQ(ifail, 0);
        return mgPoint_c(out[0], out[1], out[2]);
    }
    gcSurface_w* surface() { return as<gcSurface_w>(cylinder); }
    int cylinder = 0;
};

std::vector<gcCurve_w*> curvesOf(gcEntityList_c& list) {
    std::vector<gcCurve_w*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(as<gcCurve_w>(list.getAt(i)->tag()));
    return out;
}

TEST_F(SpcurveTest, CornerSplitsIntoTwoCurvesOnTheSurface) {
    // Two straight pieces in (u, v) meeting at a corner at parameter 1.
    double pts[] = {0.0, 0.0, 1.0, 1.0, 1.5, 3.0};
    double knots[] = {0, 0, 1, 2, 2};
    gcEntityList_c result;
    ASSERT_EQ(gcSpcurve_w::makeTrimmedSpcurve(surface(), 0, 2, 2, 3, pts, knots, 0, 0, 0, 0.0, 2.0, &result), 1) << gcBody_w::getIgesErrorCode(0);
    std::vector<gcCurve_w*> curves = curvesOf(result);
    ASSERT_EQ(curves.size(), 2u);
    const mgPoint_c ends[3] = {onSurface(0.0, 0.0), onSurface(1.0, 1.0), onSurface(1.5, 3.0)};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(curves[size_t(i)]->identity(), gcCurve_w::trimmedType());
        mgPoint_c a, b;
        curves[size_t(i)]->getEndPts(&a, &b);
        EXPECT_TRUE(geomtest::near(a, ends[i], 1e-6)) << i;
        EXPECT_TRUE(geomtest::near(b, ends[i + 1], 1e-6)) << i;
        // The middle lies on the cylinder.
        double range[2];
        curves[size_t(i)]->getEndParams(range, nullptr);
        mgPoint_c mid;
        curves[size_t(i)]->getParamPnt(0.5 * (range[0] + range[1]), &mid, nullptr, nullptr, nullptr);
        EXPECT_NEAR(std::hypot(mid.x, mid.y), 5.0, 1e-6);
    }
    // A smooth cubic is one piece; with subrange only [0.5, 1.5] of it is made.
    double cubic[] = {0.0, 0.0, 0.5, 0.5, 1.0, 0.7, 1.5, 2.0};
    double cknots[] = {0, 0, 0, 0, 2, 2, 2, 2};
    gcEntityList_c smooth;
    ASSERT_EQ(gcSpcurve_w::makeTrimmedSpcurve(surface(), 0, 2, 4, 4, cubic, cknots, 0, 0, 0, 0.0, 2.0, &smooth), 1);
    EXPECT_EQ(smooth.count(), 1);
    gcEntityList_c part;
    ASSERT_EQ(gcSpcurve_w::makeTrimmedSpcurve(surface(), 1, 2, 4, 4, cubic, cknots, 0, 0, 1, 0.5, 1.5, &part), 1);
    ASSERT_EQ(part.count(), 1);
    EXPECT_EQ(cknots[0], 0.0);  // the caller's data stay as given
}

TEST_F(SpcurveTest, EmptyRangeAndBadDataMakeNothing) {
    gcBody_w::setIgesErrorCount(0);
    gcBody_w::setIgesErrorCode(0, 0);
    const int before = edsps_live_entity_count();
    double pts[] = {0.0, 0.0, 1.0, 1.0, 1.5, 3.0};
    double knots[] = {0, 0, 1, 2, 2};
    gcEntityList_c result;
    EXPECT_EQ(gcSpcurve_w::makeTrimmedSpcurve(surface(), 0, 2, 2, 3, pts, knots, 0, 0, 0, 1.0, 1.0 + 1e-9, &result),
              0);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 0);  // no record for an empty range
    double decreasing[] = {0, 0, 2, 1, 2};
    EXPECT_EQ(gcSpcurve_w::makeTrimmedSpcurve(surface(), 0, 2, 2, 3, pts, decreasing, 0, 0, 0, 0.0, 2.0, &result),
              0);
    EXPECT_EQ(gcBody_w::getIgesErrorCount(), 1);
    EXPECT_EQ(gcBody_w::getIgesErrorCode(0), edsps::FAULT_BAD_VALUE);
    EXPECT_EQ(gcSpcurve_w::makeTrimmedSpcurve(surface(), 1, 2, 1, 3, pts, knots, 0, 0, 0, 0.0, 2.0, &result), 0);
    int count = -1;
    EXPECT_EQ(gcSpcurve_w::makeSubrangedSpcurve(surface(), nullptr, nullptr, nullptr, pts, knots, 0, 0, 0.5, 0.5,
                                                &count, &result),
              0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(result.count(), 0);
    result.destroy();
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(SpcurveTest, DestroyCurveOnlyKeepsTheSurface) {
    double pts[] = {0.0, 0.0, 1.0, 1.0};
    double knots[] = {0, 0, 1, 1};
    gcEntityList_c result;
    int count = 0, dim = 2, order = 2, n = 2;
    ASSERT_EQ(gcSpcurve_w::makeSubrangedSpcurve(surface(), &dim, &order, &n, pts, knots, 0, 0, 0.25, 0.75, &count,
                                                &result),
              0);
    ASSERT_EQ(count, 1);
    gcSpcurve_w* sp = as<gcSpcurve_w>(result.getAt(0)->tag());
    EXPECT_EQ(sp->identity(), gcCurve_w::surfaceParametricType());
    EXPECT_NEAR(pts[0], 0.25, 1e-12);  // the piece replaced the caller's data
    sp->destroyCurveOnly();
    EXPECT_EQ(sp->identity(), -1);
    EXPECT_EQ(surface()->identity(), gcSurface_w::cylinderType());
}

} // namespace
