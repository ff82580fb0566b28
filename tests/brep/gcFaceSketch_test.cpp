// Sketch faces: faces projected onto the sketch plane, closed profiles joined into one face with
// holes (and refused when they lie outside, touch or overlap), and planar faces in a plane.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {

class SketchFaceTest : public KernelSessionTest {};

double firstFaceArea(gcBody_w* body) {
    double area = -1.0;
    body->getFirstFace()->calcMprop(&area, -1.0, nullptr, nullptr, nullptr, nullptr, nullptr);
    return area;
}

// Circular profiles as the host hands them over: the disc sheets and, at the same positions,
// their boundary circles as wire bodies.
struct Profiles {
    gcEntityList_c sheets, boundaries;
    void add(double radius, double cx, double cy) {
        sheets.add(gcSheet_w::makeCircle(radius, mgPoint_c(cx, cy, 0), mgUnitVector_c(0, 0, 1)));
        gcBody_w* wire = body(circleWire(radius));
        wire->applyXform(mg_TranslateXform(mgVector_c(cx, cy, 0)));
        boundaries.add(wire);
    }
};

}  // namespace

TEST_F(SketchFaceTest, ProjectionOfParallelAndTiltedFaces) {
    int body = block(10, 20, 30);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(body, 2, 15.0));
    const int bodiesBefore = static_cast<int>(liveBodiesSince(0).size());
    mgXform_c identity;
    gcBody_w* flat = top->projectToSketch(identity);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(bodyType(flat->tag()), 5602);
    Box b = boxOf(flat->tag());
    EXPECT_NEAR(b.lo[2], 0.0, 1e-9);
    EXPECT_NEAR(b.hi[2], 0.0, 1e-9);
    EXPECT_NEAR(firstFaceArea(flat), 200.0, 1e-6);
    // Only the projection is left behind; the face's body is as it was.
    EXPECT_EQ(static_cast<int>(liveBodiesSince(0).size()), bodiesBefore + 1);
    EXPECT_EQ(facesOf(body).size(), 6u);

    // Tilted by 60 degrees about x: the outline shrinks to cos 60 in y.
    mgXform_c tilt = mg_RotateXform(M_PI / 3.0, mgVector_c(1, 0, 0));
    gcBody_w* shadow = top->projectToSketch(tilt);
    ASSERT_NE(shadow, nullptr);
    EXPECT_NEAR(firstFaceArea(shadow), 100.0, 1e-6);
    EXPECT_NEAR(boxOf(shadow->tag()).hi[2], 0.0, 1e-9);

    // Seen edge-on the face has no outline: null, and nothing is left.
    const int dead = deadFaceTag();
    const int before = edsps_live_entity_count();
    mgXform_c edgeOn = mg_RotateXform(M_PI / 2.0, mgVector_c(1, 0, 0));
    EXPECT_EQ(top->projectToSketch(edgeOn), nullptr);
    EXPECT_EQ(as<gcFace_w>(0)->projectToSketch(identity), nullptr);
    EXPECT_EQ(as<gcFace_w>(dead)->projectToSketch(identity), nullptr);
    EXPECT_EQ(edsps_live_entity_count(), before);
}

TEST_F(SketchFaceTest, OneProfileIsTheFace) {
    Profiles p;
    p.add(5, 0, 0);
    int index = -1;
    unsigned int code = 0;
    EXPECT_EQ(gcFace_w::makeOneSketchFace(p.sheets, p.boundaries, &index, &code), p.sheets.getAt(0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(code, static_cast<unsigned>(gcMsgSketchFaceMade));
    gcEntityList_c none, noBoundaries;
    EXPECT_EQ(gcFace_w::makeOneSketchFace(none, noBoundaries, &index, &code), nullptr);
}

// The small disc comes first and the big one second: the big one (k = 1) gets the hole.
TEST_F(SketchFaceTest, InnerProfileBecomesAHole) {
    Profiles p;
    p.add(1, 1, 1);
    p.add(5, 0, 0);
    int index = -1;
    unsigned int code = 0;
    gcBody_w* face = gcFace_w::makeOneSketchFace(p.sheets, p.boundaries, &index, &code);
    ASSERT_EQ(face, p.sheets.getAt(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(code, static_cast<unsigned>(gcMsgSketchFaceMade));
    EXPECT_NEAR(firstFaceArea(face), 24.0 * M_PI, 1e-6);
    EXPECT_EQ(facesOf(face->tag()).size(), 1u);
}

TEST_F(SketchFaceTest, RefusedProfileSets) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> discs;  // radius, centre x, centre y
        unsigned int code;
        int index;
    } cases[] = {
        {"outside", {{5, 0, 0}, {1, 20, 0}}, gcMsgSketchProfileOutside, 1 * 2 + 0},
        {"touching the outer from inside", {{5, 0, 0}, {1, 4, 0}}, gcMsgSketchProfilesTouch, 1 * 2 + 0},
        {"inner ones nested", {{5, 0, 0}, {2, 0, 0}, {0.5, 0, 0}}, gcMsgSketchProfilesOverlap, 2 * 3 + 1},
        {"inner ones crossing", {{5, 0, 0}, {1, 0, 0}, {1, 1, 0}}, gcMsgSketchProfilesTouch, 2 * 3 + 1},
        {"inner ones touching", {{5, 0, 0}, {1, -1.5, 0}, {1, 0.5, 0}}, gcMsgSketchProfilesTouch, 2 * 3 + 1},
    };
    for (const Case& c : cases) {
        Profiles p;
        for (const auto& d : c.discs) p.add(d[0], d[1], d[2]);
        int index = -1;
        unsigned int code = 0;
        EXPECT_EQ(gcFace_w::makeOneSketchFace(p.sheets, p.boundaries, &index, &code), nullptr) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
        for (int i = 0; i < p.sheets.count(); ++i)  // the sheets are left as they were
            EXPECT_NEAR(firstFaceArea(reinterpret_cast<gcBody_w*>(p.sheets.getAt(i))), M_PI * c.discs[i][0] * c.discs[i][0],
                        1e-6)
                << c.what;
    }
}

TEST_F(SketchFaceTest, PlanarFaceLiesInPlane) {
    int body = block(10, 20, 30);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(body, 2, 15.0));
    EXPECT_EQ(top->isOverlap(mgPoint_c(100, -50, 15), mgUnitVector_c(0, 0, 1)), 1);
    EXPECT_EQ(top->isOverlap(mgPoint_c(0, 0, 15), mgUnitVector_c(0, 0, -1)), 1);
    EXPECT_EQ(top->isOverlap(mgPoint_c(0, 0, 15.001), mgUnitVector_c(0, 0, 1)), 0);
    EXPECT_EQ(top->isOverlap(mgPoint_c(0, 0, 15), mgUnitVector_c(0, 1, 0)), 0);
    int cyl = cylinder(5.0, 20.0);
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->isCylindrical())
            EXPECT_EQ(as<gcFace_w>(f)->isOverlap(mgPoint_c(5, 0, 0), mgUnitVector_c(1, 0, 0)), 0);
    EXPECT_EQ(as<gcFace_w>(deadFaceTag())->isOverlap(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1)), 0);
}
