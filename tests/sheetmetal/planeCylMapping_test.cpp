// Plane and bend cylinder: the point maps, a rectangle wrapped onto a cylinder of radius 2 and
// unrolled back onto a plane to itself, and the refusals of the mapper.
#include "tests/support/bodyFixtures.h"
#include "tests/support/sheetMetalFixtures.h"

#include "sheetmetal/gcCylToPlaneMapper.h"
#include "sheetmetal/gcPlaneCylMapping.h"
#include "sheetmetal/gcSpcurveTransfer.h"

#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "brep/gcVertex.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zep::fixtures;

namespace {

class PlaneCylMapping : public KernelSessionTest {};

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadius = 2.0;

double areaOf(gcFace_w* face) {
    double a = -1.0;
    face->getArea(&a, -1.0);
    return a;
}

// The vertices of the body's only face, as points.
std::vector<mgPoint_c> cornersOf(gcBody_w* body) {
    std::vector<mgPoint_c> out;
    for (int v : verticesOf(body->tag())) out.push_back(as<gcVertex_w>(v)->point());
    return out;
}

bool hasPoint(const std::vector<mgPoint_c>& points, const mgPoint_c& p, double tol) {
    for (const mgPoint_c& q : points)
        if (q.isSame(p, tol)) return true;
    return false;
}

}  // namespace

// With the identity frame the plane is z = 0 and the cylinder's axis the line y = 0, z = 2.
TEST(PlaneCylPoints, FoldAndUnrollInvertEachOtherOverOneTurn) {
    const mgXform_c frame;
    for (double y : {0.0, 0.5, kPi, 2.0 * kPi, 3.0 * kPi, 4.0 * kPi - 0.01}) {
        SCOPED_TRACE(y);
        const mgPoint_c flat(1.5, y, 0.0);
        const mgPoint_c folded = gc_foldPointOntoCylinder(flat, frame, kRadius);
        EXPECT_NEAR(std::hypot(folded.y, folded.z - kRadius), kRadius, 1e-12);  // on the cylinder
        mgPoint_c back;
        ASSERT_EQ(gc_unrollPointFromCylinder(folded, frame, kRadius, &back), 1);
        EXPECT_NEAR(back.x, 1.5, 1e-12);
        EXPECT_NEAR(back.y, y, 1e-9);
        EXPECT_NEAR(back.z, 0.0, 1e-12);
    }
    // The contact line unrolls to 0, the line opposite it to half the circumference.
    mgPoint_c p;
    ASSERT_EQ(gc_unrollPointFromCylinder(mgPoint_c(0, 0, 0), frame, kRadius, &p), 1);
    EXPECT_NEAR(p.y, 0.0, 1e-12);
    ASSERT_EQ(gc_unrollPointFromCylinder(mgPoint_c(0, 0, 2 * kRadius), frame, kRadius, &p), 1);
    EXPECT_NEAR(p.y, kPi * kRadius, 1e-9);
    // A point farther from the normal line than the radius lies on no such cylinder.
    EXPECT_EQ(gc_unrollPointFromCylinder(mgPoint_c(0, 2.5, 1), frame, kRadius, &p), 0);
}

TEST(PlaneCylPoints, FrameCarriesTheMaps) {
    // Local to model: a quarter turn about z, then a shift by (5, 1, -3).
    const mgXform_c frame = mg_PointVectorXform(mgPoint_c(), mgPoint_c(5, 1, -3), mgUnitVector_c(1, 0, 0),
                                                mgUnitVector_c(0, 1, 0), 0);
    const mgPoint_c flat = mgPoint_c(2, kPi * kRadius, 0) * frame;  // half a turn of the fold
    const mgPoint_c folded = gc_foldPointOntoCylinder(flat, frame, kRadius);
    const mgPoint_c expected = mgPoint_c(2, 0, 2 * kRadius) * frame;
    EXPECT_TRUE(folded.isSame(expected, 1e-9));
    mgPoint_c back;
    ASSERT_EQ(gc_unrollPointFromCylinder(folded, frame, kRadius, &back), 1);
    EXPECT_TRUE(back.isSame(flat, 1e-9));
}

