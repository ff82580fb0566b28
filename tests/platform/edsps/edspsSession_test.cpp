// Session, memory, journal, seams, the handle registry and the fault tokens of bad input.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"
#include "edsps/handleRegistry.h"

using namespace edspstest;
using namespace edsps;

// Drives the kernel through its C-style calls and checks the fault codes, the output arguments and
// what a recorder behind the frustrum saw. Tests on the recorded fixture begin with a session
// already running, and those that stop it start another before they end. The registry tests need
// no session, and the last test registers an empty frustrum of its own to see the start refused.
// Outputs are often preset to a value the call must change, or must leave alone, so that a call
// which writes nothing is told from one that does.
class EdspsSessionTest : public RecordedSessionTest {};

TEST_F(EdspsSessionTest, StartCallsFstartAndParametersRoundTrip) {
    EXPECT_EQ(recorder().count("FSTART"), 1);
    int p = 7, v = 1, out = -1, ifail = 0;
    double r = 0.0;
    SEINTP(&p, &v, &r, &ifail);
    EXPECT_EQ(ifail, 0);
    OUINTP(&p, &out, &r, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(out, 1);
    int bad = 64;
    OUINTP(&bad, &out, &r, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    PK_SESSION_kernel_version_t ver{};
    EXPECT_EQ(PK_SESSION_ask_kernel_version(&ver), 0);
    EXPECT_GE(ver.version, 1);
    // The fixture's session is still running, so even a well-formed start record is refused.
    PK_SESSION_start_o_t o{1, nullptr, 0, 1};
    EXPECT_EQ(PK_SESSION_start(&o), FAULT_SESSION_RUNNING);
}

// The box is made before the stop so that its tag can be tried afterwards. Asking whether a tag is
// an entity still succeeds with no session and answers 0, while asking for the faces gives
// FAULT_NO_SESSION.
TEST_F(EdspsSessionTest, StopCallsFstopAndKillsEveryEntity) {
    int body = makeBox(0, 0, 0, 1, 1, 1);
    int ifail = 0;
    STOMOD(&ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(recorder().count("FSTOP"), 1);
    // Preset to 1, so the 0 expected below must have been written by the call.
    int is = 1;
    EXPECT_EQ(PK_ENTITY_is(body, &is), 0);
    EXPECT_EQ(is, 0);
    int n = 0, *items = nullptr;
    EXPECT_EQ(PK_BODY_ask_faces(body, &n, &items), FAULT_NO_SESSION);
    PK_SESSION_start_o_t o{1, nullptr, 0, 1};
    ASSERT_EQ(PK_SESSION_start(&o), 0);
    EXPECT_GT(makeBox(0, 0, 0, 1, 1, 1), body) << "tags are not reused by a later session";
}

class JournalTest : public RecordedSessionTest {
protected:
    // The flag is set before the base SetUp runs, so that it is in place by the time the session
    // starts.
    void SetUp() override {
        journal_ = true;
        RecordedSessionTest::SetUp();
    }
};

TEST_F(JournalTest, JournalIsWrittenThroughTheFrustrum) {
    makeBox(0, 0, 0, 1, 1, 1);
    int ifail = 0;
    // The journal is looked for after the session has ended, under the name built from the journal
    // guise and text format.
    STOMOD(&ifail);
    const std::string name = fileName(GUISE_JOURNAL, FORMAT_TEXT, "vo", 2);
    // The count is asserted first because the subscript on the next line would quietly insert an
    // empty entry for a missing name.
    ASSERT_EQ(recorder().files.count(name), 1u);
    EXPECT_NE(recorder().files[name].find("CRBXSO\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir())) << "the kernel touched no file itself";
    PK_SESSION_start_o_t o{1, nullptr, 0, 1};
    ASSERT_EQ(PK_SESSION_start(&o), 0);
}

// Follows one array from the kernel to the caller and back. A box has six faces, so with a
// four-byte int the statistic reads 24 bytes while the array is out and 0 once it is freed.
TEST_F(EdspsSessionTest, ArraysComeFromFmalloAndGoBackThroughFmfree) {
    int body = makeBox(0, 0, 0, 1, 1, 1);
    int n = 0, *items = nullptr;
    ASSERT_EQ(PK_BODY_ask_faces(body, &n, &items), 0);
    EXPECT_EQ(recorder().liveBlocks.count(items), 1u);
    int stat = STAT_MEMORY_ALLOCATED, bytes = 0, unused = 0, ifail = 0;
    OUSTAT(&stat, &bytes, &unused, &ifail);
    EXPECT_EQ(bytes, int(n * sizeof(int)));
    EXPECT_EQ(PK_MEMORY_free(items), 0);
    EXPECT_TRUE(recorder().liveBlocks.empty());
    OUSTAT(&stat, &bytes, &unused, &ifail);
    EXPECT_EQ(bytes, 0);
    int local = 0;
    EXPECT_EQ(PK_MEMORY_free(&local), FAULT_BAD_VALUE) << "a block the kernel never gave out";
    // Null is accepted and does nothing, so callers can free an output pointer that was never
    // filled.
    EXPECT_EQ(PK_MEMORY_free(nullptr), 0);
}

TEST_F(EdspsSessionTest, ExhaustedMemoryAndKabortEndTheCallCleanly) {
    int body = makeBox(0, 0, 0, 1, 1, 1);
    // Two ways for the allocation to fail, which must look the same to the caller: FAULT_NO_MEMORY
    // and an untouched count.
    for (int mode : {1, 2}) {
        recorder().failNextAlloc = mode;
        int n = -1, *items = reinterpret_cast<int*>(&n);
        EXPECT_EQ(PK_BODY_ask_faces(body, &n, &items), FAULT_NO_MEMORY);
        EXPECT_EQ(n, -1) << "no output on failure";
        // This enquiry needs an array too, so it also shows that the failure was used up by one
        // allocation.
        EXPECT_EQ(faces(body).size(), 6u) << "the next call works";
    }
}

// An armed fault is spent by the first matching call: the first CRBXSO fails without making a
// body, and the same call with the same arguments then succeeds.
TEST_F(EdspsSessionTest, ArmedSeamFailsTheNextCallOnce) {
    edsps_seam_arm("CRBXSO", FAULT_ALGORITHM);
    EXPECT_EQ(edsps_seam_pending(), 1);
    double c[3] = {0, 0, 0}, z[3] = {0, 0, 1}, s = 1;
    // Counted before the failing call, so that an equal count afterwards shows no half-made entity
    // was left behind.
    int body = 0, ifail = 0, before = edsps_live_entity_count();
    CRBXSO(c, z, &s, &s, &s, &body, &ifail);
    EXPECT_EQ(ifail, FAULT_ALGORITHM);
    EXPECT_EQ(body, 0);
    EXPECT_EQ(edsps_live_entity_count(), before);
    CRBXSO(c, z, &s, &s, &s, &body, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(edsps_seam_pending(), 0);
}

TEST_F(EdspsSessionTest, BadInputGivesFaultTokensNeverACrash) {
    int body = makeBox(0, 0, 0, 1, 1, 1);
    int face = faces(body).front();
    int list = intList({1, 2});
    // A tag that was valid once and is then deleted, as opposed to the tags below that were never
    // given out.
    int dead = makeBox(5, 0, 0, 1, 1, 1), ifail = 0;
    DELENT(&dead, &ifail);
    ASSERT_EQ(ifail, 0);
    int n = 0, *items = nullptr, cls = 0;
    // The calls run while the table is being filled, in the order of its rows, and the loop below
    // only compares the stored results. They share n, items and cls, whose values are therefore
    // not checked.
    struct Case {
        const char* what;
        int got, want;
    } cases[] = {
        {"dead tag", PK_BODY_ask_faces(dead, &n, &items), FAULT_NOT_AN_ENTITY},
        {"tag 0", PK_ENTITY_ask_class(0, &cls), FAULT_NOT_AN_ENTITY},
        {"unknown tag", PK_ENTITY_ask_class(1 << 30, &cls), FAULT_NOT_AN_ENTITY},
        {"face as body", PK_BODY_ask_faces(face, &n, &items), FAULT_WRONG_CLASS},
        {"list as body", PK_BODY_ask_edges(list, &n, &items), FAULT_WRONG_CLASS},
        {"null count", PK_BODY_ask_faces(body, nullptr, &items), FAULT_NULL_ARGUMENT},
        {"null class", PK_ENTITY_ask_class(body, nullptr), FAULT_NULL_ARGUMENT},
        {"null record", PK_SESSION_start(nullptr), FAULT_NULL_ARGUMENT},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    DELENT(&dead, &ifail);
    EXPECT_EQ(ifail, FAULT_NOT_AN_ENTITY);
    DELENT(nullptr, &ifail);
    EXPECT_EQ(ifail, FAULT_NULL_ARGUMENT);
    DELENT(&face, &ifail);
    EXPECT_EQ(ifail, FAULT_IN_USE) << "a face is deleted with its body";
    // An all-zero matrix has no inverse, so it cannot be a transformation.
    double singular[16] = {0};
    int tf = 0;
    CRETFM(singular, &tf, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    double c0[3] = {0, 0, 0}, zero[3] = {0, 0, 0}, s = 1, neg = -1;
    int b2 = 0;
    // A zero vector gives no direction for the box's axis.
    CRBXSO(c0, zero, &s, &s, &s, &b2, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    CRBXSO(c0, c0, &s, &neg, &s, &b2, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    // After all the refusals the box still has its six faces, and no array is left with the
    // caller.
    EXPECT_EQ(faces(body).size(), 6u);
    EXPECT_TRUE(recorder().liveBlocks.empty());
}

TEST_F(EdspsSessionTest, EntityClassesAndPaths) {
    double p[3] = {0, 0, 0}, nz[3] = {0, 0, 1};
    int plane = 0, ifail = 0;
    CRPLSU(p, nz, &plane, &ifail);
    ASSERT_EQ(ifail, 0);
    // ENENTY lists the classes from the most general to the most specific, here geometry, surface,
    // plane; PK_ENTITY_ask_class below gives just the last of such a path.
    int maxn = 10, classes[10], count = 0;
    ENENTY(&plane, &maxn, classes, &count, &ifail);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(classes[0], CLASS_GEOMETRY);
    EXPECT_EQ(classes[1], CLASS_SURFACE);
    EXPECT_EQ(classes[2], CLASS_PLANE);
    int body = makeBox(0, 0, 0, 1, 1, 1), cls = 0, surf = 0;
    EXPECT_EQ(PK_ENTITY_ask_class(body, &cls), 0);
    EXPECT_EQ(cls, CLASS_BODY);
    EXPECT_EQ(PK_FACE_ask_surf(faces(body)[0], &surf), 0);
    EXPECT_EQ(PK_ENTITY_ask_class(surf, &cls), 0);
    EXPECT_EQ(cls, CLASS_PLANE);
    int type = 0;
    ENBYTY(&body, &type, &ifail);
    EXPECT_EQ(type, BODY_TYPE_SOLID);
}

TEST(HandleRegistry, PointersGetStableNonZeroHandles) {
    int a = 0, b = 0;
    int ha = edsps_handle_of(&a), hb = edsps_handle_of(&b);
    EXPECT_NE(ha, 0);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(edsps_handle_of(&a), ha);
    EXPECT_EQ(edsps_pointer_of(ha), &a);
    EXPECT_EQ(edsps_handle_of(nullptr), 0);
    EXPECT_EQ(edsps_pointer_of(0), nullptr);
    // Handles that were never given out, whether large or negative, are looked up without a fault
    // and give null.
    EXPECT_EQ(edsps_pointer_of(0x7ffffff0), nullptr);
    EXPECT_EQ(edsps_pointer_of(-5), nullptr);
}

TEST(SessionWithoutFrustrum, StartIsRefused) {
    // Value initialisation leaves every callback null. Registering such a record succeeds; the
    // refusal comes at the start, and modelling calls then report that there is no session.
    PK_SESSION_frustrum_t empty{};
    ASSERT_EQ(PK_SESSION_register_frustrum(&empty), 0);
    PK_SESSION_start_o_t o{1, nullptr, 0, 1};
    EXPECT_EQ(PK_SESSION_start(&o), FAULT_FRUSTRUM);
    int ifail = 0;
    double c[3] = {0, 0, 0}, z[3] = {0, 0, 1}, s = 1;
    int body = 0;
    CRBXSO(c, z, &s, &s, &s, &body, &ifail);
    EXPECT_EQ(ifail, FAULT_NO_SESSION);
}
