// Bodies written to part files and the host's archives and read back: shape, attributes,
// identifiers and face identities survive; bad files give their status and leave nothing.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcBodySaveInternal.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcArchiveStream.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mfc/CArchive.h"
#include "mfc/CFile.h"
#include "mfc/CString.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixtures = zep::fixtures;
namespace fs = std::filesystem;

namespace {

// Writes bodies, curves and surfaces to part files or to host archives, reads them back and
// compares the result with the source. Saving takes a flag that keeps or strips the system
// attributes and a format that picks text or binary; restoring needs the same format to find the
// file. Restored entities get new tags, so they are matched by kernel identifier and by position
// in the body's lists. A shared face identity with a visible reference count shows who holds it,
// and the live entity count, taken before an operation and compared after it, shows whether
// anything was left behind.
int identifierOf(int entity) {
    int id = 0;
    gc_kernelCall([&] { return PK_ENTITY_ask_identifier(entity, &id); });
    return id;
}

// The order of the input is kept, so comparing two results checks the order of the entities as
// well as their identifiers.
std::vector<int> identifiersOf(const std::vector<int>& entities) {
    std::vector<int> out;
    for (int e : entities) out.push_back(identifierOf(e));
    return out;
}

// Binary mode keeps line-end translation away from the bytes, which matters because the tests cut
// and alter the file by position. A file that cannot be opened gives an empty string.
std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opening for output empties an existing file first, so no tail of an older, longer one remains.
void writeBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The holed block with one vertical outer edge filleted (radius 3), a face identity on its top
// face and an edge id on one of its edges.
class SavedBodyTest : public fixtures::HoledBlockTest {
protected:
    void SetUp() override {
        HoledBlockTest::SetUp();
        // The block's outer corner at x = 20, y = 15 has one edge along z. It is filleted before
        // the face identity and the edge id are attached, since the fillet changes the body's
        // edges and faces.
        const int edge = fixtures::edgeAlongZAt(body, 20.0, 15.0);
        ASSERT_NE(edge, 0);
        ASSERT_EQ(fixtures::filletEdge(body, edge, 3.0), 1);
        rep = new fixtures::FakeSurfaceId;
        // The count is set by hand to stand for the attribute made on the next line. The tests
        // then read 2 while a restored body shares the identity and 1 once it is gone.
        rep->refCount = 1;  // held by this body
        ASSERT_NE(gcFaceIdAttrib_w::makeFaceIdAttribute(top, rep, 77), nullptr);
        // The first edge is used because the order survives a save: the restored body's first edge
        // must carry the same id.
        edgeWithId = fixtures::as<gcEdge_w>(fixtures::edgesOf(body).front());
        edgeWithId->assignId(4242);
        volume = fixtures::volumeOf(body);
        faces = fixtures::facesOf(body).size();
        ASSERT_EQ(faces, 8u);  // six planes, the hole and the fillet
    }
    void TearDown() override {
        // The body goes while the session is still up, before the base class ends it. A test that
        // has deleted the identity itself must first have taken its attribute off the body, or
        // this call would release a dead object.
        fixtures::body(body)->destroy(0);  // drops the body's reference: rep is deleted
        HoledBlockTest::TearDown();
    }

    // The restored body matches the original in shape, order and identifiers.
    void expectSameBody(gcBody_w* back) {
        ASSERT_NE(back, nullptr);
        // The tolerance is relative to the volume, so it stays meaningful whatever the size of the
        // body.
        EXPECT_NEAR(fixtures::volumeOf(back), volume, 1e-9 * volume);
        EXPECT_EQ(fixtures::facesOf(back->tag()).size(), faces);
        // Comparing identifiers works where tags would not: the restored entities are new ones
        // with tags of their own.
        EXPECT_EQ(identifiersOf(fixtures::facesOf(back->tag())), identifiersOf(fixtures::facesOf(body)));
        EXPECT_EQ(identifiersOf(fixtures::edgesOf(back->tag())), identifiersOf(fixtures::edgesOf(body)));
        EXPECT_EQ(identifierOf(back->tag()), identifierOf(body));
    }

