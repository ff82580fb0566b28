// Vertex chamfers: a block corner cut along the plane through the points at d1, d2, d3 on its
// three edges loses d1 d2 d3 / 6 (the disc used directly); the inner corner of a notch is
// filled by as much (the corner piece); chamfers larger than the edges allow, and a kernel
// fault, give 12067 with the body as it was and nothing left behind.
#include "tests/support/bodyFixtures.h"
#include "features/gcVertexChamfer.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace {

using namespace zep::fixtures;

// The chamfer plane through the three points: its centroid p, unit normal n, a reference
// direction s in it, and a disc radius that covers the triangle.
struct ChamferPlane {
    double p[3], n[3], s[3];
    double radius = 0.0;
};

ChamferPlane planeThrough(const mgPoint_c& a, const mgPoint_c& b, const mgPoint_c& c) {
    ChamferPlane cp;
    mgPoint_c centre((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3);
    mgUnitVector_c n((b - a) * (c - a));
    mgUnitVector_c s(a - centre);
    cp.p[0] = centre.x;
    cp.p[1] = centre.y;
    cp.p[2] = centre.z;
    n.get(cp.n);
    s.get(cp.s);
    for (const mgPoint_c* q : {&a, &b, &c}) cp.radius = std::max(cp.radius, (*q - centre).len() * 1.01);
    return cp;
}

class VertexChamferTest : public KernelSessionTest {
protected:
    void TearDown() override {
        edsps_seam_clear();
        KernelSessionTest::TearDown();
    }
    // Cuts the corner (40, 30, 20) of the block 40 x 30 x 20 with the disc.
    gcBody_w* cutCorner(int block, double d1, double d2, double d3, gcFace_w** face, utStatus_c* status) {
        ChamferPlane cp = planeThrough(mgPoint_c(40 - d1, 30, 20), mgPoint_c(40, 30 - d2, 20), mgPoint_c(40, 30, 20 - d3));
        return velVertexChamfer(as<gcBody_w>(block), cp.p, cp.radius, nullptr, cp.n, cp.s, nullptr, 1, nullptr, face,
                                status, 0);
    }
};

TEST_F(VertexChamferTest, DiscCutsTheCornerOff) {
    const struct {
        double d1, d2, d3;
    } rows[] = {{4, 6, 5}, {10, 10, 10}, {39, 29, 19}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.d1);
        int block = boxFromTo(0, 0, 0, 40, 30, 20);
        const int mark = tagMark();
        gcFace_w* face = nullptr;
        utStatus_c status;
        gcBody_w* result = cutCorner(block, r.d1, r.d2, r.d3, &face, &status);
        ASSERT_EQ(result, as<gcBody_w>(block));
        EXPECT_TRUE(status.isOk());
        EXPECT_NEAR(measuredVolume(block), 24000.0 - r.d1 * r.d2 * r.d3 / 6.0, 1e-6);
        EXPECT_EQ(facesOf(block).size(), 7u);
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->isPointOn(mgPoint_c(40 - r.d1 / 3, 30 - r.d2 / 3, 20 - r.d3 / 3), 1e-6));
        EXPECT_TRUE(liveBodiesSince(mark, block).empty());  // the disc and the corner are gone
        deleteEntity(block);
    }
}

