// The flatten-and-fold workflow played by the scripted host: the sharp L-bracket laid flat is
// its developed length long and folded back is the part again, its faces carrying the part's
// identities; given a radius, its setbacks are trimmed off and it folds back into a formed bend;
// the formed bracket lies flat as long and folds back; the open-corner tray lies flat about its
// base and folds back.
#include "tests/support/sheetMetalHost.h"
#include "tests/support/sheetMetalFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcFaceId.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace zep::fixtures;
using zep::host::SheetMetalHost;

// The plane a face is flat in, as (axis, value); (-1, 0) for a face flat in none.
std::pair<int, long> planeOf(int face) {
    const Box b = boxOf(face);
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(b.hi[axis] - b.lo[axis]) < 1e-9) return {axis, std::lround(b.lo[axis] * 1000)};
    return {-1, 0};
}

class SharpLWorkflowTest : public SharpLBendTest {
protected:
    void SetUp() override {
        SharpLBendTest::SetUp();
        // Every face of the part gets an identity of its own.
        const std::vector<int> partFaces = facesOf(body);
        ids.resize(partFaces.size());
        for (size_t i = 0; i < partFaces.size(); ++i) {
            gc_AssignSurfId(face(partFaces[i]), &ids[i], 1, static_cast<unsigned>(i + 1));
            idOfPlane[planeOf(partFaces[i])] = &ids[i];
        }
    }
    // Each face of the folded part that carries an identity carries the one of the part's face
    // in its plane, and every identity of the part is back.
    void expectThePartsIdentities(int folded) {
        std::set<gcSurfaceIdRep_c*> found;
        for (int f : facesOf(folded)) {
            gcFaceIdAttrib_w* id = gcFaceIdAttrib_w::getFromEntity(face(f));
            if (id == nullptr) continue;
            SCOPED_TRACE(planeOf(f).first);
            EXPECT_EQ(id->getGcSurfaceIdRep(), idOfPlane[planeOf(f)]);
            found.insert(id->getGcSurfaceIdRep());
        }
        EXPECT_EQ(found.size(), ids.size());
    }
    std::vector<FakeSurfaceId> ids;
    std::map<std::pair<int, long>, gcSurfaceIdRep_c*> idOfPlane;
};

TEST_F(SharpLWorkflowTest, FlattenedToTheDevelopedLengthAndFoldedBackToThePart) {
    const double volume = volumeOf(body);
    {
        // The first search makes the kernel's lasting entities of the part's geometry.
        SheetMetalHost warmUp(body, 0.0, 2.0, 0.5);
        ASSERT_TRUE(warmUp.findBends());
    }
    const int live = edsps_live_entity_count();
    {
        SheetMetalHost host(body, 0.0, 2.0, 0.5);
        ASSERT_TRUE(host.findBends());
        ASSERT_EQ(host.bends().size(), 1u);
        ASSERT_TRUE(host.makeRegionsAndLinks());
        ASSERT_EQ(host.regions().size(), 2u);
        ASSERT_TRUE(host.layFlat());
        ASSERT_TRUE(host.connect());
        ASSERT_EQ(host.zoneSheets().size(), 1u);

        // Developed by hand: the flanges' inner lengths 18 and 18 and the zone of the neutral
        // fibre, a quarter turn at half the thickness: 36 + pi / 2, 10 wide.
        const double developed = 36.0 + M_PI / 2.0;
        EXPECT_NEAR(host.flatArea(), developed * 10.0, 1e-6);
        gcBody_w* flat = host.unite();
        ASSERT_NE(flat, nullptr);
        const Box box = boxOf(flat->tag());
        EXPECT_NEAR(box.hi[0] - box.lo[0], developed, 1e-6);
        EXPECT_NEAR(box.hi[1] - box.lo[1], 10.0, 1e-9);
        EXPECT_NEAR(box.hi[2] - box.lo[2], 2.0, 1e-9);
        EXPECT_NEAR(box.hi[0], 20.0, 1e-9);
        EXPECT_NEAR(volumeOf(flat), 2.0 * developed * 10.0, 1e-6);
        EXPECT_EQ(flat->check(), 0);

        gcBody_w* folded = host.foldBack();
        ASSERT_NE(folded, nullptr);
        EXPECT_NEAR(volumeOf(folded), volume, 1e-6);
        const Box home = boxOf(folded->tag());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(home.lo[axis], 0.0, 1e-9);
            EXPECT_NEAR(home.hi[axis], axis == 1 ? 10.0 : 20.0, 1e-9);
        }
        EXPECT_EQ(folded->check(), 0);
        expectThePartsIdentities(folded->tag());
        flat->destroy(1);
        folded->destroy(1);
    }
    // The host leaves nothing behind, and the part as it was.
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_NEAR(volumeOf(body), volume, 1e-9);
}

