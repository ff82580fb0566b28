// Quick patterns of a seed body's faces (bosses united, pockets subtracted) with the instance of
// every new face and the identities they carry, mirrors united across a face, and what each
// refuses: the status, the target as it was, no body left behind.
#include "tests/support/bodyFixtures.h"
#include "features/gcQuickPattern.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgXformBuild.h"
#include "mfc/CMapPtrToWord.h"
#include "mfc/CPtrArray.h"
#include "gtest/gtest.h"
#include <map>
#include <memory>

using namespace zep::fixtures;

namespace {

// The plate 40 x 40 x 5 below z = 0 (volume 8000) and a seed 2 x 2 at the origin: a boss on
// the plate's top (z in [0, 2]) or a pocket tool through it (z in [-2, 1]).
class QuickPatternTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        plate = boxFromTo(-20, -20, -5, 20, 20, 0);
    }
    // Placements by translation, owned by the test.
    CPtrArray& at(std::initializer_list<std::pair<double, double>> offsets) {
        placements.RemoveAll();
        xforms.clear();
        for (auto [x, y] : offsets) xforms.push_back(std::make_unique<mgXform_c>(mg_TranslateXform(mgVector_c(x, y, 0))));
        for (auto& x : xforms) placements.Add(x.get());
        return placements;
    }
    static std::string textOf(const utStatus_c& st) { return st.getText().toUtf8(); }

    int plate = 0;
    CPtrArray placements;
    std::vector<std::unique_ptr<mgXform_c>> xforms;
};

TEST_F(QuickPatternTest, BossesAddTheirVolumeAndEveryNewFaceKnowsItsInstance) {
    int boss = boxFromTo(-1, -1, 0, 1, 1, 2);
    CMapPtrToWord map;
    utStatus_c st;
    gcBody_w* out = vel_DoQuickPattern(body(plate), body(boss), at({{10, 10}, {-10, 10}, {-10, -10}, {10, -10}}), 0,
                                       &st, &map, nullptr, 1);
    ASSERT_EQ(out, body(plate));
    EXPECT_TRUE(st.isOk());
    EXPECT_NEAR(volumeOf(plate), 8000.0 + 4 * 8.0, 1e-6);
    EXPECT_EQ(body(plate)->check(), 0);
    // Each boss brings its four sides and its top; its foot lies on the plate.
    EXPECT_EQ(body(plate)->getNumberFaces(), 6 + 4 * 5);
    EXPECT_EQ(map.GetCount(), 20);
    std::map<int, int> perInstance;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        void* face = nullptr;
        WORD value = 0;
        map.GetNextAssoc(pos, face, value);
        EXPECT_EQ(static_cast<gcFace_w*>(face)->getBody(), body(plate));
        ++perInstance[value];
    }
    EXPECT_EQ(perInstance, (std::map<int, int>{{1, 5}, {2, 5}, {3, 5}, {4, 5}}));
    // The new top of the first instance, about (10, 10, 2), is stored with 1.
    WORD first = 0;
    int top = 0;
    for (int f : facesOf(plate)) {
        Box b = boxOf(f);
        if (std::fabs(b.lo[2] - 2) < 1e-9 && std::fabs(b.hi[2] - 2) < 1e-9 && b.lo[0] > 5 && b.lo[1] > 5) top = f;
    }
    ASSERT_NE(top, 0);
    ASSERT_TRUE(map.Lookup(as<gcFace_w>(top), first));
    EXPECT_EQ(first, 1);
    // The seed is as it was.
    EXPECT_NEAR(volumeOf(boss), 8.0, 1e-9);
}

TEST_F(QuickPatternTest, PocketsRemoveTheirVolume) {
    int pocket = boxFromTo(-1, -1, -2, 1, 1, 1);
    utStatus_c st;
    ASSERT_EQ(vel_DoQuickPattern(body(plate), body(pocket), at({{5, 0}, {-5, 0}, {0, 5}}), 1, &st, nullptr, nullptr, 0),
              body(plate));
    EXPECT_TRUE(st.isOk());
    EXPECT_NEAR(volumeOf(plate), 8000.0 - 3 * 8.0, 1e-6);
}

