/*
 * Checks the kernel's attributes, which are named values hung on the faces, edges, vertices and
 * bodies of a block. A test takes tags from the fixtures, wraps them as typed pointers, makes
 * attributes against a definition, then reads them back by entity or by whole body. The definition
 * decides which owners are accepted and which attributes a search or a destroy reaches. Pointer,
 * integer, tolerance and string values are covered.
 */
#include "tests/support/bodyFixtures.h"
#include "kernel/gcAttribInternal.h"
#include "kernel/gcFaceId.h"
#include <memory>

namespace fixtures = zep::fixtures;

namespace {
// The fixtures hand out integer tags while the kernel calls take typed pointers; gc_wrap goes one
// way and gc_tagOf goes back.
gcTopEnt_w* t(int tag) { return gc_wrap<gcTopEnt_w>(tag); }
gcBody_w* b(int tag) { return gc_wrap<gcBody_w>(tag); }
} // namespace

using AttribTest = fixtures::KernelSessionTest;

TEST_F(AttribTest, PointerAttributesHoldFullHostPointers) {
    int block = fixtures::block();
    int face = fixtures::facesOf(block)[0];
    auto host = std::make_unique<double>(1.0);  // a 64-bit heap address
    gcPointerAttrib_w* a =
        gcPointerAttrib_w::makeAttribute(t(face), gcPointerAttrib_w::faceAutomation_ad, host.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPointer(), host.get());
    EXPECT_EQ(gc_tagOf(a->getEntity()), face);
    EXPECT_EQ(a->getAttribDef(), gcPointerAttrib_w::faceAutomation_ad);
    auto other = std::make_unique<int>(2);
    // The attribute keeps its place on the face and just swaps the address. The unique_ptrs still
    // own both host objects, so the attribute must not free what it points to.
    a->resetPointer(other.get());
    EXPECT_EQ(a->getPointer(), other.get());

    int values[3] = {4, 5, 6};
    // The integer form takes a count and an array. getIntValues returns that count and hands over
    // a buffer the caller must release with gc_MemoryFree.
    gcPointerAttrib_w* s = gcPointerAttrib_w::makeAttribute(t(face), gcFaceIdAttrib_w::edgeSource_ad, 3, values);
    int* got = nullptr;
    ASSERT_EQ(s->getIntValues(&got), 3);
    EXPECT_EQ(got[2], 6);
    gc_MemoryFree(got);

    // Two of one definition on one face.
    gcPointerAttrib_w::makeAttribute(t(face), gcPointerAttrib_w::trackFace_ad, nullptr);
    // A second attribute of the same definition is added beside the first rather than replacing
    // it, so the counts below are 2.
    gcPointerAttrib_w::makeAttribute(t(face), gcPointerAttrib_w::trackFace_ad, nullptr);
    gcAttrib_w** all = nullptr;
    EXPECT_EQ(gcAttrib_w::getAllFromEntity(t(face), gcPointerAttrib_w::trackFace_ad, &all), 2);
    ASSERT_NE(all, nullptr);
    EXPECT_NE(all[0], all[1]);
    EXPECT_EQ(gcAttrib_w::freeAttribList(all), 1);
    // With a null output the search only counts, and there is no list to free afterwards.
    EXPECT_EQ(gcAttrib_w::getAllFromEntity(t(face), gcPointerAttrib_w::trackFace_ad, nullptr), 2);
    // The body search reaches attributes on the body's faces, so it finds the same two.
    EXPECT_EQ(gcAttrib_w::getAllFromBody(b(block), gcPointerAttrib_w::trackFace_ad, nullptr), 2);
    EXPECT_EQ(gcAttrib_w::destroyAllOnEntity(t(face), gcPointerAttrib_w::trackFace_ad), 2);
    EXPECT_EQ(gcAttrib_w::getFromEntity(t(face), gcPointerAttrib_w::trackFace_ad), nullptr);
    // A null definition touches nothing.
    EXPECT_EQ(gcAttrib_w::destroyAllOnEntity(t(face), nullptr), 0);
    // The attribute made at the top survives both destroy calls: the first named another
    // definition and the second named none.
    EXPECT_NE(gcAttrib_w::getFromEntity(t(face), gcPointerAttrib_w::faceAutomation_ad), nullptr);
}

TEST_F(AttribTest, OwnerClassesOfTheDefinitions) {
    int block = fixtures::block();
    int face = fixtures::facesOf(block)[0], edge = fixtures::edgesOf(block)[0], vertex = fixtures::verticesOf(block)[0];
    // edgeSource_ad accepts faces, edges and vertices but not a body, while edgeId_ad refuses a
    // face. A refused owner shows up as a null result.
    for (int owner : {face, edge, vertex})
        EXPECT_NE(gcPointerAttrib_w::makeAttribute(t(owner), gcFaceIdAttrib_w::edgeSource_ad, nullptr), nullptr);
    EXPECT_EQ(gcPointerAttrib_w::makeAttribute(t(block), gcFaceIdAttrib_w::edgeSource_ad, nullptr), nullptr);
    EXPECT_EQ(gcPointerAttrib_w::makeAttribute(t(face), gcFaceIdAttrib_w::edgeId_ad, nullptr), nullptr);
    EXPECT_NE(gcPointerAttrib_w::makeAttribute(t(block), gcPointerAttrib_w::trackBody_ad, nullptr), nullptr);
}

