// Face construction on real faces: the widened sheet, the sheet extended over a box, loop
// removal, seam merging, edge matching against a body and face-face intersection curves.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcSheet.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "zepmfcu/suContainers.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace zep::fixtures;

namespace {

class FaceConstructionTest : public KernelSessionTest {};

// Sorted extents of an entity's box.
std::vector<double> extents(int entity) {
    Box b = boxOf(entity);
    std::vector<double> e = {b.hi[0] - b.lo[0], b.hi[1] - b.lo[1], b.hi[2] - b.lo[2]};
    std::sort(e.begin(), e.end());
    return e;
}

int loopCount(int face) {
    int n = 0;
    PK_LOOP_t* loops = nullptr;
    gc_kernelCall([&] { return PK_FACE_ask_loops(face, &n, &loops); });
    gc_MemoryFree(loops);
    return n;
}

TEST_F(FaceConstructionTest, BiggerSheetWidensEachUnwrappedRangeByOnePercent) {
    int body = block(10.0, 20.0, 30.0);
    ASSERT_NE(body, 0);
    int top = flatFaceAt(body, 2, 15.0);
    gcSheet_w* sheet = as<gcFace_w>(top)->makeBiggerSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(bodyType(sheet->tag()), 5602);
    std::vector<double> e = extents(sheet->tag());
    EXPECT_NEAR(e[0], 0.0, 1e-9);
    EXPECT_NEAR(e[1], 10.2, 1e-7);
    EXPECT_NEAR(e[2], 20.4, 1e-7);
    Box b = boxOf(sheet->tag());
    EXPECT_NEAR(b.lo[2], 15.0, 1e-9);
    EXPECT_NEAR(b.lo[0] + b.hi[0], 0.0, 1e-7);  // widened evenly about the face

    // A full turn of a cylinder has no room in u: only its height grows.
    int cyl = cylinder(5.0, 20.0);
    ASSERT_NE(cyl, 0);
    int side = 0;
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->isCylindrical()) side = f;
    ASSERT_NE(side, 0);
    gcSheet_w* tube = as<gcFace_w>(side)->makeBiggerSheet();
    ASSERT_NE(tube, nullptr);
    Box t = boxOf(tube->tag());
    EXPECT_NEAR(t.hi[2] - t.lo[2], 20.4, 1e-7);
    EXPECT_NEAR(t.hi[0] - t.lo[0], 10.0, 1e-7);
    EXPECT_NEAR(t.lo[2], -0.2, 1e-7);
}

TEST_F(FaceConstructionTest, SheetByExtendingPlaneAndCylinderOverABox) {
    double box[6] = {0, 0, 0, 30, 40, 0};  // L = 50
    int body = block(10.0, 20.0, 30.0, 1.0, 2.0, 0.0);
    ASSERT_NE(body, 0);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(body, 2, 15.0));
    ASSERT_NE(top->getSurface(), nullptr);  // its surface tag, made on first asking, stays
    const int before = edsps_live_entity_count();
    gcBody_w* disc = top->createSheetByExtending(box);
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(bodyType(disc->tag()), 5602);
    Box d = boxOf(disc->tag());
    EXPECT_NEAR(d.lo[0], 1.0 - 25.0, 1e-6);
    EXPECT_NEAR(d.hi[1], 2.0 + 25.0, 1e-6);
    EXPECT_NEAR(d.lo[2], 15.0, 1e-9);
    gcFace_w* discFace = disc->getFirstFace();
    ASSERT_NE(discFace, nullptr);
    EXPECT_NEAR(discFace->normal() % mgVector_c(0, 0, 1), 1.0, 1e-9);  // faces the same way
    // Nothing made on the way is left behind: only the disc's own entities are new.
    disc->destroy();
    EXPECT_EQ(edsps_live_entity_count(), before);
    gcBody_w* under = as<gcFace_w>(flatFaceAt(body, 2, -15.0))->createSheetByExtending(box);
    ASSERT_NE(under, nullptr);
    EXPECT_NEAR(under->getFirstFace()->normal() % mgVector_c(0, 0, 1), -1.0, 1e-9);
    EXPECT_NEAR(boxOf(under->tag()).lo[2], -15.0, 1e-9);

    int cyl = cylinder(5.0, 20.0);
    int side = 0;
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->isCylindrical()) side = f;
    gcBody_w* tube = as<gcFace_w>(side)->createSheetByExtending(box);
    ASSERT_NE(tube, nullptr);
    Box t = boxOf(tube->tag());
    EXPECT_NEAR(t.hi[2] - t.lo[2], 100.0, 1e-6);  // 2 L about the axis point
    EXPECT_NEAR(t.hi[0] - t.lo[0], 10.0, 1e-6);
    ASSERT_NE(tube->getFirstFace(), nullptr);
    EXPECT_EQ(tube->getFirstFace()->isCylindrical(), 1);
}

