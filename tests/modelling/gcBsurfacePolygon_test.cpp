// The control polygon of a B-surface: per row a wire per u segment and a cross per control point,
// at the poles of a rational net, nothing for surfaces of other kinds.
#include "geometry/gcBsurface.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "mathgeom/mgPoint.h"
#include "tests/support/bodyFixtures.h"
#include "tests/support/pointChecks.h"
#include "zepmfcu/suContainers.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zep::fixtures;
using zep::checks::near;

namespace {

class BsurfacePolygonTest : public KernelSessionTest {
protected:
    void TearDown() override {
        for (INT_PTR k = 0; k < bodies.GetSize(); ++k) static_cast<gcBody_w*>(bodies[k])->destroy();
        KernelSessionTest::TearDown();
    }
    suPtrArray bodies;
};

TEST_F(BsurfacePolygonTest, RowsOfSegmentsAndCrossesAtThePoles) {
    // 4 x 3 net, rational: weight 2 on the middle row, so the kernel holds that row doubled.
    std::vector<double> net, poles, uk{0, 0, 0, 0, 1, 1, 1, 1}, vk{0, 0, 0, 1, 1, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            const double w = j == 1 ? 2.0 : 1.0, p[3] = {2.0 * i, 3.0 * j, double(i * j % 3)};
            net.insert(net.end(), {p[0] * w, p[1] * w, p[2] * w, w});
            poles.insert(poles.end(), p, p + 3);
        }
    gcBsurface_w* s = gcBsurface_w::make(4, 4, 3, 4, 3, net.data(), uk.data(), vk.data(), 0, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->makePolygonNet(&bodies), 1);
    ASSERT_EQ(bodies.GetSize(), 21);  // 3 rows x (3 segments + 4 crosses)
    int wires = 0;
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
        const std::vector<int> edges = edgesOf(static_cast<gcBody_w*>(bodies[k])->tag());
        if (edges.size() != 1) continue;  // a cross has three edges
        ++wires;
        mgPoint_c a, b;
        as<gcEdge_w>(edges[0])->getEndPts(&a, &b);
        bool onRow = false;  // the segment joins neighbouring poles of one row
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const mgPoint_c p(&poles[size_t((j * 4 + i) * 3)]), q(&poles[size_t((j * 4 + i + 1) * 3)]);
                onRow = onRow || (near(a, p, 1e-9) && near(b, q, 1e-9)) || (near(a, q, 1e-9) && near(b, p, 1e-9));
            }
        EXPECT_TRUE(onRow);
    }
    EXPECT_EQ(wires, 9);
    s->destroy();

    gcSurface_w* plane = gc_wrap<gcSurface_w>(planeSurface(0, 0, 0, 0, 0, 1));
    EXPECT_EQ(gc_wrap<gcBsurface_w>(plane->tag())->makePolygonNet(&bodies), 0);
    EXPECT_EQ(bodies.GetSize(), 21);
    plane->destroy();
}

} // namespace