    // Finds the restored counterpart of the top face by its place in the face list, relying on the
    // order that expectSameBody checks. If the other body has fewer faces than that place needs,
    // the result is null.
    gcFace_w* topOf(gcBody_w* b) {
        size_t i = 0;
        std::vector<int> mine = fixtures::facesOf(body), theirs = fixtures::facesOf(b->tag());
        while (i < mine.size() && mine[i] != top->tag()) ++i;
        return i < theirs.size() ? fixtures::as<gcFace_w>(theirs[i]) : nullptr;
    }

    fixtures::FakeSurfaceId* rep = nullptr;
    gcEdge_w* edgeWithId = nullptr;
    double volume = 0.0;
    size_t faces = 0;
};

TEST_F(SavedBodyTest, KeptAttributesComeBackInBothFormsAndTheBodyHoldsItsIdentity) {
    struct Case {
        int format;
        const char* name;
        const char* file;
    };
    for (Case c : {Case{1, "keptText", "keptText.x_t"}, Case{0, "keptBinary", "keptBinary.x_b"}}) {
        SCOPED_TRACE(c.name);
        // save takes a writable character pointer, so the name is copied into a string whose
        // buffer can be handed over.
        std::string name = c.name;
        // Format 1 writes the text form, .x_t, and 0 the binary form, .x_b. The extension is added
        // by the save, and restore is likewise given the bare name.
        ASSERT_EQ(fixtures::body(body)->save(name.data(), 1, c.format, 5), 1);
        ASSERT_TRUE(fs::exists(c.file));
        EXPECT_EQ(fixtures::body(body)->getState(), edsps::PART_STATE_KEPT);

        utStatus_c status;
        gcBody_w* back = gcBody_w::restore(CString(c.name), c.format, &status);
        EXPECT_TRUE(status.isOk());
        expectSameBody(back);
        EXPECT_EQ(back->getState(), edsps::PART_STATE_KEPT);
        gcFaceIdAttrib_w* id = gcFaceIdAttrib_w::getFromEntity(topOf(back));
        ASSERT_NE(id, nullptr);
        // The restored attribute points at the very same object and not at a copy, which is why
        // the reference count below goes up to 2.
        EXPECT_EQ(id->getGcSurfaceIdRep(), rep);
        EXPECT_EQ(id->getTimeStamp(), 77u);
        EXPECT_EQ(fixtures::as<gcEdge_w>(fixtures::edgesOf(back->tag()).front())->getId(), 4242u);
        // The restored body holds a reference of its own, which its destroy gives back.
        EXPECT_EQ(rep->refCount, 2);
        back->destroy(0);
        EXPECT_EQ(rep->refCount, 1);
    }
}

TEST_F(SavedBodyTest, StrippedSaveWritesNoSystemAttributesAndLeavesTheBodyAlone) {
    // Stripping is done on a temporary copy of the body; a copy left undeleted would raise this
    // count.
    int live = edsps_live_entity_count();
    std::string name = "stripped";
    ASSERT_EQ(fixtures::body(body)->save(name.data(), 0, 0, 0), 1);
    EXPECT_EQ(edsps_live_entity_count(), live);  // the stripped copy is gone
    EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(top)->getGcSurfaceIdRep(), rep);
    EXPECT_EQ(edgeWithId->getId(), 4242u);
    EXPECT_EQ(rep->refCount, 1);

    utStatus_c status;
    gcBody_w* back = gcBody_w::restore(CString("stripped"), 0, &status);
    expectSameBody(back);
    EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(topOf(back)), nullptr);
    // An edge without an id reads as 0, so this shows that the 4242 on the original was not
    // written.
    EXPECT_EQ(fixtures::as<gcEdge_w>(fixtures::edgesOf(back->tag()).front())->getId(), 0u);
    back->destroy(0);
    // The restored body carries no identity, so destroying it must not take a reference from the
    // original, which would bring the count to 0.
    EXPECT_EQ(rep->refCount, 1);
}