TEST_F(FaceConstructionTest, RemovingAHoleLoopKeepsTheFace) {
    int sheet = planarSheetWithHole(20.0, 10.0, 2.0);
    ASSERT_NE(sheet, 0);
    int face = facesOf(sheet).at(0);
    ASSERT_EQ(loopCount(face), 2);
    gcEntityList_c holes;
    gcLoop_w* hole = nullptr;
    for (gcLoop_w* l = as<gcFace_w>(face)->getFirstLoop(); l; l = l->getNextInFace())
        if (!l->isNotHole()) hole = l;
    ASSERT_NE(hole, nullptr);
    holes.add(hole);
    gcFace_w* result = as<gcFace_w>(face)->creatAcopy_without_loops(holes);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->tag(), face);  // changed in place
    EXPECT_EQ(loopCount(face), 1);
    EXPECT_EQ(edgesOf(sheet).size(), 4u);

    // An outer loop is no hole: refused, nothing changes.
    gcEntityList_c outer;
    outer.add(as<gcFace_w>(face)->getFirstLoop());
    EXPECT_EQ(as<gcFace_w>(face)->creatAcopy_without_loops(outer), nullptr);
    EXPECT_EQ(edgesOf(sheet).size(), 4u);
}

TEST_F(FaceConstructionTest, SeamsFittingAndMatchedEdges) {
    int left = boxFromTo(0, 0, 0, 10, 10, 10);
    int right = boxFromTo(10, 0, 0, 20, 10, 10);
    ASSERT_TRUE(left && right && unite(left, right));
    const size_t facesBefore = facesOf(left).size();
    gcFace_w* top = as<gcFace_w>(flatFaceAt(left, 2, 10.0));
    EXPECT_EQ(top->eraseSeams(), 1);
    EXPECT_LT(facesOf(left).size(), facesBefore);
    EXPECT_EQ(top->fitSurface(), 1);

    int body = block(10.0, 20.0, 30.0);
    gcFace_w* face = as<gcFace_w>(flatFaceAt(body, 2, 15.0));
    EXPECT_EQ(face->eraseSeams(), 0);  // nothing to merge
    suPtrArray mine, theirs, codes;
    face->getMatchedEdges(as<gcBody_w>(body), mine, theirs, codes);
    ASSERT_EQ(mine.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mine.GetAt(i), theirs.GetAt(i));
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(codes.GetAt(i)), 1);
    }
}

TEST_F(FaceConstructionTest, FaceFaceIntersectionCurves) {
    int a = block(10.0, 20.0, 30.0);           // top face z = 15 over [-5, 5] x [-10, 10]
    int b = boxFromTo(0, -50, -50, 50, 50, 50);  // its face x = 0 cuts the top face
    ASSERT_TRUE(a && b);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(a, 2, 15.0));
    gcFace_w* wall = as<gcFace_w>(flatFaceAt(b, 0, 0.0));
    gcEntityList_c curves;
    ASSERT_EQ(top->faceXface(wall, curves, 0), 1);
    ASSERT_EQ(curves.count(), 1);
    gcCurve_w* c = reinterpret_cast<gcCurve_w*>(curves.getAt(0));
    mgPoint_c s, e;
    c->getEndPts(&s, &e);
    EXPECT_NEAR(std::fabs(s.y - e.y), 20.0, 1e-7);
    EXPECT_NEAR(s.x, 0.0, 1e-9);
    EXPECT_NEAR(e.z, 15.0, 1e-9);

    gcFace_w* bottom = as<gcFace_w>(flatFaceAt(a, 2, -15.0));
    gcFace_w* farWall = as<gcFace_w>(flatFaceAt(b, 0, 50.0));
    EXPECT_EQ(bottom->faceXface(farWall, curves, 0), 0);
    EXPECT_EQ(curves.count(), 1);  // left as it was
}