// The rectangle x in [1, 4], y in [0.5, 2.5] wraps onto the cylinder sheet between the fold
// angles 0.25 and 1.25: two lines along the axis, two arcs across it, the face 3 long and 2 round
// (area 6); unrolled onto a larger plane sheet it comes back to the same corners.
TEST_F(PlaneCylMapping, RectangleWrapsOntoTheCylinderAndUnrollsBackToItself) {
    const int rect = rectangleSheet(1, 0.5, 4, 2.5);
    const int cyl = bendCylinderSheet(kRadius, 0, 5, -0.5, 2.0);
    ASSERT_NE(rect, 0);
    ASSERT_NE(cyl, 0);
    const mgXform_c frame;
    gcFace_w* planar = body(rect)->getFirstFace();
    gcFace_w* wrapped = body(cyl)->getFirstFace();
    utStatus_c s = gc_mapTopologyFromPlaneToCylinder(planar, frame, &wrapped);
    ASSERT_TRUE(s.isOk()) << s.getMessageId();
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(facesOf(cyl).size(), 1u);
    EXPECT_EQ(wrapped, body(cyl)->getFirstFace());
    EXPECT_NEAR(areaOf(wrapped), 6.0, 1e-6);
    int lines = 0, arcs = 0;
    for (int e : edgesOf(cyl)) {
        const int type = as<gcEdge_w>(e)->curveType();
        lines += type == gcCurve_w::lineType();
        arcs += type == gcCurve_w::circleType();
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(arcs, 2);
    const std::vector<mgPoint_c> onCylinder = cornersOf(body(cyl));
    ASSERT_EQ(onCylinder.size(), 4u);
    for (double x : {1.0, 4.0})
        for (double angle : {0.25, 1.25})
            EXPECT_TRUE(hasPoint(onCylinder,
                                 mgPoint_c(x, kRadius * std::sin(angle), kRadius * (1 - std::cos(angle))), 1e-9));

    const int flat = rectangleSheet(-1, -1, 6, 6);
    ASSERT_NE(flat, 0);
    gcCylToPlaneMapper_c mapper;
    mapper.cylinderFace = wrapped;
    mapper.planeFace = body(flat)->getFirstFace();
    mapper.xform = frame;
    ASSERT_EQ(mapper.map(), 1);
    EXPECT_EQ(facesOf(flat).size(), 1u);
    EXPECT_EQ(mapper.planeFace, body(flat)->getFirstFace());
    EXPECT_NEAR(areaOf(mapper.planeFace), 6.0, 1e-9);
    const std::vector<mgPoint_c> unrolled = cornersOf(body(flat));
    ASSERT_EQ(unrolled.size(), 4u);
    for (const mgPoint_c& corner : cornersOf(body(rect))) EXPECT_TRUE(hasPoint(unrolled, corner, 1e-9));
}

TEST_F(PlaneCylMapping, MapperOutsideModeOneDoesNothing) {
    const int cyl = bendCylinderSheet(kRadius, 0, 5, 0.25, 1.25);
    const int flat = rectangleSheet(-1, -1, 6, 6);
    gcCylToPlaneMapper_c mapper;
    mapper.cylinderFace = body(cyl)->getFirstFace();
    mapper.planeFace = body(flat)->getFirstFace();
    mapper.mode = 0;
    const int before = edsps_live_entity_count();
    EXPECT_EQ(mapper.map(), 0);
    gcEntityList_c curves;
    EXPECT_EQ(mapper.mapLineEdge(body(cyl)->getFirstEdge(), &curves), 0);
    EXPECT_EQ(curves.count(), 0);
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_EQ(edgesOf(flat).size(), 4u);
    // A planar face is no cylinder to unroll.
    mapper.mode = 1;
    mapper.cylinderFace = body(flat)->getFirstFace();
    EXPECT_EQ(mapper.map(), 0);
    EXPECT_EQ(edgesOf(flat).size(), 4u);
}

// The triangle (1, 0.5), (4, 0.5), (1, 2.5): its slanted side goes through the surface-parametric
// route and comes out as one curve on the cylinder; the wrapped face keeps the area 3 x 2 / 2 = 3,
// and unrolled onto a plane the triangle comes back.
TEST_F(PlaneCylMapping, SlantedEdgeWrapsThroughItsParameterCurveAndBack) {
    const int tri = polygonSheet({{1, 0.5}, {4, 0.5}, {1, 2.5}});
    const int cyl = bendCylinderSheet(kRadius, 0, 5, -0.5, 2.0);
    ASSERT_NE(tri, 0);
    ASSERT_NE(cyl, 0);
    const mgXform_c frame;
    gcFace_w* wrapped = body(cyl)->getFirstFace();
    utStatus_c s = gc_mapTopologyFromPlaneToCylinder(body(tri)->getFirstFace(), frame, &wrapped);
    ASSERT_TRUE(s.isOk()) << s.getMessageId();
    EXPECT_EQ(facesOf(cyl).size(), 1u);
    EXPECT_EQ(edgesOf(cyl).size(), 3u);
    EXPECT_NEAR(areaOf(wrapped), 3.0, 1e-6);
    const std::vector<mgPoint_c> onCylinder = cornersOf(body(cyl));
    EXPECT_TRUE(hasPoint(onCylinder, mgPoint_c(4, kRadius * std::sin(0.25), kRadius * (1 - std::cos(0.25))), 1e-9));

    const int flat = rectangleSheet(-1, -1, 6, 6);
    gcCylToPlaneMapper_c mapper;
    mapper.cylinderFace = wrapped;
    mapper.planeFace = body(flat)->getFirstFace();
    ASSERT_EQ(mapper.map(), 1);
    EXPECT_NEAR(areaOf(mapper.planeFace), 3.0, 1e-6);
    const std::vector<mgPoint_c> unrolled = cornersOf(body(flat));
    ASSERT_EQ(unrolled.size(), 3u);
    for (const mgPoint_c& corner : cornersOf(body(tri))) EXPECT_TRUE(hasPoint(unrolled, corner, 1e-9));
    // The unrolled slanted side runs on a B-curve of its own, no longer on the plane's
    // parameter curve.
    int spcurves = 0, bcurves = 0;
    for (int e : edgesOf(flat)) {
        const int type = as<gcEdge_w>(e)->getCurve()->curveType(1);
        spcurves += type == gcCurve_w::surfaceParametricType();
        bcurves += type == gcCurve_w::splineCurveType();
    }
    EXPECT_EQ(spcurves, 0);
    EXPECT_EQ(bcurves, 1);
}

// The top face z = 0 of the block x in [1, 4], y in [0.5, 2.5], z in [-2, 0] wrapped: the new
// edge from the side y = 0.5 (a line along the axis) and the one from the side x = 1 (an arc)
// name those faces, which have identities, in their "EDGE_ID"; the others name nothing.
TEST_F(PlaneCylMapping, WrappedEdgesNameTheFacesAcrossTheirSourceEdges) {
    const int block = boxFromTo(1, 0.5, -2, 4, 2.5, 0);
    const int cyl = bendCylinderSheet(kRadius, 0, 5, -0.5, 2.0);
    ASSERT_NE(block, 0);
    ASSERT_NE(cyl, 0);
    gcFace_w* front = as<gcFace_w>(flatFaceAt(block, 1, 0.5));
    gcFace_w* left = as<gcFace_w>(flatFaceAt(block, 0, 1.0));
    ASSERT_NE(gcFaceIdAttrib_w::makeFaceIdAttribute(front, nullptr, 3), nullptr);
    ASSERT_NE(gcFaceIdAttrib_w::makeFaceIdAttribute(left, nullptr, 4), nullptr);
    gcFace_w* wrapped = body(cyl)->getFirstFace();
    ASSERT_TRUE(gc_mapTopologyFromPlaneToCylinder(as<gcFace_w>(flatFaceAt(block, 2, 0.0)), mgXform_c(), &wrapped).isOk());
    int named = 0;
    for (int e : edgesOf(cyl)) {
        gcEdge_w* edge = as<gcEdge_w>(e);
        const std::vector<int> ids = pointerAttribInts(edge, gcFaceIdAttrib_w::edgeId_ad);
        if (ids.empty()) continue;
        ++named;
        mgPoint_c a, b;
        edge->getEndPts(&a, &b);
        ASSERT_EQ(ids.size(), 1u);
        if (edge->curveType() == gcCurve_w::lineType()) {
            EXPECT_EQ(ids[0], front->tag());
            EXPECT_NEAR(a.y, kRadius * std::sin(0.25), 1e-9);  // the fold of y = 0.5
        } else {
            EXPECT_EQ(ids[0], left->tag());
            EXPECT_NEAR(a.x, 1.0, 1e-9);
        }
    }
    EXPECT_EQ(named, 2);
}

// The top face z = 0 of the block x in [1, 4], y in [0.5, 2.5], z in [-2, 0] with the square hole
// x in [2, 3], y in [1, 2] through it: the outer loop is wrapped and trimmed first, then the hole
// is cut from the face it left: one face of area 6 - 1 = 5 with two loops.
TEST_F(PlaneCylMapping, HoleIsCutIntoTheWrappedFace) {
    const int block = boxFromTo(1, 0.5, -2, 4, 2.5, 0);
    ASSERT_TRUE(subtract(block, boxFromTo(2, 1, -3, 3, 2, 1)));
    const int cyl = bendCylinderSheet(kRadius, 0, 5, -0.5, 2.0);
    ASSERT_NE(cyl, 0);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(block, 2, 0.0));
    ASSERT_EQ(top->getLoops(nullptr), 2);
    gcFace_w* wrapped = body(cyl)->getFirstFace();
    utStatus_c s = gc_mapTopologyFromPlaneToCylinder(top, mgXform_c(), &wrapped);
    ASSERT_TRUE(s.isOk()) << s.getMessageId();
    EXPECT_EQ(facesOf(cyl).size(), 1u);
    EXPECT_EQ(wrapped, body(cyl)->getFirstFace());
    EXPECT_EQ(wrapped->getLoops(nullptr), 2);
    EXPECT_NEAR(areaOf(wrapped), 5.0, 1e-6);
    EXPECT_EQ(edgesOf(cyl).size(), 8u);
}

