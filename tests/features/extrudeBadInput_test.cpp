// Bad input to the extrusion: a self-intersecting profile and an up-to face the sweep never
// meets. Each gives its status, leaves no body behind and the target as it was.
#include "tests/features/extrudeSupport.h"
#include "edsps/ki.h"
#include "kernel/gcKernelLock.h"
#include <array>

using namespace zep::extrude;

namespace {
const mgUnitVector_c up(0, 0, 1);

// A closed chain of straight edges through the corners (z = 0) scribed onto a minimum body:
// the kernel gives the closed chain a face on its plane. 0 when the kernel refuses.
int polygonProfile(const std::vector<std::array<double, 2>>& corners) {
    int body = minimumBody(corners[0][0], corners[0][1], 0.0);
    for (size_t i = 0; i < corners.size() && body != 0; ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        double p[3] = {a[0], a[1], 0.0}, q[3] = {b[0], b[1], 0.0}, d[3] = {b[0] - a[0], b[1] - a[1], 0.0};
        int line = 0, edges = 0, faces = 0, ifail = 0;
        gc_kernelCall([&] { CRLICU(p, d, &line, &ifail); });
        if (ifail == 0) gc_kernelCall([&] { SCRIBE(&body, &line, p, q, &edges, &faces, &ifail); });
        if (ifail != 0) {
            deleteEntity(body);
            return 0;
        }
    }
    return body;
}

// The side face of a cylinder standing far beside the block.
int sideFaceOfDistantCylinder() {
    const double base[3] = {60, 0, 0}, axis[3] = {0, 0, 1};
    int c = cylinderAlong(5.0, 40.0, base, axis);
    for (int f : facesOf(c))
        if (as<gcFace_w>(f)->isCylindrical()) return f;
    return 0;
}
}  // namespace

TEST_F(ExtrudeTest, BadProfilesAndUnreachableEndsLeaveNoBodyAndTheTargetAsItWas) {
    struct Case {
        const char* what;
        bool bowTie;
        gcEndSpecType_e type;
        int message;
    } cases[] = {
        {"a profile whose edges cross", true, gcEndBlind, 10052},
        {"up to a face the sweep never meets", false, gcEndUpToEntity, 10725},
    };
    for (const Case& c : cases) {
        int solid = block(10, 20, 30);
        int profile = c.bowTie ? polygonProfile({{-5, -5}, {5, 5}, {5, -5}, {-5, 5}}) : squareProfile();
        ASSERT_NE(profile, 0) << c.what;
        ASSERT_EQ(bodyType(profile), gcBody_w::sheetBodyType()) << c.what;
        int endFace = c.bowTie ? 0 : sideFaceOfDistantCylinder();
        gcEndSpec_c ends;
        ASSERT_TRUE(fillEnd(ends, c.type, endFace ? as<gcTopEnt_w>(endFace) : nullptr, 5.0).isOk()) << c.what;
        gcEntityList_c results;
        int from = minimumBody();
        utStatus_c st = run(body(solid), {profile}, up, ends, results);
        EXPECT_EQ(st.getMessageId(), c.message) << c.what;
        EXPECT_EQ(st.getSeverity(), utSeverityWarning) << c.what;
        EXPECT_EQ(results.count(), 0) << c.what;
        EXPECT_EQ(liveBodiesSince(from).size(), 0u) << c.what << ": every body made was deleted";
        EXPECT_NEAR(volumeOf(body(solid)), 6000.0, 1e-6) << c.what;
        EXPECT_EQ(body(solid)->getNumberFaces(), 6) << c.what;
        profiles.removeAll();
    }
}