TEST_F(FaceConstructionTest, MeshLinesOverPlanarAndCylindricalFaces) {
    int body = block(10.0, 20.0, 30.0);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(body, 2, 15.0));
    double u[2], v[2];
    ASSERT_EQ(top->getUVBounds(u, v), 1);
    suPtrArray wires;
    ASSERT_EQ(top->makeMeshLines(3, 0, nullptr, &wires), 1);
    ASSERT_EQ(wires.GetSize(), 3);
    std::vector<double> lengths;
    for (int i = 0; i < 3; ++i) {
        gcBody_w* w = static_cast<gcBody_w*>(wires.GetAt(i));
        EXPECT_EQ(bodyType(w->tag()), 5604);
        gcEdge_w* e = w->getFirstEdge();
        ASSERT_NE(e, nullptr);
        lengths.push_back(e->curveLength());
        mgPoint_c s, t;
        e->getEndPts(&s, &t);
        EXPECT_NEAR(s.z, 15.0, 1e-9);
        w->destroy();
    }
    // Each line crosses the whole face, at a quarter, half and three quarters of u.
    EXPECT_NEAR(lengths[0], lengths[1], 1e-6);
    EXPECT_TRUE(std::fabs(lengths[0] - 10.0) < 1e-6 || std::fabs(lengths[0] - 20.0) < 1e-6);

    // A full turn wraps in u: five positions, the last at the end of the range on no face;
    // one v line goes all round.
    int cyl = cylinder(5.0, 20.0);
    int side = 0;
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->isCylindrical()) side = f;
    suPtrArray round;
    ASSERT_EQ(as<gcFace_w>(side)->makeMeshLines(3, 1, nullptr, &round), 1);
    ASSERT_EQ(round.GetSize(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(static_cast<gcBody_w*>(round.GetAt(i))->getFirstEdge()->curveLength(), 20.0, 1e-6);
    EXPECT_NEAR(static_cast<gcBody_w*>(round.GetAt(4))->getFirstEdge()->curveLength(), 2 * M_PI * 5.0, 1e-6);
}

} // namespace

// With the B-spline flag a cylinder cut by a tilted plane gives its ellipse as a B-curve (the
// ellipse itself is deleted); a straight intersection stays a line.
TEST_F(FaceConstructionTest, FaceFaceCurvesAsBsplines) {
    int cyl = cylinder(5.0, 20.0);
    int cut = planarSheet(40.0);
    ASSERT_TRUE(cyl && cut);
    body(cut)->applyXform(mg_TranslateXform(mgVector_c(0, 0, 10)) * mg_RotateXform(M_PI / 6.0, mgVector_c(1, 0, 0)));
    gcFace_w* side = nullptr;
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->isCylindrical()) side = as<gcFace_w>(f);
    gcFace_w* plane = as<gcFace_w>(facesOf(cut).front());
    ASSERT_NE(side, nullptr);

    gcEntityList_c exact;
    ASSERT_EQ(side->faceXface(plane, exact, 0), 1);
    ASSERT_EQ(exact.count(), 1);
    EXPECT_NE(reinterpret_cast<gcCurve_w*>(exact.getAt(0))->identity(), gcCurve_w::splineCurveType());

    const int mark = tagMark();
    gcEntityList_c splines;
    ASSERT_EQ(side->faceXface(plane, splines, 1), 1);
    ASSERT_EQ(splines.count(), 1);
    gcCurve_w* spline = reinterpret_cast<gcCurve_w*>(splines.getAt(0));
    EXPECT_EQ(spline->identity(), gcCurve_w::splineCurveType());
    int curvesLeft = 0;  // the curve the B-curve replaced is gone
    const int end = tagMark();
    for (int t = mark; t < end; ++t) {
        PK_CLASS_t cls = 0;
        if (alive(t) && PK_ENTITY_ask_class(t, &cls) == 0 && cls > 3000 && cls < 3100) ++curvesLeft;
    }
    EXPECT_EQ(curvesLeft, 1);
    mgPoint_c s, e;
    spline->getEndPts(&s, &e);
    EXPECT_NEAR(std::hypot(s.x, s.y), 5.0, 1e-4);

    int a = block(10.0, 20.0, 30.0), b = boxFromTo(0, -50, -50, 50, 50, 50);
    gcEntityList_c lines;
    ASSERT_EQ(as<gcFace_w>(flatFaceAt(a, 2, 15.0))->faceXface(as<gcFace_w>(flatFaceAt(b, 0, 0.0)), lines, 1), 1);
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(reinterpret_cast<gcCurve_w*>(lines.getAt(0))->curveType(1), gcCurve_w::lineType());
}
