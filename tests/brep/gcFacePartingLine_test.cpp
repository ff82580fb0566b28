// Services of the imprinted silhouettes: sheets of face copies, parting lines imprinted on
// faces, the scaled face tolerance and wire bodies on an edge's curve.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcSurface.h"
#include "kernel/gcFaceId.h"
#include "mathgeom/mgPoint.h"
#include "tests/support/bodyFixtures.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>

using namespace zep::fixtures;

namespace {

// Exercises operations that copy faces and edges into new bodies or split faces in place, on
// blocks and cylinders that each test builds for itself. Sheets and wires are separate bodies, so
// their tests count the faces or edges of the source again afterwards, whereas imprinting changes
// the body it is given. Refusals come back in two ways: the makers return null, while
// imprintPartingLine sets a status and leaves its output arrays empty. The class itself only adds
// a search for the first cylindrical face of a body, which has to run before an imprint splits
// that face in two.
class PartingLineTest : public KernelSessionTest {
protected:
    gcFace_w* sideOf(int body) {
        for (int f : facesOf(body))
            if (as<gcFace_w>(f)->getSurface()->identity() == gcSurface_w::cylinderType()) return as<gcFace_w>(f);
        return nullptr;
    }
};

} // namespace

TEST_F(PartingLineTest, SheetFromFacesCopiesAndDropsFaceIdsOnRequest) {
    const int body = block();
    gcFace_w* top = as<gcFace_w>(flatFaceAt(body, 2, 15.0));
    ASSERT_NE(top, nullptr);
    // The id is put on the source face, so its presence or absence on the copy shows what the drop
    // flag did.
    ASSERT_NE(gcFaceIdAttrib_w::makeFaceIdAttribute(top, nullptr, 7), nullptr);
    for (int drop : {0, 1}) {
        gcSheet_w* sheet = gcSheet_w::makeFromFaces(&top, 1, drop);
        ASSERT_NE(sheet, nullptr);
        const int tag = gc_tagOf(sheet);
        EXPECT_EQ(bodyType(tag), 5602);
        ASSERT_EQ(facesOf(tag).size(), 1u);
        const bool hasId = gcFaceIdAttrib_w::getFromEntity(as<gcFace_w>(facesOf(tag)[0])) != nullptr;
        // With drop at 0 the copied face still carries the id; with 1 it does not. The source
        // keeps its id in the first round, so the second starts from the same state.
        EXPECT_EQ(hasId, drop == 0);
        sheet->destroy();
    }
    EXPECT_EQ(facesOf(body).size(), 6u);  // the source is untouched
    // A null array, a count of zero and an entity that is not a face are each refused with null.
    EXPECT_EQ(gcSheet_w::makeFromFaces(nullptr, 1, 1), nullptr);
    EXPECT_EQ(gcSheet_w::makeFromFaces(&top, 0, 1), nullptr);
    gcFace_w* notAFace = as<gcFace_w>(body);
    EXPECT_EQ(gcSheet_w::makeFromFaces(&notAFace, 1, 1), nullptr);
}

TEST_F(PartingLineTest, CylinderSideGetsItsTwoSilhouetteLinesImprinted) {
    const int body = cylinder(5.0, 20.0);
    gcFace_w* side = sideOf(body);
    ASSERT_NE(side, nullptr);
    // The silhouette lies where the surface normal is perpendicular to this direction. On a
    // cylinder about z that means a normal along x, which gives the two lines x = 5 and x = -5 at
    // y = 0.
    mgUnitVector_c dir(0, 1, 0);
    suPtrArray faces, flags, edges;
    utStatus_c status;
    gcFace_w::imprintPartingLine(1, &side, dir, 0.0, -1.0, &faces, &flags, &edges, &status);
    EXPECT_TRUE(status.isOk());
    ASSERT_EQ(edges.GetSize(), 2);
    ASSERT_EQ(faces.GetSize(), 2);
    ASSERT_EQ(flags.GetSize(), 2);
    EXPECT_NE(flags[0], flags[1]);  // one half on each side of the parting line
    // The side and two caps make 3 faces, and the two lines divide the side into halves, which
    // makes 4.
    EXPECT_EQ(facesOf(body).size(), 4u);
    for (int i = 0; i < 2; ++i) {
        mgPoint_c p, q;
        ASSERT_EQ(static_cast<gcEdge_w*>(edges[i])->getEndPts(&p, &q), 2);
        EXPECT_NEAR(std::fabs(p.x), 5.0, 1e-6);
        EXPECT_NEAR(p.y, 0.0, 1e-6);
        EXPECT_NEAR(q.x, p.x, 1e-6);
        // Each line spans the full height of 20, so it reaches from one cap to the other; either
        // end may come first.
        EXPECT_NEAR(std::fabs(q.z - p.z), 20.0, 1e-6);
    }
}

