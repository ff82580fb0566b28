// Domes on circular and elliptical faces: the volume each adds is the cap, spheroid or half
// ellipsoid over the face; faces that cannot be domed, a zero height and a dome that runs into
// the body give their statuses and leave the body as it was.
#include "tests/support/bodyFixtures.h"
#include "tests/support/domeFixtures.h"
#include "tests/support/sheetMetalFixtures.h"
#include "features/gcDome.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcEllipse.h"
#include "geometry/gcSurface.h"
#include "geometry/gcBsurface.h"
#include "geometry/gcProjection.h"
#include "geometry/gcWireBody.h"
#include "brep/gcSheet.h"
#include "kernel/gcNumberList.h"
#include "edsps/tokens.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "edsps/testSeam.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace zep::fixtures;

constexpr double kPi = 3.14159265358979323846;

class DomeTest : public KernelSessionTest {
protected:
    // The block with an elliptical face on its top (the ellipse turned by angle about z).
    static int blockWithEllipse(gcFace_w** face, double angle = 0.0) {
        return zep::fixtures::blockWithEllipticalFace(face, angle);
    }

    // The prism of height 10 over the polygon of the corners (x, y) in z = 0; its top face (z =
    // 10) in *top.
    static int prism(const std::vector<std::pair<double, double>>& corners, gcFace_w** top) {
        const int sheet = polygonSheet(corners);
        gcBody_w* solid = sheet != 0 ? gcBody_w::makeSweep(body(sheet), 10.0, nullptr, nullptr, nullptr) : nullptr;
        if (sheet != 0) deleteEntity(sheet);
        const int topTag = solid != nullptr ? flatFaceAt(solid->tag(), 2, 10.0) : 0;
        *top = topTag != 0 ? as<gcFace_w>(topTag) : nullptr;
        return solid != nullptr ? solid->tag() : 0;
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

// Four-sided domes on a square top (four straight sides loft to a patch with no inner control
// point) and a rectangle whose sides are each split in two collinear edges, apex d above the
// centre (or below it, into the body): the new face runs through the apex, keeps its edges
// where they were, and the body checks and grows (or shrinks) by the lifted patch's volume. The
// net's linear direction is raised to quadratic and the other comes out cubic; the inner points
// all get one lift weight, so the patch moves by 16 d s(1-s) t(1-t) over the a x b rectangle,
// 4 d a b / 9 in all.
TEST_F(DomeTest, FourSidedDomeRunsThroughTheApex) {
    const double d = 8.0;
    const std::vector<std::pair<double, double>> square = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> corners;
        int reversed;
        double added;
    } rows[] = {
        {"square", square, 0, 4.0 * d * 40.0 * 40.0 / 9.0},
        {"square, into the body", square, 1, -4.0 * d * 40.0 * 40.0 / 9.0},
        {"split sides",
         {{-20, -10}, {0, -10}, {20, -10}, {20, 0}, {20, 10}, {0, 10}, {-20, 10}, {-20, 0}},
         0,
         4.0 * d * 40.0 * 20.0 / 9.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const int entities = edsps_live_entity_count();
        gcFace_w* top = nullptr;
        const int solid = prism(r.corners, &top);
        ASSERT_NE(top, nullptr);
        const double before = measuredVolume(solid);
        std::vector<std::pair<int, Box>> sides;
        for (int e : edgesOf(solid))
            if (boxOf(e).lo[2] > 9.999) sides.emplace_back(e, boxOf(e));
        ASSERT_EQ(sides.size(), r.corners.size());
        gcDomeFaceType_e kind = gcDomeUnclassified;
        mgPoint_c apex;
        const utStatus_c status = dome(top, d, r.reversed, 0, &kind, &apex);
        EXPECT_TRUE(status.isOk()) << status.getMessageId();
        EXPECT_EQ(kind, gcDomeFourSidedFace);
        EXPECT_TRUE(apex.isSame(mgPoint_c(0, 0, r.reversed ? 10.0 - d : 10.0 + d), 1e-9));
        mgPoint_c nearest;
        double uv[2] = {0, 0}, distance = 1.0;
        EXPECT_TRUE(reinterpret_cast<gcTopEnt_w*>(top)->closestPointOn(apex, &nearest, uv, &distance, nullptr));
        EXPECT_LT(std::fabs(distance), 1e-6);
        std::vector<int> topEdges;
        for (int e : edgesOf(solid))
            if (boxOf(e).lo[2] > 9.999) topEdges.push_back(e);
        ASSERT_EQ(topEdges.size(), sides.size());
        for (const auto& [edge, box] : sides) {
            EXPECT_NE(std::find(topEdges.begin(), topEdges.end(), edge), topEdges.end());
            const Box now = boxOf(edge);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(now.lo[k], box.lo[k], 1e-9);
                EXPECT_NEAR(now.hi[k], box.hi[k], 1e-9);
            }
        }
        EXPECT_EQ(bodyFaults(solid), std::vector<int>());
        EXPECT_NEAR(measuredVolume(solid) - before, r.added, 1e-6 * std::fabs(r.added));
        deleteEntity(solid);
        EXPECT_EQ(edsps_live_entity_count(), entities);  // no surface or wire of the dome left
    }
}

// The walk round the boundary on planar sheets: a first corner at the third edge in the loop's
// order still gives the rectangle's four sides (the surface's corners are the rectangle's); five
// or three corners give no surface and the dome 11925 with the sheet as it was.
TEST_F(DomeTest, SidesAreFoundFromTheFirstCorner) {
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> corners;
        bool made;
    } rows[] = {
        {"first corner at the third edge", {{-5, -10}, {5, -10}, {20, -10}, {20, 10}, {-20, 10}, {-20, -10}}, true},
        {"five corners", {{0, -10}, {10, -3}, {6, 8}, {-6, 8}, {-10, -3}}, false},
        {"three corners", {{-10, -10}, {10, -10}, {0, 10}}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const int sheet = polygonSheet(r.corners);
        ASSERT_NE(sheet, 0);
        gcFace_w* face = as<gcFace_w>(facesOf(sheet).at(0));
        if (r.made) {
            // The loop's first corner (edge i-1 to edge i) is at i = 2.
            int count = 0;
            gcEdge_w** edges = nullptr;
            face->getEdges(&count, &edges);
            gcArrayKeeper_c keepEdges(edges);
            ASSERT_EQ(count, 6);
            std::vector<int> corners;
            for (int i = 0; i < count; ++i)
                if (!gc_areEdgesTangent(edges[(i + count - 1) % count], edges[i])) corners.push_back(i);
            EXPECT_EQ(corners.front(), 2);
        }
        gcBsurface_w* surface = velDomeMakeSurface(face);
        EXPECT_EQ(surface != nullptr, r.made);
        if (surface != nullptr) {
            mgPoint_c p[4];
            surface->getCornerPoints(&p[0], &p[1], &p[2], &p[3]);
            for (const mgPoint_c want : {mgPoint_c(-20, -10, 0), mgPoint_c(20, -10, 0), mgPoint_c(20, 10, 0),
                                         mgPoint_c(-20, 10, 0)}) {
                int found = 0;
                for (const mgPoint_c& q : p) found += q.isSame(want, 1e-8) ? 1 : 0;
                EXPECT_EQ(found, 1);
            }
            surface->destroy();
        } else {
            const double area = measuredVolume(sheet);
            const utStatus_c status = velDomeFourSidedFace(face, mgPoint_c(0, 0, 5));
            EXPECT_EQ(status.getMessageId(), gcMsgDomeFailed);
            EXPECT_DOUBLE_EQ(measuredVolume(sheet), area);
        }
        deleteEntity(sheet);
    }
}

// The push on the square's patch: an apex on the patch gives a copy, an apex over a corner (where
// the boundary holds the patch) none, and a pulled patch runs through the apex with its sides
// kept; the patch itself never changes.
TEST_F(DomeTest, PushThroughApexCopiesPullsOrRefuses) {
    const int sheet = polygonSheet({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}});
    ASSERT_NE(sheet, 0);
    gcBsurface_w* patch = velDomeMakeSurface(as<gcFace_w>(facesOf(sheet).at(0)));
    ASSERT_NE(patch, nullptr);
    auto at = [](gcSurface_w* s, double u, double v) {
        mgPoint_c p;
        EXPECT_TRUE(s->evaluatePoint(u, v, &p));
        return p;
    };
    const double params[] = {0.0, 0.25, 0.5, 1.0};
    std::vector<mgPoint_c> before;
    for (double u : params)
        for (double v : params) before.push_back(at(patch, u, v));
    const struct {
        const char* what;
        mgPoint_c apex;
        int outcome;  // 0 none, 1 a copy, 2 pulled through the apex
    } rows[] = {
        {"apex on the patch", mgPoint_c(5, -3, 0), 1},
        {"apex over a corner", mgPoint_c(20, 20, 8), 0},
        {"apex off the centre", mgPoint_c(6, -4, 7), 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        gcBsurface_w* made = patch->forceBsurfaceThroughApex(r.apex);
        EXPECT_EQ(made != nullptr, r.outcome != 0);
        if (made == nullptr) continue;
        EXPECT_NE(made->tag(), patch->tag());
        mgPoint_c nearest;
        double uv[2] = {0, 0}, distance = 1.0;
        EXPECT_TRUE(reinterpret_cast<gcTopEnt_w*>(made)->closestPointOn(r.apex, &nearest, uv, &distance, nullptr));
        EXPECT_LT(std::fabs(distance), 1e-6);
        size_t k = 0;
        for (double u : params)
            for (double v : params) {
                // A copy is the patch everywhere; a pulled patch keeps its sides, not its inside.
                const bool side = u == 0.0 || u == 1.0 || v == 0.0 || v == 1.0;
                const bool kept = at(made, u, v).isSame(before[k], 1e-9);
                if (r.outcome == 1 || side) {
                    EXPECT_TRUE(kept) << u << ", " << v;
                } else {
                    EXPECT_FALSE(kept) << u << ", " << v;
                }
                ++k;
            }
        made->destroy();
    }
    size_t k = 0;
    for (double u : params)
        for (double v : params) EXPECT_TRUE(at(patch, u, v).isSame(before[k++], 1e-12));
    patch->destroy();
    deleteEntity(sheet);
}

// Classification: a block's top has four corners, a cylinder's top one circular edge. On planar
// sheets: sides split into collinear edges still give four corners; a rounded corner (five
// edges, three corners), a triangle, a pentagon and a slot (all its edges tangent) are general.
TEST_F(DomeTest, ClassifiesFourCornersAndCircles) {
    const int blockTag = boxFromTo(-20, -10, 0, 20, 10, 10);
    const int cyl = cylinder(5.0, 10.0, 50.0, 0.0, 0.0);
    const mgUnitVector_c z(0, 0, 1);
    auto line = [](double x0, double y0, double x1, double y1) {
        return gcEdge_w::make(mgPoint_c(x0, y0, 0), mgPoint_c(x1, y1, 0));
    };
    auto arc = [&](double cx, double cy, double x0, double y0, double x1, double y1) {
        return gcEdge_w::makeCirArc(mgPoint_c(cx, cy, 0), mgPoint_c(x0, y0, 0), mgPoint_c(x1, y1, 0), z);
    };
    auto firstFace = [](int sheet) { return sheet != 0 ? facesOf(sheet).at(0) : 0; };
    // The face of a one-face sheet of the closed chain of edges (the edges' own bodies deleted).
    auto sheetOf = [](std::vector<gcEdge_w*> edges) {
        gcBody_w* sheet = gc_makeBodyFromEdges(int(edges.size()), edges.data(), 0, 0, nullptr, 0);
        for (gcEdge_w* e : edges) e->getBody()->destroy();
        return sheet != nullptr && sheet->isSheet() ? facesOf(sheet->tag()).at(0) : 0;
    };
    const struct {
        const char* what;
        int face;
        gcDomeFaceType_e kind;
    } rows[] = {
        {"block top", flatFaceAt(blockTag, 2, 10.0), gcDomeFourSidedFace},
        {"cylinder top", flatFaceAt(cyl, 2, 10.0), gcDomeCircularFace},
        {"split sides",
         firstFace(polygonSheet({{-20, -10}, {0, -10}, {20, -10}, {20, 0}, {20, 10}, {0, 10}, {-20, 10}, {-20, 0}})),
         gcDomeFourSidedFace},
        {"rounded corner",
         sheetOf({line(-20, -10, 20, -10), line(20, -10, 20, 5), arc(15, 5, 20, 5, 15, 10), line(15, 10, -20, 10),
                  line(-20, 10, -20, -10)}),
         gcDomeGeneralFace},
        {"triangle", firstFace(polygonSheet({{-10, -10}, {10, -10}, {0, 10}})), gcDomeGeneralFace},
        {"pentagon", firstFace(polygonSheet({{0, -10}, {10, -3}, {6, 8}, {-6, 8}, {-10, -3}})), gcDomeGeneralFace},
        {"slot",
         sheetOf({line(-10, -5, 10, -5), arc(10, 0, 10, -5, 10, 5), line(10, 5, -10, 5), arc(-10, 0, -10, 5, -10, -5)}),
         gcDomeGeneralFace},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(r.face, 0);
        gcFace_w* face = as<gcFace_w>(r.face);
        gcDomeFaceType_e kind = gcDomeUnclassified;
        EXPECT_TRUE(velDomeIsGoodFace(face, &kind).isOk());
        EXPECT_EQ(kind, r.kind);
    }
}

} // namespace
