// Domes on circular and elliptical faces: the volume each adds is the cap, spheroid or half
// ellipsoid over the face; faces that cannot be domed, a zero height and a dome that runs into
// the body give their statuses and leave the body as it was.
#include "tests/support/bodyFixtures.h"
#include "features/gcDome.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "geometry/gcEllipse.h"
#include "geometry/gcSurface.h"
#include "geometry/gcBsurface.h"
#include "brep/gcSheet.h"
#include "kernel/gcNumberList.h"
#include "edsps/tokens.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

using namespace zep::fixtures;

constexpr double kPi = 3.14159265358979323846;

class DomeTest : public KernelSessionTest {
protected:
    // The block 60 x 40 x 20 on z = 0 with the ellipse of semi-axes 20 (x) and 10 (y) imprinted
    // on its top; the face inside the ellipse in *face.
    // With angle, the ellipse's first axis is turned by it about z (on a block 60 x 60).
    int blockWithEllipse(gcFace_w** face, double angle = 0.0) {
        const int blockTag = angle == 0.0 ? boxFromTo(-30, -20, 0, 30, 20, 20) : boxFromTo(-30, -30, 0, 30, 30, 20);
        gcCurve_w* ellipse = gcEllipse_w::make(mgPoint_c(0, 0, 20), 20.0, 10.0,
                                               mgUnitVector_c(std::cos(angle), std::sin(angle), 0),
                                               mgUnitVector_c(-std::sin(angle), std::cos(angle), 0));
        gcEntityList_c newEdges;
        int newFaces = 0;
        body(blockTag)->imprintCurve(ellipse, &newEdges, &newFaces, nullptr);
        ellipse->destroy();
        *face = nullptr;
        for (int tag : facesOf(blockTag)) {
            gcDomeFaceType_e kind = gcDomeUnclassified;
            if (velDomeIsGoodFace(as<gcFace_w>(tag), &kind).isOk() && kind == gcDomeEllipticalFace)
                *face = as<gcFace_w>(tag);
        }
        return blockTag;
    }

    // The kernel's full check of the body: the fault tokens it finds, none for a sound body.
    static std::vector<int> bodyFaults(int bodyTag) {
        int max = 20, none = 0, tokens = 0, ents = 0, extra = 0, n = -1, ifail = 0;
        CHCKEN(&bodyTag, &max, &none, nullptr, &tokens, &ents, &extra, &n, &ifail);
        EXPECT_EQ(ifail, 0);
        std::vector<int> found;
        for (int i = 0; i < n; ++i) {
            int token = 0, pos = i + 1, one = 1;
            GTINLI(&tokens, &pos, &one, &token, &ifail);
            found.push_back(token);
        }
        for (int list : {tokens, ents, extra}) DELENT(&list, &ifail);
        return found;
    }

    utStatus_c dome(gcFace_w* face, double height, int reversed, int elliptic, gcDomeFaceType_e* kind,
                    mgPoint_c* apex = nullptr) {
        mgPoint_c base, top;
        return velDomeFace(face, kind, height, reversed, elliptic, &base, apex ? apex : &top, 1, 0, nullptr);
    }
};

// Spherical cap pi h (3a^2 + h^2) / 6, the hemisphere at h = a (either flag), and the half
// spheroid 2/3 pi a^2 h with the elliptic flag, on the top of a cylinder of radius 10.
TEST_F(DomeTest, CircularFaceAddsCapOrSpheroid) {
    const double a = 10.0;
    const struct {
        double h;
        int elliptic;
        double added;
    } rows[] = {
        {5.0, 0, kPi * 5.0 * (3 * a * a + 25.0) / 6.0},
        {3.0, 0, kPi * 3.0 * (3 * a * a + 9.0) / 6.0},
        {10.0, 0, 2.0 / 3.0 * kPi * a * a * a},
        {10.0, 1, 2.0 / 3.0 * kPi * a * a * a},
        {5.0, 1, 2.0 / 3.0 * kPi * a * a * 5.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "h " << r.h << " elliptic " << r.elliptic);
        const int cyl = cylinder(a, 20.0);
        const double before = measuredVolume(cyl);
        const int top = flatFaceAt(cyl, 2, 20.0);
        ASSERT_NE(top, 0);
        gcDomeFaceType_e kind = gcDomeUnclassified;
        mgPoint_c apex;
        const utStatus_c status = dome(as<gcFace_w>(top), r.h, 0, r.elliptic, &kind, &apex);
        EXPECT_TRUE(status.isOk()) << status.getMessageId();
        EXPECT_EQ(kind, gcDomeCircularFace);
        EXPECT_TRUE(apex.isSame(mgPoint_c(0, 0, 20.0 + r.h), 1e-9));
        EXPECT_NEAR(measuredVolume(cyl) - before, r.added, 1e-3 * r.added);
        EXPECT_EQ(facesOf(cyl).size(), 3u);
        EXPECT_EQ(bodyFaults(cyl), std::vector<int>());
        deleteEntity(cyl);
    }
}