// A rectangle reaching past the end of the cylinder sheet (x = 3): its side x = 4 has nowhere
// to go, so scribing gives 20009; a face that is no cylinder gives 20001. No body is left behind.
TEST_F(PlaneCylMapping, OutlinesThatDoNotFitAreRefused) {
    const int rect = rectangleSheet(1, 0.5, 4, 2.5);
    const int shortCyl = bendCylinderSheet(kRadius, 0, 3, -0.5, 2.0);
    const int plane = rectangleSheet(-1, -1, 6, 6);
    ASSERT_NE(rect, 0);
    ASSERT_NE(shortCyl, 0);
    const int mark = tagMark();
    gcFace_w* target = body(shortCyl)->getFirstFace();
    utStatus_c s = gc_mapTopologyFromPlaneToCylinder(body(rect)->getFirstFace(), mgXform_c(), &target);
    EXPECT_EQ(s.getMessageId(), gcMsgSheetNoPiece);
    EXPECT_EQ(s.getSeverity(), utSeverityWarning);
    EXPECT_EQ(target, body(shortCyl)->getFirstFace());
    gcFace_w* flat = body(plane)->getFirstFace();
    ASSERT_NE(flat->getSurface(), nullptr);  // made on first demand: not counted as left behind
    const int before = edsps_live_entity_count();
    s = gc_mapTopologyFromPlaneToCylinder(body(rect)->getFirstFace(), mgXform_c(), &flat);
    EXPECT_EQ(s.getMessageId(), gcMsgSheetNoWrappedEdge);
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_EQ(edgesOf(plane).size(), 4u);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
}

