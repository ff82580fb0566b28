// Closing a loft: the side sheets of a square frustum knitted into a tube, its end caps knitted
// on, the tube rebuilt into a solid with its cap faces found, and the capping with fallbacks.
// The frustum runs from the 20 x 20 square at z = 0 to the 10 x 10 square at z = 10: volume
// h (A1 + A2 + sqrt(A1 A2)) / 3.
#include "tests/support/loftSections.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "modelling/gcLoftKnit.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {
constexpr double kBottom = 20.0, kTop = 10.0, kHeight = 10.0;
const double kFrustum = kHeight * (kBottom * kBottom + kTop * kTop + kBottom * kTop) / 3.0;

class LoftKnitTest : public KernelSessionTest {
protected:
    // The four side sheets of the frustum, each one planar quad; the last pushed out by shift.
    std::vector<gcBody_w*> sides(double shift = 0.0) {
        const double b = kBottom / 2, t = kTop / 2, h = kHeight;
        const double corners[4][2] = {{b, b}, {-b, b}, {-b, -b}, {b, -b}};
        const double top[4][2] = {{t, t}, {-t, t}, {-t, -t}, {t, -t}};
        std::vector<gcBody_w*> out;
        for (int k = 0; k < 4; ++k) {
            const int j = (k + 1) % 4;
            // Outward across the side (a unit vector), for the shifted one.
            const double mx = (corners[k][0] + corners[j][0]) / (2 * b), my = (corners[k][1] + corners[j][1]) / (2 * b);
            const double s = k == 3 ? shift : 0.0;
            double pts[12] = {corners[k][0] + s * mx, corners[k][1] + s * my, 0.0,
                              corners[j][0] + s * mx, corners[j][1] + s * my, 0.0,
                              top[j][0] + s * mx,     top[j][1] + s * my,     h,
                              top[k][0] + s * mx,     top[k][1] + s * my,     h};
            int ok = 0;
            out.push_back(gcBody_w::createPlanarTrimSurface(4, pts, nullptr, &ok));
            EXPECT_EQ(ok, 1);
        }
        return out;
    }
    gcBody_w* tube() {
        std::vector<gcBody_w*> s = sides();
        return gc_knitSheets(edsps::KNIT_SHEET_OPTION, 4, s.data(), nullptr, nullptr, nullptr, nullptr);
    }
    gcBody_w* bottom() { return squareSection(kBottom, 0.0); }
    gcBody_w* top(double size = kTop) { return squareSection(size, kHeight); }
};

// The cap slots hold faces of the body, flat at the given heights and facing out.
void expectCaps(gcBody_w* body, gcFace_w* const caps[2]) {
    const double heights[2] = {0.0, kHeight}, outward[2] = {-1.0, 1.0};
    for (int k = 0; k < 2; ++k) {
        ASSERT_NE(caps[k], nullptr) << "slot " << k;
        EXPECT_EQ(caps[k]->getBody(), body);
        Box box = boxOf(caps[k]->tag());
        EXPECT_NEAR(box.lo[2], heights[k], 1e-9);
        EXPECT_NEAR(box.hi[2], heights[k], 1e-9);
        EXPECT_NEAR(caps[k]->normal().z(), outward[k], 1e-9);
    }
}