TEST_F(AttribTest, DestroyAllOnBodyRemovesTheNamedDefinitionsOnly) {
    int block = fixtures::block();
    int face = fixtures::facesOf(block)[1], edge = fixtures::edgesOf(block)[0];
    gcPointerAttrib_w::makeAttribute(t(face), gcPointerAttrib_w::trackFace_ad, nullptr);
    gcPointerAttrib_w::makeAttribute(t(edge), gcPointerAttrib_w::trackEdge_ad, nullptr);
    gcPointerAttrib_w::makeAttribute(t(block), gcPointerAttrib_w::trackBody_ad, nullptr);
    gcTolerAttrib_w::setTolerance(t(edge), 0.01);
    gcAttribDef_w* note = gcStringAttrib_w::defineAttribute(CString("NOTE"));
    ASSERT_NE(note, nullptr);
    gcStringAttrib_w::makeAttribute(t(face), note, CString("keep me"));

    EXPECT_EQ(gcAttrib_w::destroyAllOnBodyByName(b(block), const_cast<char*>("NO_SUCH_NAME")), 0);
    // Here a null definition stands for a set of definitions, unlike in destroyAllOnEntity, where
    // it removes nothing. The 3 are the track attributes on the face, the edge and the body; the
    // tolerance and the NOTE string are left.
    EXPECT_EQ(gcAttrib_w::destroyAllOnBody(b(block), nullptr), 3);
    EXPECT_EQ(gcAttrib_w::getFromEntity(t(face), gcPointerAttrib_w::trackFace_ad), nullptr);
    EXPECT_EQ(gcTolerAttrib_w::getTolerance(t(edge), nullptr), 1);
    EXPECT_NE(gcAttrib_w::getFromEntity(t(face), note), nullptr);
    // The call above removed this attribute, so it is made again to give the removal by name
    // exactly one to find.
    gcPointerAttrib_w::makeAttribute(t(face), gcPointerAttrib_w::trackFace_ad, nullptr);
    EXPECT_EQ(gcAttrib_w::destroyAllOnBodyByName(b(block), const_cast<char*>("TRACK_FACE")), 1);
}

TEST_F(AttribTest, ToleranceNeverShrinksThroughSetTolerance) {
    int edge = fixtures::edgesOf(fixtures::block())[3];
    double tol = -1.0;
    EXPECT_EQ(gcTolerAttrib_w::getTolerance(t(edge), &tol), 0);
    // Resetting reports success even though the edge has no tolerance yet.
    EXPECT_EQ(gcTolerAttrib_w::resetTolerance(t(edge), 0.5), 1);
    EXPECT_EQ(gcTolerAttrib_w::getTolerance(t(edge), nullptr), 0);  // reset makes none

    struct Step {
        bool reset;
        double value, expected;
    };
    // Setting keeps the larger value: 0.01 is stored, 0.001 leaves it at 0.01, 0.1 raises it to
    // 0.1. Only the reset step brings it down, to 0.001.
    const Step steps[] = {{false, 0.01, 0.01}, {false, 0.001, 0.01}, {false, 0.1, 0.1}, {true, 0.001, 0.001}};
    for (const Step& s : steps) {
        if (s.reset) gcTolerAttrib_w::resetTolerance(t(edge), s.value);
        else EXPECT_EQ(gcTolerAttrib_w::setTolerance(t(edge), s.value), 1);
        ASSERT_EQ(gcTolerAttrib_w::getTolerance(t(edge), &tol), 1);
        EXPECT_EQ(tol, s.expected);
    }
    EXPECT_EQ(gcTolerAttrib_w::clearTolerance(t(edge)), 1);
    EXPECT_EQ(gcTolerAttrib_w::getTolerance(t(edge), nullptr), 0);

    // A non-positive tolerance leaves an empty attribute, which reads as 0.
    gcTolerAttrib_w::setTolerance(t(edge), 0.0);
    // Starting from -1.0 proves that the 0.0 read below was written by the call.
    tol = -1.0;
    EXPECT_EQ(gcTolerAttrib_w::getTolerance(t(edge), &tol), 1);
    EXPECT_EQ(tol, 0.0);
}

TEST_F(AttribTest, StringsRoundTrip) {
    int face = fixtures::facesOf(fixtures::block())[0];
    gcAttribDef_w* def = gcStringAttrib_w::defineAttribute(CString("LABEL"));
    void* inMap = nullptr;
    // Defining a string attribute puts no entry under its name in gc_attribDefMap.
    EXPECT_FALSE(gc_attribDefMap.Lookup(CString("LABEL"), inMap));
    // The text mixes plain characters with a multi-byte UTF-8 one, so a conversion that narrows
    // characters would fail the comparison. The space after the last escape ends it; without it
    // the digits would be read as part of the escape.
    const CString text("Fläche \xE2\x82\xAC 42");
    gcStringAttrib_w* a = gcStringAttrib_w::makeAttribute(t(face), def, text);
    ASSERT_NE(a, nullptr);
    CString back;
    EXPECT_EQ(a->getString(&back), 1);
    EXPECT_EQ(back, text);
    std::string longText(5000, 'x');
    a->resetString(CString(longText));
    a->getString(&back);
    EXPECT_EQ(back.toUtf8(), longText);
}