TEST_F(SavedBodyTest, ArchiveRoundTripWithAndWithoutKeptAttributes) {
    for (int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        CMemFile written;
        {
            // The archive lives in its own block because closing it flushes its buffer into the
            // memory file; read any earlier, the data could be incomplete.
            CArchive ar(&written, CArchive::store);
            ASSERT_EQ(fixtures::body(body)->saveInt(&ar, keep), 1);
        }
        // The key under which the archive was registered for the kernel must be gone after the
        // save, since the archive itself no longer exists here.
        EXPECT_FALSE(gc_IsArchiveRegistered("qk0.x_b"));
        // The host frames the kernel's bytes with their count in its documents.
        CMemFile framed;
        {
            CArchive ar(&framed, CArchive::store);
            // saveInt writes the bare kernel bytes, but restoreInt reads a 32-bit count first. For
            // N bytes the framed data is N + 4 bytes long.
            ar << static_cast<DWORD>(written.data().size());
            ar.Write(written.data().data(), static_cast<UINT>(written.data().size()));
        }
        CMemFile source(framed.data());
        CArchive loading(&source, CArchive::load);
        gcBody_w* back = gcBody_w::restoreInt(&loading);
        expectSameBody(back);
        EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(topOf(back)) != nullptr, keep == 1);
        back->destroy(0);
        EXPECT_EQ(rep->refCount, 1);

        // Cut short: no body and nothing left behind.
        std::vector<BYTE> cut(framed.data().begin(), framed.data().begin() + framed.data().size() / 2);
        // The count at the front still promises the full length while about half the data is
        // present, so the reader runs out in the middle of the body.
        CMemFile shortSource(cut);
        CArchive shortLoading(&shortSource, CArchive::load);
        int live = edsps_live_entity_count();
        EXPECT_EQ(gcBody_w::restoreInt(&shortLoading), nullptr);
        EXPECT_EQ(edsps_live_entity_count(), live);
    }
    EXPECT_EQ(gcBody_w::restoreInt(nullptr), nullptr);
    EXPECT_EQ(fixtures::body(body)->saveInt(nullptr, 1), 0);
}

TEST_F(SavedBodyTest, IdentityDeletedSinceTheSaveIsDroppedOnRestore) {
    std::string name = "orphan";
    ASSERT_EQ(fixtures::body(body)->save(name.data(), 1, 0, 0), 1);
    // The attribute comes off the body before the identity is deleted; otherwise the body would
    // still refer to it when TearDown destroys the body. The file written above still names it.
    gcAttrib_w::destroyAllOnBody(fixtures::body(body), gcFaceIdAttrib_w::faceId_ad);
    delete rep;  // the host let the identity go
    rep = nullptr;
    utStatus_c status;
    gcBody_w* back = gcBody_w::restore(CString("orphan"), 0, &status);
    ASSERT_NE(back, nullptr);
    // Restoring has to notice that the saved identity no longer exists and leave the attribute
    // out, instead of attaching a dangling pointer.
    EXPECT_EQ(gcFaceIdAttrib_w::getFromEntity(topOf(back)), nullptr);
    back->destroy(0);  // releases nothing: the object is gone
}

TEST_F(SavedBodyTest, BadFilesGiveTheirStatusAndNoBody) {
    std::string name = "good";
    ASSERT_EQ(fixtures::body(body)->save(name.data(), 1, 0, 0), 1);
    std::string bytes = bytesOf("good.x_b");
    writeBytes("cut.x_b", bytes.substr(0, bytes.size() * 2 / 3));
    std::string flipped = bytes;
    // One bit in the middle changes while the length stays the same, so the file cannot be
    // rejected for its size; the damage has to be found in the content.
    flipped[flipped.size() / 2] ^= 0x20;
    writeBytes("flipped.x_b", flipped);

    struct Case {
        const char* path;
        int seamFault;  // armed on GETMOD when non-zero
        int wanted;
    };
    const Case cases[] = {
        {"absent", 0, gcMsgRestoreNoFile},
        {"cut", 0, gcMsgRestoreNotPartFile},
        {"flipped", 0, gcMsgRestoreNotPartFile},
        {"good", edsps::FAULT_FRUSTRUM, gcMsgRestoreFailed},
    };
    int live = edsps_live_entity_count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The file for this case is intact, so the failure can come only from the armed call. It
        // therefore gets the general failure status and not the one for a file that is no part.
        if (c.seamFault != 0) edsps_seam_arm("GETMOD", c.seamFault);
        utStatus_c status;
        EXPECT_EQ(gcBody_w::restore(CString(c.path), 0, &status), nullptr);
        EXPECT_EQ(status.getMessageId(), c.wanted);
        EXPECT_EQ(status.getSeverity(), utSeverityWarning);
    }
    EXPECT_EQ(edsps_live_entity_count(), live);
    // Every failed restore has to close the stream it opened, on the damaged files as well as on
    // the armed fault.
    EXPECT_EQ(gc_openStreamCount, 0);
}

