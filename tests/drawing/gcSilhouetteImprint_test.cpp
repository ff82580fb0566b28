// Silhouettes imprinted as parting lines on a sheet copy of a face.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "drawing/gcSilhouettes.h"
#include "edsps/ki.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKernelLock.h"
#include "tests/drawing/silhouetteTestSupport.h"
#include "tests/support/bodyFixtures.h"
#include "zepmfcu/suContainers.h"
#include <gtest/gtest.h>

using namespace zep::fixtures;

namespace {

class SilhouetteImprintTest : public KernelSessionTest {
protected:
    static gcFace_w* side(int body) { return zep::drawing::firstFaceOfType(body, gcSurface_w::cylinderType()); }
};

} // namespace

TEST_F(SilhouetteImprintTest, CylinderSeenSideOnGivesItsTwoLinesWithTheirCaps) {
    const int body = cylinder(5.0, 20.0);
    gcFace_w* face = side(body);
    ASSERT_NE(face, nullptr);
    const std::vector<int> facesBefore = facesOf(body);
    suPtrArray edges, ends;
    face->getSilhouettes(zep::drawing::planeThroughOrigin(mgVector_c(0, 1, 0)), 1e-5, edges, nullptr, &ends);
    ASSERT_EQ(edges.GetSize(), 2);
    ASSERT_EQ(ends.GetSize(), 4);
    double xs[2];
    for (int i = 0; i < 2; ++i) {
        gcEdge_w* e = static_cast<gcEdge_w*>(edges[i]);
        mgPoint_c p, q;
        ASSERT_EQ(e->getEndPts(&p, &q), 2);
        zep::drawing::expectSideOnCylinderLine(p, q);
        xs[i] = p.x;
        // Start and end faces: the caps the line's ends lie on, in that order.
        EXPECT_EQ(ends[2 * i], as<gcFace_w>(flatFaceAt(body, 2, p.z < q.z ? 0.0 : 20.0)));
        EXPECT_EQ(ends[2 * i + 1], as<gcFace_w>(flatFaceAt(body, 2, p.z < q.z ? 20.0 : 0.0)));
        // Each is the one edge of a wire body of its own, apart from the cylinder.
        gcBody_w* wire = e->getBody();
        ASSERT_NE(wire, nullptr);
        EXPECT_NE(gc_tagOf(wire), body);
        EXPECT_EQ(bodyType(gc_tagOf(wire)), 5604);
    }
    EXPECT_NEAR(xs[0], -xs[1], 1e-6);
    EXPECT_EQ(facesOf(body), facesBefore);  // the imprint went onto a copy
}

TEST_F(SilhouetteImprintTest, EdgesNotSpanningTheFaceAreDropped) {
    const int body = cylinder(5.0, 20.0);
    gcFace_w* face = side(body);
    suPtrArray edges;
    // A line off the face already in the array is tested too and removed.
    gcEdge_w* stray = gcEdge_w::make(mgPoint_c(20, 0, 0), mgPoint_c(30, 0, 0));
    ASSERT_NE(stray, nullptr);
    edges.Add(stray);
    face->getSilhouettes(zep::drawing::planeThroughOrigin(mgVector_c(1, 0, 0)), 1e-5, edges, nullptr, nullptr);
    ASSERT_EQ(edges.GetSize(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_NE(edges[i], stray);
}

TEST_F(SilhouetteImprintTest, FacesWithoutSilhouettesOrBadInputAddNothing) {
    const int body = cylinder(5.0, 20.0);
    gcFace_w* face = side(body);
    gcFace_w* cap = as<gcFace_w>(flatFaceAt(body, 2, 0.0));
    struct Case {
        gcFace_w* face;
        gcPlane_w* plane;
    } cases[] = {
        {face, zep::drawing::planeThroughOrigin(mgVector_c(0, 0, 1))},  // seen along the axis
        {cap, zep::drawing::planeThroughOrigin(mgVector_c(0, 1, 0))},   // a plane face
        {face, nullptr},
        {nullptr, zep::drawing::planeThroughOrigin(mgVector_c(0, 1, 0))},
    };
    for (const Case& c : cases) {
        suPtrArray edges, ends;
        c.face->getSilhouettes(c.plane, 1e-5, edges, nullptr, &ends);
        EXPECT_EQ(edges.GetSize(), 0);
        EXPECT_EQ(ends.GetSize(), 0);
    }
    EXPECT_EQ(facesOf(body).size(), 3u);
}
