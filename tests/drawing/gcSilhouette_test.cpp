// Silhouettes of faces captured as edges, their start and end faces, and silhouette records.
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "drawing/gcSilhouetteCapture.h"
#include "drawing/gcSilhouettesInternal.h"
#include "edsps/graphicsTokens.h"
#include "edsps/ki.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKernelLock.h"
#include "mfc/CPtrArray.h"
#include "tests/drawing/silhouetteTestSupport.h"
#include "tests/support/bodyFixtures.h"
#include "zepmfcu/suContainers.h"
#include <gtest/gtest.h>

using namespace zep::fixtures;

namespace {

class SilhouetteTest : public KernelSessionTest {};

} // namespace

// The view runs along y, so the silhouettes lie where the side's normal is square to y, at x = 5
// and x = -5. Both ways of getting them are tried on the same face.
TEST_F(SilhouetteTest, CylinderSeenSideOnHasTwoLinesAlongItsLength) {
    const int body = cylinder(5.0, 20.0);
    ASSERT_NE(body, 0);
    gcFace_w* side = zep::drawing::firstFaceOfType(body, gcSurface_w::cylinderType());
    ASSERT_NE(side, nullptr);
    gcPlane_w* front = zep::drawing::planeThroughOrigin(mgVector_c(0, 1, 0));
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(gc_faceHasSilhouettes(side, front), 1);

    suPtrArray edges;
    side->getSilhouettes(front, edges);
    ASSERT_EQ(edges.GetSize(), 2);
    // getSilhouettes must end the capture before it returns, or later graphics output would still
    // be collected.
    EXPECT_EQ(gc_silhouetteCaptureActive(), 0);
    double xs[2];
    for (int i = 0; i < 2; ++i) {
        gcEdge_w* e = static_cast<gcEdge_w*>(edges[i]);
        mgPoint_c p, q;
        ASSERT_EQ(e->getEndPts(&p, &q), 2);
        zep::drawing::expectSideOnCylinderLine(p, q);
        xs[i] = p.x;
        gcFace_w *start = nullptr, *end = nullptr;
        // The start and end faces follow the order of getEndPts: start touches p and end touches
        // q.
        ASSERT_EQ(gc_GetSilhStartEndFaces(e, side, 1e-5, &start, &end), 1);
        // The caps at the line's two ends.
        const gcFace_w* capAtP = as<gcFace_w>(flatFaceAt(body, 2, p.z < q.z ? 0.0 : 20.0));
        // The direction of the line is not fixed, so the caps are picked by comparing z. With p.z
        // = 20 and q.z = 0, capAtP is the cap at 20 and capAtQ the one at 0.
        const gcFace_w* capAtQ = as<gcFace_w>(flatFaceAt(body, 2, p.z < q.z ? 20.0 : 0.0));
        EXPECT_EQ(start, capAtP);
        EXPECT_EQ(end, capAtQ);
    }
    // The helper accepts either sign of x, so two copies of one line would pass it; opposite signs
    // prove the lines are distinct.
    EXPECT_NEAR(xs[0], -xs[1], 1e-6);
    // The array holds bare pointers and does not delete the edges, so the test destroys them
    // itself.
    for (int i = 0; i < 2; ++i) static_cast<gcEdge_w*>(edges[i])->destroy();

    // The older generator gives the straight pieces, and their projections onto the plane.
    CPtrArray lines, projected;
    side->oldGenerateAllSilhLinesOnAPlane(zep::drawing::planeThroughOrigin(mgVector_c(0, 1, 0)), &lines, &projected);
    ASSERT_EQ(lines.GetSize(), 2);
    ASSERT_EQ(projected.GetSize(), 2);
    mgPoint_c p, q;
    static_cast<gcEdge_w*>(projected[0])->getEndPts(&p, &q);
    // The plane is y = 0, so a projected end must have no y left, whichever of the two lines comes
    // first.
    EXPECT_NEAR(p.y, 0.0, 1e-9);
}

TEST_F(SilhouetteTest, FacesWithoutSilhouettes) {
    const int blk = block();
    const int cyl = cylinder(5.0, 20.0);
    ASSERT_NE(blk, 0);
    ASSERT_NE(cyl, 0);
    // The normal is oblique to all the block's faces, so none is seen edge-on; a flat face has one
    // normal throughout and so no line where it turns away from the view.
    gcPlane_w* front = zep::drawing::planeThroughOrigin(mgVector_c(1, 1, 0.5));
    for (int f : facesOf(blk)) {
        EXPECT_EQ(gc_faceHasSilhouettes(as<gcFace_w>(f), front), 0);
        suPtrArray edges;
        as<gcFace_w>(f)->getSilhouettes(front, edges);
        EXPECT_EQ(edges.GetSize(), 0);
    }
    // A cylinder seen along its axis.
    gcFace_w* side = zep::drawing::firstFaceOfType(cyl, gcSurface_w::cylinderType());
    // Along the axis the whole side is edge-on: its normals are all square to z, so no single line
    // separates front from back.
    gcPlane_w* top = zep::drawing::planeThroughOrigin(mgVector_c(0, 0, -1));
    EXPECT_EQ(gc_faceHasSilhouettes(side, top), 0);
    suPtrArray edges;
    side->getSilhouettes(top, edges);
    EXPECT_EQ(edges.GetSize(), 0);
    // Bad input.
    EXPECT_EQ(gc_faceHasSilhouettes(nullptr, top), 0);
    EXPECT_EQ(gc_faceHasSilhouettes(side, nullptr), 0);
    side->getSilhouettes(nullptr, edges);
    // A face wrapped from tag 0 stands for no kernel entity. The array is still empty from the
    // call above, so one size check at the end covers these calls as well.
    gc_wrap<gcFace_w>(0)->getSilhouettes(top, edges);
    side->oldGenerateAllSilhLinesOnAPlane(nullptr, nullptr, nullptr);
    EXPECT_EQ(edges.GetSize(), 0);
    gcFace_w* s = nullptr;
    // With no edge the call returns 0 and leaves the outputs null; one variable serves for both
    // since neither should be set.
    EXPECT_EQ(gc_GetSilhStartEndFaces(nullptr, side, 1e-5, &s, &s), 0);
    EXPECT_EQ(s, nullptr);
}

