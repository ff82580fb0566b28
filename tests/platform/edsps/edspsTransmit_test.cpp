// Transmit through the frustrum: order, identifiers and attributes survive, in text and
// binary; bad files give fault tokens and leave the session as it was.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <cstring>

using namespace edspstest;
using namespace edsps;

// Parameterised over the transmit form, so each TEST_P below runs once in text and once in binary.
// A test picks the form with setForm before it calls SAVMOD, since the form belongs to the session
// and not to the call; GETMOD is given only the key. The recording frustrum keeps the written
// files in memory, which lets the tests look a file up by name, alter its bytes and receive it
// again.
class EdspsTransmitTest : public RecordedSessionTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { RecordedSessionTest::SetUp(); }
    void TearDown() override { RecordedSessionTest::TearDown(); }
    // SEINTP takes an integer and a real value together; the form travels in the integer and r
    // only fills the other slot. A failed ASSERT here leaves this helper but not the calling test.
    void setForm(int form) {
        int p = INTP_TRANSMIT_FORM, ifail = 0;
        double r = 0;
        SEINTP(&p, &form, &r, &ifail);
        ASSERT_EQ(ifail, 0);
    }
};

TEST_P(EdspsTransmitTest, SaveAndReceiveKeepOrderIdentifiersAndAttributes) {
    const int form = GetParam();  // 1 text, 4 binary
    setForm(form);
    // Field 0 holds integers and field 1 reals, on faces and bodies alike; the calls below address
    // the fields by these indices.
    int def = defineAttdef("FACE_ID", ATTDEF_CLASS_FOLLOW, {CLASS_FACE, CLASS_BODY}, {FIELD_TYPE_INT, FIELD_TYPE_REAL});
    int block = makeBox(0, 0, 0, 4, 4, 2);
    int cyl = makeCylinder(0, 0, -2, 1, 4);
    int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, one = 1, results = 0, n = 0, ifail = 0;
    BOPBYS(&block, &cyl, &one, opts, data, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> f = faces(block);
    // The integers fill field 0 and the real goes into field 1. Face 4 of the list is found again
    // by position after the receive, so this check also leans on the face order being kept.
    int a = addIntAttrib(f[4], def, {11, 22});
    double tol = 0.25;
    ASSERT_EQ(PK_ATTRIB_set_doubles(a, 1, 1, &tol), 0);
    addIntAttrib(block, def, {5});
    const char* key = "part1";
    int keylen = 5;
    SAVMOD(&block, &keylen, key, &ifail);
    ASSERT_EQ(ifail, 0);
    // The name is built from guise, format, key and key length, so finding it under the expected
    // format proves that the form set above took effect.
    const std::string name = fileName(GUISE_TRANSMIT, form == 1 ? FORMAT_TEXT : FORMAT_BINARY, key, keylen);
    ASSERT_EQ(recorder().files.count(name), 1u);
    EXPECT_GE(recorder().count("FFWRIT"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir())) << "every file goes through the frustrum";

    int copy = 0;
    GETMOD(&keylen, key, &copy, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_GE(recorder().count("FFREAD"), 1);
    std::vector<int> g = faces(copy);
    // The sizes must agree before g[4] and the paired loops below index the lists.
    ASSERT_EQ(g.size(), f.size());
    // Faces, edges and vertices (the hole's seam among the edges the file places) in their order.
    for (auto listOf : {&faces, &edges, &vertices}) {
        // The original block is still in the session, so both bodies are listed side by side. Tags
        // differ between them, which is why identifiers are compared; boxes are compared without a
        // tolerance, so even the text form must bring coordinates back exactly.
        const std::vector<int> was = listOf(block), now = listOf(copy);
        ASSERT_EQ(now.size(), was.size());
        for (size_t i = 0; i < was.size(); ++i) {
            int ia = 0, ib = 0;
            PK_ENTITY_ask_identifier(was[i], &ia);
            PK_ENTITY_ask_identifier(now[i], &ib);
            EXPECT_EQ(ia, ib) << i;
            EXPECT_EQ(box(was[i]), box(now[i])) << i;
        }
    }
    std::vector<int> got = attribs(g[4], def);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(intsOf(got[0]), (std::vector<int>{11, 22}));
    double back = 0;
    // Field 1, item 0. The value 0.25 is exact in binary floating point, so plain equality is fair
    // in both forms.
    EXPECT_EQ(PK_ATTRIB_ask_nth_double(got[0], 1, 0, &back), 0);
    EXPECT_EQ(back, 0.25);
    EXPECT_EQ(attribs(copy, def).size(), 1u);
    EXPECT_TRUE(recorder().liveBlocks.empty());
    EXPECT_EQ(recorder().streams.size(), 0u) << "every stream was closed";
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, EdspsTransmitTest, ::testing::Values(1, 4));

// Tests without a parameter. Unless one sets the form itself, SAVMOD writes binary here, as the
// file name used for "good" shows.
class TransmitFaultTest : public RecordedSessionTest {};

TEST_F(TransmitFaultTest, MissingAndCorruptFilesGiveFaultsAndNothingElse) {
    int block = makeBox(0, 0, 0, 1, 1, 1), ifail = 0, body = -1, keylen = 4;
    // Baseline for each later count: neither the save nor a failed receive may change it. The
    // block is made first so that it is included.
    int live = edsps_live_entity_count();
    GETMOD(&keylen, "none", &body, &ifail);
    EXPECT_EQ(ifail, FAULT_TRANSMIT_OPEN);
    EXPECT_EQ(body, -1);
    SAVMOD(&block, &keylen, "good", &ifail);
    ASSERT_EQ(ifail, 0);
    // A reference into the recorder's file table, so assigning to bytes changes what the next
    // GETMOD reads; whole keeps an intact copy to cut from and restore.
    std::string& bytes = recorder().files[fileName(GUISE_TRANSMIT, FORMAT_BINARY, "good", 4)];
    std::string whole = bytes;
    // Cuts near the start, halfway and just short of the end; a file of 1000 bytes would be cut to
    // 5, 500 and 997.
    for (size_t cut : {size_t(5), whole.size() / 2, whole.size() - 3}) {
        bytes = whole.substr(0, cut);
        GETMOD(&keylen, "good", &body, &ifail);
        EXPECT_EQ(ifail, FAULT_TRANSMIT_CORRUPT) << "truncated at " << cut;
        EXPECT_EQ(edsps_live_entity_count(), live) << "nothing is left from a failed receive";
    }
    bytes = whole;
    // XOR with a non-zero mask is sure to change the byte while the length stays the same, so
    // truncation checks alone cannot catch it. Which fault results is left open.
    bytes[whole.size() / 3] ^= 0x55;
    GETMOD(&keylen, "good", &body, &ifail);
    EXPECT_NE(ifail, 0);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_TRUE(recorder().streams.empty());
    EXPECT_EQ(faces(block).size(), 6u);
    int state = PART_STATE_KEPT;
    SESTPA(&block, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    // The same request again is a fault, because the block is already in that state.
    SESTPA(&block, &state, &ifail);
    EXPECT_EQ(ifail, FAULT_PART_STATE);
    PK_PART_transmit_o_t o{1, TRANSMIT_FORMAT_TEXT, 0, 3};
    EXPECT_EQ(PK_PART_transmit(1, &block, "viaPk", &o), 0);
    EXPECT_EQ(recorder().files.count(fileName(GUISE_TRANSMIT, FORMAT_TEXT, "viaPk", 5)), 1u);
    // The 1 that selects text through SEINTP is not a format token for PK_PART_transmit, so it is
    // refused.
    o.format = 1;
    EXPECT_EQ(PK_PART_transmit(1, &block, "viaPk", &o), FAULT_BAD_VALUE);
}

// The key picks the curve and the single real parameterises it. With a = 2 the expected values at
// t = 1.5 are the point (1.5, 3, 0) and the derivative (1, 2, 0), that is y = 2x. Both come from
// one frustrum evaluation, and creating the curve adds none to the count.
TEST_F(TransmitFaultTest, ForeignCurveIsEvaluatedThroughTheFrustrum) {
    int keylen = 9, ni = 0, nr = 1, curve = 0, ifail = 0;
    double a = 2.0;
    CRFGCU(&keylen, "TEST/line", &ni, nullptr, &nr, &a, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    int cls = 0;
    PK_ENTITY_ask_class(curve, &cls);
    EXPECT_EQ(cls, CLASS_FOREIGN_CURVE);
    double out[6];
    ASSERT_EQ(PK_CURVE_eval(curve, 1.5, 1, out), 0);
    EXPECT_EQ(std::vector<double>(out, out + 6), (std::vector<double>{1.5, 3.0, 0, 1, 2, 0}));
    EXPECT_EQ(recorder().foreignEvaluations, 1);
    EXPECT_EQ(PK_CURVE_eval(curve, 0.0, 3, out), FAULT_BAD_VALUE);
    keylen = 8;
    CRFGCU(&keylen, "TEST/sin", &ni, nullptr, &nr, &a, &curve, &ifail);
    EXPECT_EQ(ifail, FAULT_FRUSTRUM) << "the frustrum does not know the key";
}

namespace {
// The file's checksum line, as the stand-in writes it.
std::string fnv(const std::string& data) {
    unsigned long long h = 1469598103934665603ULL;
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", h);
    return buf;
}
} // namespace

// The copy is saved instead of the original, so the received body is two steps away from the
// geometry first added, and one loop checks both steps.
TEST_P(EdspsTransmitTest, PartGeometryTravelsWithTheBodyAndItsCopies) {
    setForm(GetParam());
    double origin[3] = {1, 2, 3};
    int body = 0, ifail = 0;
    CRMINO(origin, &body, &ifail);
    ASSERT_EQ(ifail, 0);
    // A tilted cylinder keeps every real of its placement through the file.
    double base[3] = {0.1, 0.2, 0.3}, axis[3] = {0.3, -0.4, 0.866}, radius = 1.0 / 3.0;
    int plane = planeSurface(0, 0, 0.7, 0.6, 0, 0.8), circle = 0;
    CRCICU(base, axis, &radius, &circle, &ifail);
    ASSERT_EQ(ifail, 0);
    PK_ENTITY_t geoms[2] = {plane, circle};
    ASSERT_EQ(PK_PART_add_geoms(body, 2, geoms), 0);
    // Identifiers are the link between the parts: the copies have other tags, but the same
    // identifier must find them.
    int planeId = 0, circleId = 0;
    PK_ENTITY_ask_identifier(plane, &planeId);
    PK_ENTITY_ask_identifier(circle, &circleId);

    int copy = 0;
    COPYEN(&body, &copy, &ifail);
    ASSERT_EQ(ifail, 0);
    int keylen = 4, back = 0;
    SAVMOD(&copy, &keylen, "geom", &ifail);
    ASSERT_EQ(ifail, 0);
    GETMOD(&keylen, "geom", &back, &ifail);
    ASSERT_EQ(ifail, 0);
    for (int part : {copy, back}) {
        SCOPED_TRACE(part);
        PK_ENTITY_t p = 0, c = 0;
        ASSERT_EQ(PK_PART_find_entity_by_ident(part, CLASS_SURFACE, planeId, &p), 0);
        ASSERT_EQ(PK_PART_find_entity_by_ident(part, CLASS_CURVE, circleId, &c), 0);
        ASSERT_NE(p, 0);
        ASSERT_NE(c, 0);
        EXPECT_NE(p, plane);
        EXPECT_NE(c, circle);
        for (double t : {0.0, 1.0, 2.5}) {
            double want[3], got[3];
            ASSERT_EQ(PK_CURVE_eval(circle, t, 0, want), 0);
            ASSERT_EQ(PK_CURVE_eval(c, t, 0, got), 0);
            for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(got[k], want[k]) << t;
        }
    }
    EXPECT_TRUE(alive(plane));
    EXPECT_TRUE(alive(circle));

    // Free geometry of a part can be deleted by itself; a face's surface cannot.
    PK_ENTITY_t copiedCircle = 0;
    ASSERT_EQ(PK_PART_find_entity_by_ident(copy, CLASS_CURVE, circleId, &copiedCircle), 0);
    DELENT(&copiedCircle, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_FALSE(alive(copiedCircle));
    // Saving under the same key replaces the earlier file, so the receive must no longer find the
    // circle. A search without a match is no fault: it returns 0 and overwrites the -1 in none.
    SAVMOD(&copy, &keylen, "geom", &ifail);
    GETMOD(&keylen, "geom", &back, &ifail);
    ASSERT_EQ(ifail, 0);
    PK_ENTITY_t none = -1;
    EXPECT_EQ(PK_PART_find_entity_by_ident(back, CLASS_CURVE, circleId, &none), 0);
    EXPECT_EQ(none, 0);
    int block = makeBox(0, 0, 0, 1, 1, 1), face = faces(block).front();
    PK_ENTITY_t faceSurface = 0;
    ASSERT_EQ(PK_FACE_ask_surf(face, &faceSurface), 0);
    // Adding a face's surface to its own part succeeds, yet the face still uses it, so the delete
    // is refused.
    ASSERT_EQ(PK_PART_add_geoms(block, 1, &faceSurface), 0);
    DELENT(&faceSurface, &ifail);
    EXPECT_EQ(ifail, FAULT_IN_USE);
}

TEST_F(TransmitFaultTest, FilesOfTheFirstVersionAreStillRead) {
    int block = makeBox(0, 0, 0, 1, 2, 3), ifail = 0, keylen = 3, form = 1, p = INTP_TRANSMIT_FORM;
    double r = 0;
    SEINTP(&p, &form, &r, &ifail);
    SAVMOD(&block, &keylen, "old", &ifail);
    ASSERT_EQ(ifail, 0);
    std::string& bytes = recorder().files[fileName(GUISE_TRANSMIT, FORMAT_TEXT, "old", 3)];
    // Version 1 ends a body after its attributes: no free-geometry count.
    size_t sum = bytes.rfind("\nSUM ");
    ASSERT_NE(sum, std::string::npos);
    std::string payload = bytes.substr(0, sum);
    ASSERT_EQ(payload.substr(0, 12), "EDSPS-XMT 2 ");
    ASSERT_EQ(payload.substr(payload.size() - 3), "0 \n");
    // Drops the 12-character header and the final three characters, the zero count with its space
    // and newline. A payload of 1000 characters keeps 985 and becomes 997 with the new header. The
    // sum must then be made afresh, as the old one covers the old text.
    payload = "EDSPS-XMT 1 " + payload.substr(12, payload.size() - 15);
    bytes = payload + "\nSUM " + fnv(payload) + "\n";
    int back = 0;
    GETMOD(&keylen, "old", &back, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(faces(back).size(), 6u);
    EXPECT_EQ(box(back), box(block));
}