TEST_F(SavedBodyTest, FailedTransmitIsAFailedSave) {
    int live = edsps_live_entity_count();
    // Both flags are tried because the stripped save works on a temporary copy, which must be
    // deleted on the failing path as well.
    for (int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        std::string name = "refused";
        edsps_seam_arm("PK_PART_transmit", edsps::FAULT_FRUSTRUM);
        EXPECT_EQ(fixtures::body(body)->save(name.data(), keep, 0, 0), 0);
        CMemFile written;
        CArchive ar(&written, CArchive::store);
        // The two saves reach the kernel by different calls, PK_PART_transmit for files and SAVMOD
        // for archives, so each needs its own fault armed.
        edsps_seam_arm("SAVMOD", edsps::FAULT_FRUSTRUM);
        EXPECT_EQ(fixtures::body(body)->saveInt(&ar, keep), 0);
    }
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_FALSE(fs::exists("refused.x_b"));
}

using BodySaveTest = fixtures::KernelSessionTest;

TEST_F(BodySaveTest, DefaultNamesCountEverySave) {
    int block = fixtures::block();
    gcBody_w* b = fixtures::body(block);
    // The counter is the library's: find where it stands from the first unnamed save.
    ASSERT_EQ(b->save(nullptr, 0, 0, 0), 1);
    int first = -1;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        std::string f = entry.path().filename().string();
        // Matches names that start with body; stoi then reads the digits and stops at the dot, so
        // body12.x_b gives 12. The working directory must hold no other file with such a name.
        if (f.rfind("body", 0) == 0) first = std::stoi(f.substr(4));
    }
    ASSERT_GE(first, 0);
    std::string named = "named";
    ASSERT_EQ(b->save(named.data(), 0, 0, 0), 1);
    ASSERT_EQ(b->save(nullptr, 0, 1, 0), 1);
    EXPECT_TRUE(fs::exists("named.x_b"));
    // The named save used up the number first + 1 without writing a file under it, so the next
    // unnamed save gets first + 2.
    EXPECT_FALSE(fs::exists("body" + std::to_string(first + 1) + ".x_b"));
    EXPECT_TRUE(fs::exists("body" + std::to_string(first + 2) + ".x_t"));
    // A dead body writes nothing but still takes its number.
    int dead = fixtures::block();
    fixtures::deleteEntity(dead);
    EXPECT_EQ(fixtures::body(dead)->save(nullptr, 1, 0, 0), 0);
    ASSERT_EQ(b->save(nullptr, 1, 0, 0), 1);
    // The failed save of the dead body took first + 3, which leaves first + 4 for this one.
    EXPECT_TRUE(fs::exists("body" + std::to_string(first + 4) + ".x_b"));
}

TEST_F(BodySaveTest, ArchiveKeysWrapAfterAMillion) {
    int counter = 0;
    EXPECT_EQ(gc_nextArchiveKey("qk", counter, ".x_b"), "qk0.x_b");
    EXPECT_EQ(counter, 1);
    counter = 999999;
    // The counter is advanced through the reference. 999999 is still used in a key, after which it
    // wraps to 0, so the next key is kq0.x_b and the counter ends at 1.
    EXPECT_EQ(gc_nextArchiveKey("kq", counter, ".x_b"), "kq999999.x_b");
    EXPECT_EQ(gc_nextArchiveKey("kq", counter, ".x_b"), "kq0.x_b");
    EXPECT_EQ(counter, 1);
}

TEST_F(BodySaveTest, RestoreTakesTheWholeWidePath) {
    int block = fixtures::block(2, 3, 4);
    // The literal is split because c is a hexadecimal digit: written in one piece, the escape
    // would run on into the letters of the name.
    std::string name = "bl\xc3\xb6" "ck";  // a non-ASCII name survives the narrow conversion
    ASSERT_EQ(fixtures::body(block)->save(name.data(), 0, 1, 0), 1);
    utStatus_c status;
    gcBody_w* back = gcBody_w::restore(CString(name), 1, &status);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(fixtures::volumeOf(back), 24.0, 1e-9);
}