// A chamfer reaching past an edge's far end, or a disc too small to cut the corner off: 12067
// severity 2, the block whole with its faces, nothing left; likewise for a corner piece at this
// convex corner and when the boolean faults.
TEST_F(VertexChamferTest, ChamferThatDoesNotFitLeavesTheBody) {
    const struct {
        double d1, d2, d3, radiusScale;
    } rows[] = {{45, 6, 5, 1.0}, {4, 35, 5, 1.0}, {40, 30, 20, 1.0}, {4, 6, 5, 0.3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.d1 + r.d2 + r.radiusScale);
        int block = boxFromTo(0, 0, 0, 40, 30, 20);
        const std::vector<int> faces = facesOf(block);
        const int mark = tagMark();
        ChamferPlane cp =
            planeThrough(mgPoint_c(40 - r.d1, 30, 20), mgPoint_c(40, 30 - r.d2, 20), mgPoint_c(40, 30, 20 - r.d3));
        gcFace_w* face = nullptr;
        utStatus_c status;
        EXPECT_EQ(velVertexChamfer(as<gcBody_w>(block), cp.p, cp.radius * r.radiusScale, nullptr, cp.n, cp.s, nullptr,
                                   1, nullptr, &face, &status, 0),
                  nullptr);
        EXPECT_EQ(status.getMessageId(), gcMsgVertexChamferFailed);
        EXPECT_EQ(status.getSeverity(), utSeverityWarning);
        EXPECT_EQ(face, nullptr);
        EXPECT_NEAR(measuredVolume(block), 24000.0, 1e-6);
        EXPECT_EQ(facesOf(block), faces);
        EXPECT_TRUE(liveBodiesSince(mark, block).empty());
        deleteEntity(block);
    }
    // A corner piece at a convex corner would add nothing.
    int convex = boxFromTo(0, 0, 0, 40, 30, 20);
    const std::vector<int> convexFaces = facesOf(convex);
    gcEntityList_c around;
    for (int f : convexFaces) {
        Box b = boxOf(f);
        if (b.hi[0] > 40 - 1e-7 && b.hi[1] > 30 - 1e-7 && b.hi[2] > 20 - 1e-7 &&
            (b.lo[0] > 40 - 1e-7 || b.lo[1] > 30 - 1e-7 || b.lo[2] > 20 - 1e-7))
            around.add(as<gcTopEnt_w>(f));
    }
    ASSERT_EQ(around.count(), 3);
    ChamferPlane cp = planeThrough(mgPoint_c(36, 30, 20), mgPoint_c(40, 24, 20), mgPoint_c(40, 30, 15));
    double vertex[3] = {40, 30, 20};
    int before = tagMark();
    utStatus_c convexStatus;
    EXPECT_EQ(velVertexChamfer(as<gcBody_w>(convex), cp.p, cp.radius, cp.p, cp.n, cp.s, vertex, 0, &around, nullptr,
                               &convexStatus, 0),
              nullptr);
    EXPECT_EQ(convexStatus.getMessageId(), gcMsgVertexChamferFailed);
    EXPECT_NEAR(measuredVolume(convex), 24000.0, 1e-6);
    EXPECT_EQ(facesOf(convex), convexFaces);
    EXPECT_TRUE(liveBodiesSince(before, convex).empty());
    deleteEntity(convex);

    int block = boxFromTo(0, 0, 0, 40, 30, 20);
    const int mark = tagMark();
    edsps_seam_arm("BOPBYS", edsps::FAULT_BOOLEAN_FAILED);
    utStatus_c status;
    EXPECT_EQ(cutCorner(block, 4, 6, 5, nullptr, &status), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgVertexChamferFailed);
    EXPECT_NEAR(measuredVolume(block), 24000.0, 1e-6);
    EXPECT_TRUE(liveBodiesSince(mark, block).empty());
}

// The cube [0, 20]^3 less the notch [10, 20]^3: at the inner vertex (10, 10, 10) the corner piece
// bounded by the three notch faces fills the corner, adding d1 d2 d3 / 6.
class NotchChamferTest : public VertexChamferTest {
protected:
    void SetUp() override {
        VertexChamferTest::SetUp();
        body = boxFromTo(0, 0, 0, 20, 20, 20);
        ASSERT_EQ(subtract(body, boxFromTo(10, 10, 10, 20, 20, 20)), 1);
        for (int axis = 0; axis < 3; ++axis)
            for (int f : facesOf(body)) {
                Box b = boxOf(f);
                if (std::fabs(b.lo[axis] - 10) < 1e-7 && std::fabs(b.hi[axis] - 10) < 1e-7) notchFaces.add(as<gcTopEnt_w>(f));
            }
        mark = tagMark();
    }
    gcBody_w* fill(double d1, double d2, double d3, gcFace_w** face, utStatus_c* status) {
        ChamferPlane cp = planeThrough(mgPoint_c(10 + d1, 10, 10), mgPoint_c(10, 10 + d2, 10), mgPoint_c(10, 10, 10 + d3));
        // Beyond the vertex, so that the piece reaches past it; q on the triangle's cap.
        double p2[3] = {10 - 0.5 * (cp.p[0] - 10), 10 - 0.5 * (cp.p[1] - 10), 10 - 0.5 * (cp.p[2] - 10)};
        return velVertexChamfer(as<gcBody_w>(body), cp.p, cp.radius, cp.p, cp.n, cp.s, p2, 0, &notchFaces, face, status,
                                0);
    }
    int body = 0, mark = 0;
    gcEntityList_c notchFaces;
};

TEST_F(NotchChamferTest, CornerPieceFillsTheInnerCorner) {
    ASSERT_EQ(notchFaces.count(), 3);
    gcFace_w* face = nullptr;
    utStatus_c status;
    ASSERT_EQ(fill(3, 4, 5, &face, &status), as<gcBody_w>(body));
    EXPECT_TRUE(status.isOk());
    EXPECT_NEAR(measuredVolume(body), 7000.0 + 3.0 * 4.0 * 5.0 / 6.0, 1e-6);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->isPointOn(mgPoint_c(11, 10 + 4.0 / 3, 10 + 5.0 / 3), 1e-6));
    EXPECT_TRUE(liveBodiesSince(mark, body).empty());
}

// A corner piece wider than the notch faces: no piece is cut out, 12067, the body whole.
TEST_F(NotchChamferTest, CornerPieceLargerThanTheFacesFails) {
    const std::vector<int> faces = facesOf(body);
    gcFace_w* face = nullptr;
    utStatus_c status;
    EXPECT_EQ(fill(15, 4, 5, &face, &status), nullptr);
    EXPECT_EQ(status.getMessageId(), gcMsgVertexChamferFailed);
    EXPECT_EQ(status.getSeverity(), utSeverityWarning);
    EXPECT_NEAR(measuredVolume(body), 7000.0, 1e-6);
    EXPECT_EQ(facesOf(body), faces);
    EXPECT_TRUE(liveBodiesSince(mark, body).empty());
}

}  // namespace