TEST_F(QuickPatternTest, InstancedFacesCarryTheSeedsIdentities) {
    const int mark = tagMark();
    int boss = boxFromTo(-1, -1, 0, 1, 1, 2);
    int seedTop = flatFaceAt(boss, 2, 2.0), seedSide = flatFaceAt(boss, 0, 1.0);
    auto* rep = new FakeSurfaceId;
    gc_AssignSurfId(as<gcFace_w>(seedTop), rep, 1, 7);
    ASSERT_EQ(rep->refCount, 1);
    gcEntityList_c withoutId;
    withoutId.add(as<gcFace_w>(seedSide));
    utStatus_c st;
    ASSERT_EQ(vel_DoQuickPattern(body(plate), body(boss), at({{5, 5}, {-5, -5}}), 0, &st, nullptr, &withoutId, 0),
              body(plate));
    EXPECT_EQ(textOf(st), "Face with no surface id is instanced");
    EXPECT_EQ(st.getSeverity(), utSeverityWarning);
    int tops = 0;
    for (int f : facesOf(plate)) {
        gcFaceIdAttrib_w* id = gcFaceIdAttrib_w::getFromEntity(as<gcFace_w>(f));
        if (id == nullptr) continue;
        EXPECT_EQ(id->getGcSurfaceIdRep(), rep);
        EXPECT_NEAR(boxOf(f).lo[2], 2.0, 1e-9);
        ++tops;
    }
    EXPECT_EQ(tops, 2);
    // The plate holds the identity now, as the seed does.
    EXPECT_EQ(rep->refCount, 2);
    body(plate)->destroy();
    EXPECT_EQ(rep->refCount, 1);
    body(boss)->destroy();  // the last holder deletes the identity object
    EXPECT_EQ(liveBodiesSince(mark), std::vector<int>{});
}

TEST_F(QuickPatternTest, AnEmptyPatternStillAsksTheKernel) {
    utStatus_c st;
    int boss = boxFromTo(-1, -1, 0, 1, 1, 2);
    EXPECT_EQ(vel_DoQuickPattern(body(plate), body(boss), at({}), 0, &st, nullptr, nullptr, 0), body(plate));
    EXPECT_TRUE(st.isOk());
    EXPECT_NEAR(volumeOf(plate), 8000.0, 1e-9);
    edsps_seam_arm("PK_FACE_instance_tools", edsps::FAULT_ALGORITHM);
    EXPECT_EQ(vel_DoQuickPattern(body(plate), body(boss), at({}), 0, &st, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(edsps_seam_pending(), 0);
}

TEST_F(QuickPatternTest, RefusedPatternsLeaveThePlateAsItWas) {
    int boss = boxFromTo(-1, -1, 0, 1, 1, 2);
    int pocket = boxFromTo(-1, -1, -2, 1, 1, 1);
    struct Case {
        const char* what;
        int seed;
        int subtract;
        std::vector<std::pair<double, double>> offsets;
        bool nullPlacement;
        const char* seam;
    } cases[] = {
        {"instances that overlap", boss, 0, {{0, 0}, {1, 0}}, false, nullptr},
        {"an instance off the plate", boss, 0, {{0, 0}, {100, 0}}, false, nullptr},
        {"a pocket off the plate", pocket, 1, {{30, 30}}, false, nullptr},
        {"overlapping pockets", pocket, 1, {{0, 0}, {0, 1.5}}, false, nullptr},
        {"a pocket cutting the plate in two", 0, 1, {{0, 0}}, false, nullptr},
        {"a null placement", boss, 0, {{5, 5}}, true, nullptr},
        {"a kernel fault", boss, 0, {{5, 5}}, false, "PK_FACE_instance_tools"},
    };
    int wall = boxFromTo(-1, -30, -6, 1, 30, 1);  // cuts the plate across
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.seed == 0) c.seed = wall;
        const int faces = body(plate)->getNumberFaces(), live = edsps_live_entity_count(), mark = tagMark();
        CPtrArray& list = at({});
        for (auto [x, y] : c.offsets) xforms.push_back(std::make_unique<mgXform_c>(mg_TranslateXform(mgVector_c(x, y, 0))));
        for (auto& x : xforms) list.Add(x.get());
        if (c.nullPlacement) list.Add(nullptr);
        if (c.seam != nullptr) edsps_seam_arm(c.seam, edsps::FAULT_ALGORITHM);
        CMapPtrToWord map;
        utStatus_c st;
        EXPECT_EQ(vel_DoQuickPattern(body(plate), body(c.seed), list, c.subtract, &st, &map, nullptr, 0), nullptr);
        EXPECT_EQ(textOf(st), "Fail to make quick patterns");
        EXPECT_EQ(st.getSeverity(), utSeverityWarning);
        EXPECT_EQ(map.GetCount(), 0);
        EXPECT_NEAR(volumeOf(plate), 8000.0, 1e-6);
        EXPECT_EQ(body(plate)->getNumberFaces(), faces);
        EXPECT_EQ(liveBodiesSince(mark), std::vector<int>{});
        EXPECT_EQ(edsps_live_entity_count(), live);
    }
}