// An elliptical face of semi-axes 20 and 10: the half ellipsoid 2/3 pi r1 r2 h (elliptic flag),
// or the spheroid of revolution about the long axis (spherical), whose segment is r1/r2 times
// the spherical cap of radius t = (r2^2 + h^2) / 2h.
TEST_F(DomeTest, EllipticalFaceAddsHalfEllipsoidOrSpheroidSegment) {
    const double r1 = 20.0, r2 = 10.0, h = 5.0;
    const double t = (r2 * r2 + h * h) / (2 * h);
    const struct {
        int elliptic;
        double added;
    } rows[] = {
        {1, 2.0 / 3.0 * kPi * r1 * r2 * h},
        {0, r1 / r2 * kPi * h * h * (3 * t - h) / 3.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.elliptic);
        gcFace_w* face = nullptr;
        const int blockTag = blockWithEllipse(&face);
        ASSERT_NE(face, nullptr);
        const double before = measuredVolume(blockTag);
        gcDomeFaceType_e kind = gcDomeUnclassified;
        const utStatus_c status = dome(face, h, 0, r.elliptic, &kind);
        EXPECT_TRUE(status.isOk()) << status.getMessageId();
        EXPECT_EQ(kind, gcDomeEllipticalFace);
        EXPECT_NEAR(measuredVolume(blockTag) - before, r.added, 1e-3 * r.added);
        EXPECT_EQ(bodyFaults(blockTag), std::vector<int>());
        deleteEntity(blockTag);
    }
}

// The spheroid over the ellipse with a height above its second semi-axis has its two poles on
// the dome: each gets a tiny face of its own, and the body keeps the segment's volume and checks.
TEST_F(DomeTest, SpheroidWithPolesOnTheDomeImprintsThem) {
    const double r1 = 20.0, r2 = 10.0;
    const struct {
        double h, angle;
    } rows[] = {{15.0, 0.0}, {12.0, 0.0}, {25.0, 0.0}, {15.0, 0.5}, {15.0, kPi / 2}, {20.0, 2.0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "h " << r.h << " angle " << r.angle);
        const double t = (r2 * r2 + r.h * r.h) / (2 * r.h), u = r1 / r2 * t;
        gcFace_w* face = nullptr;
        const int blockTag = blockWithEllipse(&face, r.angle);
        ASSERT_NE(face, nullptr);
        const double before = measuredVolume(blockTag);
        const size_t facesBefore = facesOf(blockTag).size();
        gcDomeFaceType_e kind = gcDomeUnclassified;
        const utStatus_c status = dome(face, r.h, 0, 0, &kind);
        EXPECT_TRUE(status.isOk()) << status.getMessageId();
        const double added = r1 / r2 * kPi * r.h * r.h * (3 * t - r.h) / 3.0;
        EXPECT_NEAR(measuredVolume(blockTag) - before, added, 1e-3 * added);
        EXPECT_EQ(bodyFaults(blockTag), std::vector<int>());
        EXPECT_EQ(facesOf(blockTag).size(), facesBefore + 2);
        // The poles lie on the axis of revolution, h - t above the face, at -u and +u along it;
        // each is inside a face no wider than the imprinted circle.
        for (double along : {-u, u}) {
            const mgPoint_c pole(along * std::cos(r.angle), along * std::sin(r.angle), 20.0 + r.h - t);
            int poleFaces = 0;
            for (int f : facesOf(blockTag)) {
                const Box b = boxOf(f);
                bool tiny = true, holds = true;
                for (int k = 0; k < 3; ++k) {
                    const double at = k == 0 ? pole.x : k == 1 ? pole.y : pole.z;
                    tiny = tiny && b.hi[k] - b.lo[k] < 1e-4;
                    holds = holds && b.lo[k] - 1e-7 <= at && at <= b.hi[k] + 1e-7;
                }
                if (tiny && holds) ++poleFaces;
            }
            EXPECT_EQ(poleFaces, 1) << "pole at " << along;
        }
        deleteEntity(blockTag);
    }
}