TEST_F(BodySaveTest, CurvesAndSurfacesAreWrittenAsBodiesAndLeaveNothing) {
    int wire = fixtures::circleWire(4.0);
    // The circle belongs to the wire's edge, so a free copy is saved. The wire stays alive and is
    // part of the live count taken below.
    int curve = fixtures::copyOf(fixtures::as<gcEdge_w>(fixtures::edgesOf(wire).front())->getCurve()->tag());
    ASSERT_NE(curve, 0);
    int plane = fixtures::planeSurface(0, 0, 1, 0, 0, 1);
    int live = edsps_live_entity_count();

    std::string curveName = "curve", sheetName = "sheet";
    EXPECT_EQ(fixtures::as<gcCurve_w>(curve)->save(curveName.data()), 1);
    EXPECT_EQ(fixtures::as<gcSurface_w>(plane)->save(sheetName.data(), 0, 0), 1);
    // Each save builds a temporary body around the geometry. That body must be gone afterwards,
    // while the curve and the surface that were passed in stay alive.
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_TRUE(fixtures::alive(curve));
    EXPECT_TRUE(fixtures::alive(plane));

    utStatus_c status;
    gcBody_w* curveBody = gcBody_w::restore(CString("curve"), 0, &status);
    ASSERT_NE(curveBody, nullptr);
    EXPECT_TRUE(curveBody->isWire());
    ASSERT_EQ(fixtures::edgesOf(curveBody->tag()).size(), 1u);
    double length = 0.0;
    int fault = 0;
    ASSERT_EQ(fixtures::as<gcEdge_w>(fixtures::edgesOf(curveBody->tag()).front())->getLength(&length, 1e-9, &fault), 1);
    // A full circle of radius 4 is 2 * 4 * pi = 8 pi long, about 25.13.
    EXPECT_NEAR(length, 8.0 * M_PI, 1e-6);
    // The file holds the curve's B-spline form, not the circle itself.
    EXPECT_EQ(fixtures::as<gcEdge_w>(fixtures::edgesOf(curveBody->tag()).front())->getCurve()->identity(),
              gcCurve_w::splineCurveType());
    gcBody_w* sheet = gcBody_w::restore(CString("sheet"), 1, &status);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isSheet());
    EXPECT_EQ(fixtures::facesOf(sheet->tag()).size(), 1u);

    // Geometry only: a minimum body carrying the surface as free geometry of its part.
    std::string plainName = "plain";
    // The count is taken anew because the two bodies restored above are still alive.
    int before = edsps_live_entity_count();
    EXPECT_EQ(fixtures::as<gcSurface_w>(plane)->save(plainName.data(), 1, 0), 1);
    EXPECT_EQ(edsps_live_entity_count(), before);
    gcBody_w* plain = gcBody_w::restore(CString("plain"), 1, &status);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(fixtures::bodyType(plain->tag()), gcBody_w::minimumBodyType());
    PK_ENTITY_t surface = 0;
    gc_kernelCall([&] { return PK_PART_find_entity_by_ident(plain->tag(), edsps::CLASS_SURFACE, 0, &surface); });
    ASSERT_NE(surface, 0);
    // Unlike the curve, the surface keeps its kind: a plane goes in and a plane comes back.
    EXPECT_EQ(fixtures::as<gcSurface_w>(surface)->identity(), gcSurface_w::planeType());

    // A dead curve or surface writes nothing.
    int deadCurve = fixtures::copyOf(curve), deadPlane = fixtures::copyOf(plane);
    fixtures::deleteEntity(deadCurve);
    fixtures::deleteEntity(deadPlane);
    std::string deadName = "dead";
    // The dead inputs return 0, and both extensions are checked below because curves are written
    // in binary and surfaces in text.
    EXPECT_EQ(fixtures::as<gcCurve_w>(deadCurve)->save(deadName.data()), 0);
    EXPECT_EQ(fixtures::as<gcSurface_w>(deadPlane)->save(deadName.data(), 0, 0), 0);
    EXPECT_FALSE(fs::exists("dead.x_b"));
    EXPECT_FALSE(fs::exists("dead.x_t"));
}

} // namespace