TEST_F(PartingLineTest, NoPartingLineReportsAndAppendsNothing) {
    const int body = cylinder(5.0, 20.0);
    gcFace_w* side = sideOf(body);
    gcFace_w* cap = as<gcFace_w>(flatFaceAt(body, 2, 0.0));
    mgUnitVector_c axis(0, 0, 1), across(1, 0, 0);
    struct Case {
        gcFace_w* face;
        mgUnitVector_c* dir;
    } cases[] = {{side, &axis}, {cap, &across}, {cap, &axis}};
    // None of the three has a line where the face turns away from the direction. The side seen
    // along its axis and the cap seen edge-on have normals perpendicular to it everywhere, and the
    // cap seen along the axis has them parallel to it everywhere.
    for (const Case& c : cases) {
        gcFace_w* f = c.face;
        suPtrArray faces, flags, edges;
        utStatus_c status;
        gcFace_w::imprintPartingLine(1, &f, *c.dir, 0.0, 0.0, &faces, &flags, &edges, &status);
        EXPECT_EQ(status.getMessageId(), 11083);
        EXPECT_EQ(status.getSeverity(), utSeverityWarning);
        // Sizes cannot be negative, so a sum of 0 means that all three arrays are empty.
        EXPECT_EQ(faces.GetSize() + flags.GetSize() + edges.GetSize(), 0);
    }
    EXPECT_EQ(facesOf(body).size(), 3u);
    utStatus_c status;
    // With no faces to work on, the output arrays may be null and the same message is reported.
    gcFace_w::imprintPartingLine(0, nullptr, axis, 0.0, 0.0, nullptr, nullptr, nullptr, &status);
    EXPECT_EQ(status.getMessageId(), 11083);
}

TEST_F(PartingLineTest, ScaledToleranceFollowsTheSmallestExtent) {
    const int plate = block(10.0, 20.0, 0.01);
    gcFace_w* front = as<gcFace_w>(flatFaceAt(plate, 1, -10.0));  // 10 x 0.01
    ASSERT_NE(front, nullptr);
    // The smallest extent of this face is 0.01, and 0.01 times 3e-6 gives the 3e-8 that is then
    // raised.
    EXPECT_DOUBLE_EQ(front->getScaledTolerance(3e-6), 2e-7);          // 3e-8 raised to the floor
    EXPECT_DOUBLE_EQ(front->getScaledTolerance(0.0), 2e-7);           // 0 is 3e-6
    const int big = block(100.0, 100.0, 10.0);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(big, 2, 5.0));            // 100 x 100: e = 100
    // The result is the extent times the tolerance, 100 times 1e-4, far above the floor.
    EXPECT_NEAR(top->getScaledTolerance(1e-4), 1e-2, 1e-15);
    // The floor rises with the tolerance asked for, from 2e-7 at 3e-6 to 1e-6 at 1e-4. For 5e-5
    // the fraction is 4.7e-5 / 9.7e-5, about 0.485, so the floor is about 5.88e-7.
    const double floor = 2e-7 + (4.7e-5 / 9.7e-5) * 8e-7;
    EXPECT_NEAR(front->getScaledTolerance(5e-5), floor, 1e-15);      // 5e-7 below the floor
    // Without a face there is no extent to scale by, and the tolerance comes back unchanged.
    EXPECT_DOUBLE_EQ(gc_wrap<gcFace_w>(0)->getScaledTolerance(5e-5), 5e-5);
}

TEST_F(PartingLineTest, WireOnAnEdgeRunsWithItOrAgainstIt) {
    const int body = block();
    for (int e : edgesOf(body)) {
        gcEdge_w* edge = as<gcEdge_w>(e);
        mgPoint_c p, q;
        ASSERT_EQ(edge->getEndPts(&p, &q), 2);
        for (int reverse : {0, 1}) {
            gcBody_w* wire = edge->createEwire(reverse);
            ASSERT_NE(wire, nullptr);
            const int w = gc_tagOf(wire);
            EXPECT_EQ(bodyType(w), 5604);
            ASSERT_EQ(edgesOf(w).size(), 1u);
            mgPoint_c a, b;
            ASSERT_EQ(as<gcEdge_w>(edgesOf(w)[0])->getEndPts(&a, &b), 2);
            // The reversed wire has the same two end points, swapped.
            const mgPoint_c& wantStart = reverse ? q : p;
            const mgPoint_c& wantEnd = reverse ? p : q;
            EXPECT_NEAR((a - wantStart).len(), 0.0, 1e-9);
            EXPECT_NEAR((b - wantEnd).len(), 0.0, 1e-9);
            wire->destroy();
        }
    }
    // Making and destroying two wires for each edge leaves the block with its 12 edges.
    EXPECT_EQ(edgesOf(body).size(), 12u);
    // A wire edge has no fin to follow; a circle of a cylinder gives a closed wire.
    const int line = lineWire();
    EXPECT_EQ(as<gcEdge_w>(edgesOf(line)[0])->createEwire(0), nullptr);
    const int cyl = cylinder();
    // The edges of a plain cylinder are its two end circles, so whichever comes first is closed.
    gcBody_w* ring = as<gcEdge_w>(edgesOf(cyl)[0])->createEwire(0);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(edgesOf(gc_tagOf(ring)).size(), 1u);
    EXPECT_EQ(gc_wrap<gcEdge_w>(0)->createEwire(0), nullptr);
}