TEST_F(SharpLWorkflowTest, ABendWithARadiusTakesItsSetbacksOffTheFlangesAndFoldsBackFormed) {
    // Radius 1: the zone of the neutral fibre is a quarter turn at 1 + 1, pi; the link leaves
    // pi - 2 between the flanges, and the trims take the setback 1 off each flange's inner 18:
    // 17 + 17 + pi, as the outer lengths 20 less the outside setbacks 3 give it.
    {
        SheetMetalHost warmUp(body, 1.0, 2.0, 0.5);
        ASSERT_TRUE(warmUp.findBends());
    }
    const int live = edsps_live_entity_count();
    auto owner = std::make_unique<SheetMetalHost>(body, 1.0, 2.0, 0.5);
    SheetMetalHost& host = *owner;
    ASSERT_TRUE(host.findBends());
    ASSERT_TRUE(host.makeRegionsAndLinks());
    ASSERT_TRUE(host.layFlat());
    ASSERT_TRUE(host.connect());
    ASSERT_EQ(host.zoneSheets().size(), 1u);
    const double developed = 34.0 + M_PI;
    EXPECT_NEAR(host.flatArea(), developed * 10.0, 1e-6);
    EXPECT_NEAR(amountOf(host.zoneSheets()[0]), M_PI * 10.0, 1e-6);
    gcBody_w* flat = host.unite();
    ASSERT_NE(flat, nullptr);
    const Box box = boxOf(flat->tag());
    EXPECT_NEAR(box.hi[0] - box.lo[0], developed, 1e-6);
    EXPECT_NEAR(box.hi[0], 20.0, 1e-9);
    EXPECT_NEAR(volumeOf(flat), 2.0 * developed * 10.0, 1e-6);
    EXPECT_EQ(flat->check(), 0);

    // Folded, the bend is formed: the flanges 17 x 2 x 10 from x = 3 and from z = 3, and the
    // quarter annulus of radii 1 and 3 about the axis x = 3, z = 3, (pi / 4) (3^2 - 1^2) 10.
    gcBody_w* folded = host.foldBack();
    ASSERT_NE(folded, nullptr);
    EXPECT_NEAR(volumeOf(folded), 2.0 * 17.0 * 2.0 * 10.0 + M_PI / 4.0 * (9.0 - 1.0) * 10.0, 1e-6);
    EXPECT_EQ(folded->check(), 0);
    const Box home = boxOf(folded->tag());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(home.lo[axis], 0.0, 1e-9);
        EXPECT_NEAR(home.hi[axis], axis == 1 ? 10.0 : 20.0, 1e-9);
    }
    // The inner bend face: the cylinder of radius 1 about that axis, tangent to both flange tops.
    const int inner = cylinderFaceOfRadius(folded->tag(), 1.0);
    ASSERT_NE(inner, 0);
    const Box bend = boxOf(inner);
    EXPECT_NEAR(bend.lo[0], 2.0, 1e-6);
    EXPECT_NEAR(bend.hi[0], 3.0, 1e-6);
    EXPECT_NEAR(bend.lo[2], 2.0, 1e-6);
    EXPECT_NEAR(bend.hi[2], 3.0, 1e-6);
    EXPECT_NE(cylinderFaceOfRadius(folded->tag(), 3.0), 0);
    expectThePartsIdentities(folded->tag());
    flat->destroy(1);
    folded->destroy(1);
    // The fold's scratch bodies and surfaces are gone with the host.
    owner.reset();
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(FormedLBendTest, TheFormedBracketLiesFlatAsTheSharpOneWithItsRadiusAndFoldsBack) {
    // The flanges' straight 17 and 17 and the zone of the neutral fibre at 1 + 1, pi: the same
    // developed length as the sharp bracket given radius 1.
    SheetMetalHost host(body, 1.0, 2.0, 0.5);
    ASSERT_TRUE(host.findBends());
    ASSERT_EQ(host.bends().size(), 1u);
    EXPECT_EQ(host.bends()[0]->getType(), gcBendData_c::preMadeBend);
    ASSERT_TRUE(host.makeRegionsAndLinks());
    ASSERT_TRUE(host.layFlat());
    ASSERT_TRUE(host.connect());
    ASSERT_EQ(host.zoneSheets().size(), 1u);
    const double developed = 34.0 + M_PI;
    EXPECT_NEAR(amountOf(host.zoneSheets()[0]), M_PI * 10.0, 1e-6);
    EXPECT_NEAR(host.flatArea(), developed * 10.0, 1e-6);
    gcBody_w* flat = host.unite();
    ASSERT_NE(flat, nullptr);
    // Which flange stays follows the bend's sides: the flat part lies in that flange's plane.
    const Box box = boxOf(flat->tag());
    std::vector<double> extents;
    for (int axis = 0; axis < 3; ++axis) extents.push_back(box.hi[axis] - box.lo[axis]);
    std::sort(extents.begin(), extents.end());
    EXPECT_NEAR(extents[0], 2.0, 1e-9);
    EXPECT_NEAR(extents[1], 10.0, 1e-9);
    EXPECT_NEAR(extents[2], developed, 1e-6);
    EXPECT_NEAR(volumeOf(flat), 2.0 * developed * 10.0, 1e-6);
    EXPECT_EQ(flat->check(), 0);
    // Folded back it is the formed bracket again.
    gcBody_w* folded = host.foldBack();
    ASSERT_NE(folded, nullptr);
    EXPECT_NEAR(volumeOf(folded), volumeOf(body), 1e-6);
    EXPECT_NE(cylinderFaceOfRadius(folded->tag(), 1.0), 0);
    EXPECT_EQ(folded->check(), 0);
    flat->destroy(1);
    folded->destroy(1);
}

