// When the kernel refuses a call, the wrappers give their neutral result and change nothing.
#include "tests/support/bodyFixtures.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceIdInternal.h"
#include "kernel/gcNumberList.h"
#include "edsps/testSeam.h"

namespace fixtures = zep::fixtures;

namespace {
gcTopEnt_w* t(int tag) { return gc_wrap<gcTopEnt_w>(tag); }
} // namespace

class KernelRefusalTest : public fixtures::KernelSessionTest {
protected:
    void TearDown() override {
        edsps_seam_clear();
        fixtures::KernelSessionTest::TearDown();
    }
};

TEST_F(KernelRefusalTest, EachRefusedCallGivesTheNeutralResult) {
    int block = fixtures::block();
    int face = fixtures::facesOf(block)[0];
    gcEnt_w* f = fixtures::as<gcEnt_w>(face);
    const int fault = 9010;

    edsps_seam_arm("PK_ENTITY_ask_class", fault);
    EXPECT_EQ(f->identity(-1), -1);
    edsps_seam_arm("PK_ENTITY_ask_class", fault);
    EXPECT_EQ(f->getName().toUtf8(), "Unknown Type");
    edsps_seam_arm("ENENTY", fault);
    EXPECT_EQ(f->isType(5004), 0);
    edsps_seam_arm("ENENTY", fault);
    EXPECT_EQ(f->identity(0), -1);
    edsps_seam_arm("PK_ENTITY_is", fault);
    EXPECT_EQ(f->isValid(), 0);

    edsps_seam_arm("PK_ATTRIB_create_empty", fault);
    EXPECT_EQ(gcPointerAttrib_w::makeAttribute(t(face), gcPointerAttrib_w::trackFace_ad, nullptr), nullptr);
    EXPECT_EQ(gcAttrib_w::getAllFromEntity(t(face), gcPointerAttrib_w::trackFace_ad, nullptr), 0);

    gcPointerAttrib_w* a = gcPointerAttrib_w::makeAttribute(t(face), gcPointerAttrib_w::trackFace_ad, &block);
    edsps_seam_arm("PK_ATTRIB_ask_nth_int", fault);
    EXPECT_EQ(a->getPointer(), nullptr);
    EXPECT_EQ(a->getPointer(), &block);
    edsps_seam_arm("PK_ATTRIB_ask_owner", fault);
    EXPECT_EQ(a->getEntity(), nullptr);
    edsps_seam_arm("PK_ENTITY_ask_attribs", fault);
    gcAttrib_w** all = reinterpret_cast<gcAttrib_w**>(&block);
    EXPECT_EQ(gcAttrib_w::getAllFromEntity(t(face), gcPointerAttrib_w::trackFace_ad, &all), 0);
    EXPECT_EQ(all, nullptr);

    edsps_seam_arm("CRLIST", fault);
    gcEntityList_c list;
    list.add(t(face));
    EXPECT_EQ(list.getTag(), 0);
    EXPECT_EQ(list.count(), 0);
    list.add(t(face));
    edsps_seam_arm("COLIST", fault);
    EXPECT_EQ(list.getAt(0), nullptr);
    EXPECT_EQ(list.getAt(0), t(face));

    gcSurfaceId_c id(nullptr);
    edsps_seam_arm("PK_BODY_ask_faces", fault);
    EXPECT_EQ(gc_AssignTempIdsToBody(gc_wrap<gcBody_w>(block), &id), 0);
    EXPECT_EQ(gcFaceIdAttrib_w::getAllTempFromBody(gc_wrap<gcBody_w>(block), nullptr), 0);
    EXPECT_EQ(edsps_seam_pending(), 0);
}