TEST_F(LoftKnitTest, SideSheetsAndCapsKnitIntoTheFrustum) {
    std::vector<gcBody_w*> s = sides();
    gcBody_w* knitted = gc_knitSheets(edsps::KNIT_SHEET_OPTION, 4, s.data(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(knitted, s[0]);
    EXPECT_EQ(faceCountOf(knitted), 4);
    for (size_t k = 1; k < 4; ++k) EXPECT_FALSE(s[k]->isValid());

    gcBody_w* start = bottom();
    gcBody_w* end = top();
    gcFace_w* startFace = start->getFirstFace();
    gcFace_w* endFace = end->getFirstFace();
    gcFace_w* caps[2] = {nullptr, nullptr};
    gcBody_w* solid = gc_knitEndCaps(start, knitted, end, caps, nullptr);
    ASSERT_EQ(solid, start);  // the start cap is the target
    EXPECT_TRUE(solid->isSolid());
    EXPECT_EQ(faceCountOf(solid), 6);
    EXPECT_NEAR(volumeOf(solid), kFrustum, 1e-6 * kFrustum);
    // The cap faces keep their tags.
    EXPECT_EQ(caps[0], startFace);
    EXPECT_EQ(caps[1], endFace);
    expectCaps(solid, caps);
}

TEST_F(LoftKnitTest, OneSheetAloneIsNotKnitted) {
    gcBody_w* sheet = squareSection(5.0, 0.0);
    edsps_seam_arm("CRKNPA", 9010);
    EXPECT_EQ(gc_knitSheets(edsps::KNIT_SHEET_OPTION, 1, &sheet, nullptr, nullptr, nullptr, nullptr), sheet);
    EXPECT_EQ(edsps_seam_pending(), 1);  // the kernel was not asked
    edsps_seam_clear();
    EXPECT_EQ(gc_knitSheets(edsps::KNIT_SHEET_OPTION, 0, &sheet, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(LoftKnitTest, SheetJustOutOfReachIsKnitAfterItsEdgesGetTolerance) {
    // The last side stands 1.05e-6 off its neighbours: beyond the pattern's first reach (1e-6),
    // within it once its edges have tolerance 1e-6.
    std::vector<gcBody_w*> s = sides(1.05e-6);
    gcBody_w* knitted = gc_knitSheets(edsps::KNIT_SHEET_OPTION, 4, s.data(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(knitted, s[0]);
    EXPECT_EQ(faceCountOf(knitted), 4);
    EXPECT_FALSE(s[3]->isValid());
}

TEST_F(LoftKnitTest, SheetsThatDoNotMeetAreRefusedAsTheyCame) {
    std::vector<gcBody_w*> apart = {squareSection(5.0, 0.0), squareSection(5.0, 50.0)};
    const mgVector_c n0 = firstFaceNormal(apart[0]), n1 = firstFaceNormal(apart[1]);
    int mark = tagMark();
    EXPECT_EQ(gc_knitSheets(edsps::KNIT_SHEET_OPTION, 2, apart.data(), nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
    for (gcBody_w* b : apart) EXPECT_EQ(faceCountOf(b), 1);
    EXPECT_NEAR(firstFaceNormal(apart[0]).z(), n0.z(), 1e-12);
    EXPECT_NEAR(firstFaceNormal(apart[1]).z(), n1.z(), 1e-12);
    // End caps that miss the body: the start cap is given back facing the way it came.
    gcBody_w* body = tube();
    gcBody_w* far = squareSection(kBottom, -30.0);
    gcBody_w* farEnd = squareSection(kTop, 60.0);
    EXPECT_EQ(gc_knitEndCaps(far, body, farEnd, nullptr, nullptr), nullptr);
    EXPECT_NEAR(firstFaceNormal(far).z(), 1.0, 1e-12);
    EXPECT_EQ(faceCountOf(body), 4);
}

TEST_F(LoftKnitTest, EndCapAloneKnitsAsASheetIntoTheSecondSlot) {
    gcBody_w* body = tube();
    gcBody_w* end = top();
    gcFace_w* caps[2] = {nullptr, nullptr};
    gcBody_w* knitted = gc_knitEndCaps(nullptr, body, end, caps, nullptr);
    ASSERT_EQ(knitted, end);
    EXPECT_TRUE(knitted->isSheet());
    EXPECT_EQ(faceCountOf(knitted), 5);
    EXPECT_EQ(caps[0], nullptr);
    EXPECT_EQ(caps[1], end->getFirstFace());
    // Without caps the body comes back untouched.
    EXPECT_EQ(gc_knitEndCaps(nullptr, knitted, nullptr, caps, nullptr), knitted);
}

TEST_F(LoftKnitTest, OpenTubeMadeSolidWithItsCapFacesFound) {
    gcBody_w* body = tube();
    mgPoint_c c0(0.0, 0.0, 0.0), c1(0.0, 0.0, kHeight);
    gcFace_w* caps[2] = {nullptr, nullptr};
    gcEntityList_c others;
    gcBody_w* solid = gc_makeSolidFromFaces(body, &c0, &c1, &others, caps);
    ASSERT_NE(solid, nullptr);
    EXPECT_NE(solid, body);
    EXPECT_EQ(faceCountOf(body), 4);  // the body stays
    EXPECT_NEAR(volumeOf(solid), kFrustum, 1e-6 * kFrustum);
    expectCaps(solid, caps);
    EXPECT_EQ(others.count(), 4);
    for (int i = 0; i < others.count(); ++i) EXPECT_EQ(reinterpret_cast<gcFace_w*>(others.getAt(i))->getBody(), solid);

    // Faces that do not close make nothing and leave nothing.
    std::vector<gcBody_w*> lone = sides();
    int mark = tagMark();
    EXPECT_EQ(gc_makeSolidFromFaces(lone[0], &c0, &c1, &others, caps), nullptr);
    EXPECT_TRUE(liveBodiesSince(mark).empty());
}

// The rebuilt solid carries the tube's face identities and holds references of its own: the
// tube's deletion leaves the identity alive.
TEST_F(LoftKnitTest, RebuiltSolidHoldsItsFaceIdentities) {
    int deleted = 0;
    auto* rep = new CountedSurfaceId(&deleted);
    gcBody_w* body = tube();
    for (int f : facesOf(body->tag())) gc_AssignSurfId(as<gcFace_w>(f), rep, 0, 1);
    rep->refCount = 1;
    mgPoint_c c0(0.0, 0.0, 0.0), c1(0.0, 0.0, kHeight);
    gcFace_w* caps[2] = {nullptr, nullptr};
    gcBody_w* solid = gc_makeSolidFromFaces(body, &c0, &c1, nullptr, caps);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(rep->refCount, 2);
    body->destroy(0);
    EXPECT_EQ(deleted, 0);
    solid->destroy(0);
    EXPECT_EQ(deleted, 1);
}

TEST_F(LoftKnitTest, CapFacesWithoutCentresAreTheFacesWithoutSourceEdge) {
    gcBody_w* solid = gc_knitEndCaps(bottom(), tube(), top(), nullptr, nullptr);
    ASSERT_NE(solid, nullptr);
    std::vector<int> faces = facesOf(solid->tag());
    std::vector<gcFace_w*> capFaces;
    for (int f : faces) {
        gcFace_w* face = as<gcFace_w>(f);
        if (std::fabs(face->normal().z()) > 0.999)
            capFaces.push_back(face);
        else
            face->assignId(7);  // side faces carry the edge they came from
    }
    ASSERT_EQ(capFaces.size(), 2u);
    gcFace_w* caps[2] = {nullptr, nullptr};
    gcEntityList_c others;
    gc_findEndCapFaces(solid, nullptr, nullptr, &others, caps);
    EXPECT_EQ(caps[0], capFaces[0]);
    EXPECT_EQ(caps[1], capFaces[1]);
    // With a start centre only, the start cap is found by its plane.
    mgPoint_c c0(0.0, 0.0, 0.0);
    gc_findEndCapFaces(solid, &c0, nullptr, nullptr, caps);
    expectCaps(solid, caps);
}

TEST_F(LoftKnitTest, LoftCappedAtOnceOrClosedFromItsFaces) {
    struct Case {
        const char* what;
        double topSize;  // of the last section
        int type;
    } cases[] = {
        {"caps fit", kTop, gcCapsKnitted},
        {"last section smaller than the opening", 8.0, gcCapsSolidFromFaces},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gcBody_w* first = bottom();
        gcBody_w* last = top(c.topSize);
        gcBody_w* loft = tube();
        int mark = tagMark();
        int type = 0;
        gcFace_w* caps[2] = {nullptr, nullptr};
        gcBody_w* capped = gc_capBlendBody(first, last, loft, &type, nullptr, caps);
        ASSERT_NE(capped, nullptr);
        EXPECT_EQ(type, c.type);
        EXPECT_TRUE(capped->isSolid());
        EXPECT_NEAR(volumeOf(capped), kFrustum, 1e-6 * kFrustum);
        expectCaps(capped, caps);
        // The sections stay as they were; the loft body is used up; nothing else is left.
        EXPECT_EQ(faceCountOf(first), 1);
        EXPECT_NEAR(firstFaceNormal(first).z(), 1.0, 1e-12);
        EXPECT_EQ(faceCountOf(last), 1);
        EXPECT_FALSE(loft->isValid());
        std::vector<int> left = liveBodiesSince(mark);
        EXPECT_EQ(left, std::vector<int>{capped->tag()});
    }
}

} // namespace