// The block [0, 10]^3 and its copy mirrored in a plane x = c (a reflection, made as a host
// does: a copy keeping identities, transformed).
class MirrorTest : public KernelSessionTest {
protected:
    int mirroredCopy(int of, double c) {
        gcBody_w* copy = body(of)->copy(1, 0);
        mgXform_c reflect = mg_TranslateXform(mgVector_c(-c, 0, 0));
        reflect *= mg_XReflectionXform();
        reflect *= mg_TranslateXform(mgVector_c(c, 0, 0));
        EXPECT_EQ(copy->applyXform(reflect), 1);
        return copy->tag();
    }
};

TEST_F(MirrorTest, AMirrorAcrossAFaceDoublesTheVolume) {
    for (int faceBoolean : {0, 1}) {
        SCOPED_TRACE(faceBoolean);
        const int mark = tagMark();
        int block = boxFromTo(0, 0, 0, 10, 10, 10);
        int copy = mirroredCopy(block, 0.0);
        EXPECT_NEAR(volumeOf(copy), 1000.0, 1e-6);
        int face = flatFaceAt(block, 0, 0.0);
        // The copy's face of the same identifier is the mirror image on the plane.
        gcFace_w* partner = static_cast<gcFace_w*>(body(copy)->getEntFromId(as<gcFace_w>(face)->getNodeId(), gcEnt_w::faceType()));
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(partner->tag(), flatFaceAt(copy, 0, 0.0));
        ASSERT_TRUE(velMirrorSolid(body(block), as<gcFace_w>(face), body(copy), faceBoolean).isOk());
        EXPECT_NEAR(volumeOf(block), 2000.0, 1e-6);
        EXPECT_EQ(body(block)->check(), 0);
        mgPoint_c on(0, 5, 5);
        mgUnitVector_c x(1, 0, 0);
        EXPECT_EQ(body(block)->getPlanarFace(&on, &x), nullptr);  // the matched faces are inside now
        EXPECT_EQ(liveBodiesSince(mark, block), std::vector<int>{});
        deleteEntity(block);
    }
}

TEST_F(MirrorTest, ABodyBooleanUnitesWithoutFacesOnThePlane) {
    int block = boxFromTo(0, 0, 0, 10, 10, 10);
    int datum = boxFromTo(2, 20, 0, 3, 21, 1);  // its face x = 2 gives the plane
    int copy = mirroredCopy(block, 2.0);
    ASSERT_TRUE(velMirrorSolid(body(block), as<gcFace_w>(flatFaceAt(datum, 0, 2.0)), body(copy), 0).isOk());
    EXPECT_NEAR(volumeOf(block), 1600.0, 1e-6);
    EXPECT_FALSE(alive(copy));
}

TEST_F(MirrorTest, AMirrorPlaneThroughNothingOrAFaultGives10354) {
    int block = boxFromTo(0, 0, 0, 10, 10, 10);
    int datum = boxFromTo(-50, 0, 0, -40, 1, 1);
    struct Case {
        const char* what;
        double plane;
        int faceBoolean;
        const char* seam;
    } cases[] = {
        {"a plane apart, body boolean", -50.0, 0, nullptr},
        {"a plane apart, face boolean", -50.0, 1, nullptr},
        {"a kernel fault", 0.0, 0, "PK_BODY_boolean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int mark = tagMark();
        int copy = mirroredCopy(block, c.plane);
        int face = c.plane == 0.0 ? flatFaceAt(block, 0, 0.0) : flatFaceAt(datum, 0, -50.0);
        if (c.seam != nullptr) edsps_seam_arm(c.seam, edsps::FAULT_BOOLEAN_FAILED);
        utStatus_c st = velMirrorSolid(body(block), as<gcFace_w>(face), body(copy), c.faceBoolean);
        EXPECT_EQ(st.getMessageId(), gcMsgBooleanBadResult);
        EXPECT_EQ(st.getSeverity(), utSeverityError);
        EXPECT_NEAR(volumeOf(block), 1000.0, 1e-6);
        EXPECT_EQ(bodyType(block), edsps::BODY_TYPE_SOLID);
        // Nothing the union split off is left; a copy the kernel refused is still the host's.
        std::vector<int> left = liveBodiesSince(mark);
        if (alive(copy)) {
            EXPECT_EQ(left, std::vector<int>{copy});
            deleteEntity(copy);
        } else {
            EXPECT_EQ(left, std::vector<int>{});
        }
        edsps_seam_clear();
    }
}

} // namespace
