// What the silhouette tests share: kernel view planes through the origin, the face of a
// test body to look at, and the lines a side-on cylinder must give.
#pragma once
#include "brep/gcFace.h"
#include "edsps/ki.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "tests/support/bodyFixtures.h"
#include <gtest/gtest.h>
#include <cmath>

namespace zep::drawing {

inline gcPlane_w* planeThroughOrigin(mgVector_c normal) {
    double root[3] = {0.0, 0.0, 0.0};
    int p = 0, ifail = 0;
    gc_kernelCall([&] { CRPLSU(root, normal, &p, &ifail); });
    return ifail == 0 ? gc_wrap<gcPlane_w>(p) : nullptr;
}

// The first face of body whose surface is of the given type, or null.
inline gcFace_w* firstFaceOfType(int body, int type) {
    for (int f : fixtures::facesOf(body))
        if (fixtures::as<gcFace_w>(f)->getSurface()->identity() == type) return fixtures::as<gcFace_w>(f);
    return nullptr;
}

// A silhouette line p-q of the radius 5, height 20 cylinder seen along y: along z at
// x = +-5, y = 0, over the full height.
inline void expectSideOnCylinderLine(const mgPoint_c& p, const mgPoint_c& q) {
    EXPECT_NEAR(std::fabs(p.x), 5.0, 1e-6);
    EXPECT_NEAR(p.y, 0.0, 1e-6);
    EXPECT_NEAR(q.x, p.x, 1e-6);
    EXPECT_NEAR(std::fabs(q.z - p.z), 20.0, 1e-6);
}

} // namespace zep::drawing