// The kernel's exchange with either sense. A sphere closes on either side of the cylinder's top:
// the hemisphere added or taken away. The half ellipsoid has one side only: the other sense would
// turn the face against its shell and is refused, the body left as it was. Every body stays sound.
TEST_F(DomeTest, ExchangeSenseAddsTakesOrIsRefused) {
    auto exchange = [](int face, gcSurface_w* surface, int sense) {
        gcIntList_c senses;
        senses.add(sense);
        int result = 0, ifail = 0;
        const int surfaceTag = surface->tag();
        TWSUFA(&face, &surfaceTag, senses, &result, &ifail);
        EXPECT_EQ(result, ifail == 0 ? edsps::FACE_EXCHANGE_OK : edsps::FACE_EXCHANGE_FAILED);
        return ifail;
    };
    const double hemisphere = 2.0 / 3.0 * kPi * 1000.0;
    for (int sense : {1, 0}) {
        SCOPED_TRACE(sense);
        const int cyl = cylinder(10.0, 20.0);
        const double before = measuredVolume(cyl);
        mgPoint_c centre(0, 0, 20);
        EXPECT_EQ(exchange(flatFaceAt(cyl, 2, 20.0), gc_createSphereSurface(&centre, 10.0), sense), 0);
        EXPECT_NEAR(measuredVolume(cyl) - before, sense == 1 ? hemisphere : -hemisphere, 1e-3 * hemisphere);
        EXPECT_EQ(bodyFaults(cyl), std::vector<int>());
        deleteEntity(cyl);
    }
    const double halfEllipsoid = 2.0 / 3.0 * kPi * 20.0 * 10.0 * 5.0;
    int refused = 0;
    for (int sense : {1, 0}) {
        SCOPED_TRACE(sense);
        gcFace_w* face = nullptr;
        const int blockTag = blockWithEllipse(&face);
        ASSERT_NE(face, nullptr);
        const double before = measuredVolume(blockTag);
        gcFace_w* faces[1] = {face};
        gcSheet_w* sheet = gcSheet_w::makeFromFaces(faces, 1, 1);
        ASSERT_NE(sheet, nullptr);
        gcSurface_w* surface = gcBsurface_w::createEllipsolidSurface(reinterpret_cast<gcWire_w*>(sheet),
                                                                    mgPoint_c(0, 0, 25), 0, nullptr, nullptr);
        ASSERT_NE(surface, nullptr);
        const int ifail = exchange(face->tag(), surface, sense);
        if (ifail != 0) {
            ++refused;
            EXPECT_EQ(ifail, edsps::FAULT_ALGORITHM);
            EXPECT_DOUBLE_EQ(measuredVolume(blockTag), before);
            surface->destroy();
        } else {
            EXPECT_NEAR(measuredVolume(blockTag) - before, halfEllipsoid, 1e-3 * halfEllipsoid);
        }
        EXPECT_EQ(bodyFaults(blockTag), std::vector<int>());
        deleteEntity(blockTag);
    }
    EXPECT_EQ(refused, 1);
}

// Faces that cannot be domed, a zero height and a dome into a thin plate: the status, the kind
// written once the face is classified, and the body's volume unchanged.
TEST_F(DomeTest, RefusedDomesLeaveTheBody) {
    // A value no classification gives, inside the range the enumeration can hold (0 to 7).
    const auto kNotWritten = static_cast<gcDomeFaceType_e>(7);
    const int cyl = cylinder(10.0, 20.0);
    const int plate = cylinder(10.0, 2.0, 50.0, 0.0, 0.0);
    const int holed = blockWithHole();
    int side = 0;
    for (int f : facesOf(cyl))
        if (!as<gcFace_w>(f)->isPlanar()) side = f;
    const struct {
        const char* what;
        int face;
        double height;
        int reversed;
        int id;
        gcDomeFaceType_e kind;
    } rows[] = {
        {"cylindrical face", side, 5.0, 0, gcMsgDomeNotPlanar, kNotWritten},
        {"two loops", flatFaceAt(holed, 2, 5.0), 5.0, 0, gcMsgDomeManyLoops, kNotWritten},
        {"zero height", flatFaceAt(cyl, 2, 20.0), 0.0, 0, gcMsgDomeFailed, gcDomeCircularFace},
        {"into a thin plate", flatFaceAt(plate, 2, 2.0), 5.0, 1, gcMsgDomeObstructed, gcDomeCircularFace},
    };
    const double volumes[3] = {measuredVolume(cyl), measuredVolume(plate), measuredVolume(holed)};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.face, 0);
        gcDomeFaceType_e kind = kNotWritten;
        const utStatus_c status = dome(as<gcFace_w>(r.face), r.height, r.reversed, 0, &kind);
        EXPECT_FALSE(status.isOk());
        EXPECT_EQ(status.getMessageId(), r.id);
        EXPECT_EQ(kind, r.kind);
    }
    EXPECT_DOUBLE_EQ(measuredVolume(cyl), volumes[0]);
    EXPECT_DOUBLE_EQ(measuredVolume(plate), volumes[1]);
    EXPECT_DOUBLE_EQ(measuredVolume(holed), volumes[2]);
}

// Classification: a block's top has four corners, a cylinder's top one circular edge.
TEST_F(DomeTest, ClassifiesFourCornersAndCircles) {
    const int blockTag = boxFromTo(-20, -10, 0, 20, 10, 10);
    const int cyl = cylinder(5.0, 10.0, 50.0, 0.0, 0.0);
    const struct {
        int face;
        gcDomeFaceType_e kind;
    } rows[] = {{flatFaceAt(blockTag, 2, 10.0), gcDomeFourSidedFace}, {flatFaceAt(cyl, 2, 10.0), gcDomeCircularFace}};
    for (const auto& r : rows) {
        gcDomeFaceType_e kind = gcDomeUnclassified;
        EXPECT_TRUE(velDomeIsGoodFace(as<gcFace_w>(r.face), &kind).isOk());
        EXPECT_EQ(kind, r.kind);
    }
}

} // namespace