// An edge on an SP-curve of the plane z = 0 (the line (1, 1) -> (4, 3) in its parameters) gets a
// B-curve of the same shape.
TEST_F(PlaneCylMapping, EdgeOnAParameterCurveGetsABcurve) {
    const int plane = planeSurface(0, 0, 0, 0, 0, 1);
    double ctrl[4] = {1, 1, 4, 3}, knots[4] = {0, 0, 1, 1};
    int dim = 2, order = 2, n = 2, nprops = 0, props = 0, count = 0, list = 0, ifail = -1;
    CRSPCU(&plane, &dim, &order, &n, ctrl, knots, &nprops, &props, &count, &list, &ifail);
    ASSERT_EQ(ifail, 0);
    const std::vector<int> made = gc_listTags(list);
    ASSERT_EQ(made.size(), 1u);
    gcCurve_w* sp = as<gcCurve_w>(made[0]);
    gcBody_w* wire = gcEdge_w::makeGeneralWire(sp, -1.0, -2.0);
    ASSERT_NE(wire, nullptr);
    gcEdge_w* edge = wire->getFirstEdge();
    ASSERT_EQ(edge->getCurve()->curveType(0), gcCurve_w::surfaceParametricType());
    mgPoint_c a0, b0, a1, b1;
    edge->getEndPts(&a0, &b0);
    EXPECT_EQ(gc_replaceSpcurveGeometry(edge), 1);
    EXPECT_EQ(edge->getCurve()->curveType(0), gcCurve_w::splineCurveType());
    edge->getEndPts(&a1, &b1);
    EXPECT_TRUE(a1.isSame(a0, 1e-9));
    EXPECT_TRUE(b1.isSame(b0, 1e-9));
    mgPoint_c mid;
    edge->getMidData(&mid, nullptr, nullptr);
    EXPECT_NEAR(mid.z, 0.0, 1e-9);
    EXPECT_EQ(gc_replaceSpcurveGeometry(edge), 0);  // no longer on an SP-curve
    wire->destroy();
}