TEST_F(SilhouetteTest, SegmentRecordsBecomeEdges) {
    using namespace edsps;
    struct Case {
        int code;
        std::vector<double> values;
        bool makes;
    };
    // Values run in a fixed order for each code. The arc's 13 are centre (3), axis (3), radius
    // (1), start (3) and end (3); the ellipse arc's 17 are centre, two axes, two radii, start and
    // end. A full ellipse makes no edge, and a line with 3 values lacks its second end.
    const Case cases[] = {
        {GEOM_LINE, {0, 0, 0, 3, 4, 0}, true},
        {GEOM_ARC, {0, 0, 0, 0, 0, 1, 2, 2, 0, 0, 0, 2, 0}, true},
        {GEOM_CIRCLE, {0, 0, 0, 0, 0, 1, 2}, true},
        {GEOM_ELLIPSE_ARC, {0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 2, 3, 0, 0, 0, 2, 0}, true},
        {GEOM_POLYLINE, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0}, true},
        {GEOM_ELLIPSE, {0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 2}, false},
        {GEOM_LINE, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // The count is taken from the vector, so a short record is honestly labelled and must be
        // turned down by its count, not by reading past the values.
        gcEdge_w* e = gc_segmentToEdge(gcSilhSegment_s{c.code, static_cast<int>(c.values.size()), c.values});
        EXPECT_EQ(e != nullptr, c.makes) << c.code;
        if (e) e->destroy();
    }
    // The line's length; the arc a quarter of a circle of radius 2.
    gcEdge_w* line = gc_segmentToEdge(gcSilhSegment_s{GEOM_LINE, 6, {0, 0, 0, 3, 4, 0}});
    // From (0, 0, 0) to (3, 4, 0) is a 3-4-5 triangle, hence 5.
    EXPECT_NEAR(line->curveLength(), 5.0, 1e-9);
    line->destroy();
    gcEdge_w* arc = gc_segmentToEdge(gcSilhSegment_s{GEOM_ARC, 13, cases[1].values});
    // Counter-clockwise about +z from (2, 0, 0) to (0, 2, 0) is 2 * pi / 2 = pi. Going the other
    // way round would give 3 * pi, so this checks the sense as well as the radius.
    EXPECT_NEAR(arc->curveLength(), M_PI, 1e-6);
    arc->destroy();
}

TEST_F(SilhouetteTest, CurveCarriesItsSilhouetteRecord) {
    gcEdge_w* e = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(1, 0, 0));
    ASSERT_NE(e, nullptr);
    gcCurve_w* curve = e->getCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getSilhBaseFace(), nullptr);
    EXPECT_EQ(curve->getSilhData(), nullptr);
    int owner = 0, component = 0;
    // The tag names no face made here; the record only has to hand the same wrapper back.
    gcFace_w* face = gc_wrap<gcFace_w>(12345);
    // Owner and component are kept as addresses, so both variables must outlive the uses of the
    // record below.
    gcSilhCurveData_c* data = gcSilhCurveData_c::get(e, face, &owner, &component);
    ASSERT_EQ(curve->assignSilhDataAttribute(data), 1);
    EXPECT_EQ(curve->getSilhData(), data);
    EXPECT_EQ(curve->getSilhBaseFace(), face);
    EXPECT_EQ(curve->getSilhEdge(), e);
    EXPECT_EQ(curve->getSilhOwner(), &owner);
    EXPECT_EQ(curve->getSilhComponent(), &component);

    // A replaced curve that is still alive is destroyed.
    gcEdge_w* other = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(0, 2, 0));
    // Copies are used because setCurve may destroy what it replaces, and the edge's own curve must
    // survive until the edge is destroyed.
    gcCurve_w* first = other->getCurve()->copy();
    gcCurve_w* second = other->getCurve()->copy();
    data->setCurve(first);
    data->setCurve(second);
    EXPECT_EQ(first->isValid(), 0);
    EXPECT_EQ(data->curve, second);
    // Destroyed first so that the record holds a dead curve when it is next replaced.
    second->destroy();
    data->setCurve(nullptr);  // a dead curve is left alone
    delete data;
    e->destroy();
    other->destroy();
}