TEST_F(KernelSessionTest, TheOpenCornerTrayLiesFlatAboutItsBaseAndFoldsBack) {
    const int tray = trayWithOpenCorner(3.0);
    SheetMetalHost host(tray, 0.0, 2.0, 0.5);
    ASSERT_TRUE(host.findBends());
    ASSERT_EQ(host.bends().size(), 2u);
    // Both bends hold the base on their fixed side, so it stays while both walls unfold.
    for (gcBendData_c* b : host.bends()) EXPECT_EQ(b->getFaceToFix(), face(flatFaceAt(tray, 2, 2.0)));
    ASSERT_TRUE(host.makeRegionsAndLinks());
    ASSERT_EQ(host.regions().size(), 3u);
    ASSERT_TRUE(host.layFlat());
    ASSERT_TRUE(host.connect());

    // The base top 400 - 2 x 2 x 15, the walls' inner faces 15 x 18 each, and two zones of
    // pi / 2 along the walls' 15.
    const double area = 340.0 + 2.0 * 270.0 + 15.0 * M_PI;
    EXPECT_NEAR(host.flatArea(), area, 1e-6);
    gcBody_w* flat = host.unite();
    ASSERT_NE(flat, nullptr);
    EXPECT_NEAR(volumeOf(flat), 2.0 * area, 1e-6);
    const Box box = boxOf(flat->tag());
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(box.lo[axis], 2.0 - M_PI / 2.0 - 18.0, 1e-6);
        EXPECT_NEAR(box.hi[axis], 20.0, 1e-9);
    }
    EXPECT_NEAR(box.hi[2] - box.lo[2], 2.0, 1e-9);

    gcBody_w* folded = host.foldBack();
    ASSERT_NE(folded, nullptr);
    EXPECT_NEAR(volumeOf(folded), 1880.0, 1e-6);
    EXPECT_EQ(folded->check(), 0);
    flat->destroy(1);
    folded->destroy(1);
}

}  // namespace
