// A chamfer needs both face outputs: without either it is refused before the body is touched,
// and the same edge then takes the chamfer normally.
#include "tests/support/bodyFixtures.h"
#include "features/gcFillet.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

using namespace zep::fixtures;

// Block 40 x 30 x 20 centred at the origin; the chamfered edge runs along z at (20, 15).
constexpr double kX = 40, kY = 30, kZ = 20;

int verticalEdgeAt(int body, double x, double y) {
    for (int e : edgesOf(body)) {
        Box b = boxOf(e);
        if (std::fabs(b.lo[0] - x) < 1e-7 && std::fabs(b.hi[0] - x) < 1e-7 && std::fabs(b.lo[1] - y) < 1e-7 &&
            std::fabs(b.hi[1] - y) < 1e-7 && b.hi[2] - b.lo[2] > 1e-6)
            return e;
    }
    return 0;
}

using ChamferOutputsTest = KernelSessionTest;

TEST_F(ChamferOutputsTest, AMissingFaceOutputIsRefusedAndLeavesTheBodyAsItWas) {
    const int block = zep::fixtures::block(kX, kY, kZ);
    const int edge = verticalEdgeAt(block, kX / 2, kY / 2);
    ASSERT_NE(edge, 0);
    gcBody_w* body = as<gcBody_w>(block);
    const double volume = measuredVolume(block);
    ASSERT_NEAR(volume, kX * kY * kZ, 1e-6);

    gcFace_w *first = nullptr, *second = nullptr;
    struct Case {
        const char* what;
        gcFace_w** first;
        gcFace_w** second;
    } cases[] = {
        {"no first face output", nullptr, &second},
        {"no second face output", &first, nullptr},
        {"no face outputs", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        gcEntityList_c edges, newFaces, faults;
        edges.add(as<gcTopEnt_w>(edge));
        int blendFault = 0, faultEnt2 = 0;
        EXPECT_EQ(velChamferEdge(&edges, nullptr, 2.0, 3.0, c.first, c.second, &newFaces, nullptr, nullptr, &faults,
                                 &blendFault, &faultEnt2, 0),
                  1057)
            << c.what;
        EXPECT_EQ(body->getNumberFaces(), 6) << c.what;
        EXPECT_NEAR(measuredVolume(block), volume, 1e-9) << c.what;
        EXPECT_EQ(newFaces.count(), 0) << c.what;
    }

    // Nothing was left attached: the same edge chamfers as usual with both outputs given.
    gcEntityList_c edges, newFaces, faults;
    edges.add(as<gcTopEnt_w>(edge));
    int blendFault = 0, faultEnt2 = 0;
    ASSERT_EQ(velChamferEdge(&edges, nullptr, 2.0, 3.0, &first, &second, &newFaces, nullptr, nullptr, &faults,
                             &blendFault, &faultEnt2, 0),
              0);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(body->getNumberFaces(), 7);
    EXPECT_NEAR(measuredVolume(block), volume - 0.5 * 2.0 * 3.0 * kZ, 1e-6);
}

} // namespace
