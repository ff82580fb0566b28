// Transmit through the frustrum: order, identifiers and attributes survive, in text and
// binary; bad files give fault tokens and leave the session as it was.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <cstring>

using namespace edspstest;
using namespace edsps;

class EdspsTransmitTest : public RecordedSessionTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { RecordedSessionTest::SetUp(); }
    void TearDown() override { RecordedSessionTest::TearDown(); }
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
    int def = defineAttdef("FACE_ID", ATTDEF_CLASS_FOLLOW, {CLASS_FACE, CLASS_BODY}, {FIELD_TYPE_INT, FIELD_TYPE_REAL});
    int block = makeBox(0, 0, 0, 4, 4, 2);
    int cyl = makeCylinder(0, 0, -2, 1, 4);
    int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, one = 1, results = 0, n = 0, ifail = 0;
    BOPBYS(&block, &cyl, &one, opts, data, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> f = faces(block);
    int a = addIntAttrib(f[4], def, {11, 22});
    double tol = 0.25;
    ASSERT_EQ(PK_ATTRIB_set_doubles(a, 1, 1, &tol), 0);
    addIntAttrib(block, def, {5});
    const char* key = "part1";
    int keylen = 5;
    SAVMOD(&block, &keylen, key, &ifail);
    ASSERT_EQ(ifail, 0);
    const std::string name = fileName(GUISE_TRANSMIT, form == 1 ? FORMAT_TEXT : FORMAT_BINARY, key, keylen);
    ASSERT_EQ(recorder().files.count(name), 1u);
    EXPECT_GE(recorder().count("FFWRIT"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir())) << "every file goes through the frustrum";

    int copy = 0;
    GETMOD(&keylen, key, &copy, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_GE(recorder().count("FFREAD"), 1);
    std::vector<int> g = faces(copy);
    ASSERT_EQ(g.size(), f.size());
    for (size_t i = 0; i < f.size(); ++i) {
        int ia = 0, ib = 0;
        PK_ENTITY_ask_identifier(f[i], &ia);
        PK_ENTITY_ask_identifier(g[i], &ib);
        EXPECT_EQ(ia, ib) << i;
        EXPECT_EQ(box(f[i]), box(g[i])) << i;
    }
    EXPECT_EQ(edges(copy).size(), edges(block).size());
    std::vector<int> got = attribs(g[4], def);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(intsOf(got[0]), (std::vector<int>{11, 22}));
    double back = 0;
    EXPECT_EQ(PK_ATTRIB_ask_nth_double(got[0], 1, 0, &back), 0);
    EXPECT_EQ(back, 0.25);
    EXPECT_EQ(attribs(copy, def).size(), 1u);
    EXPECT_TRUE(recorder().liveBlocks.empty());
    EXPECT_EQ(recorder().streams.size(), 0u) << "every stream was closed";
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, EdspsTransmitTest, ::testing::Values(1, 4));

class TransmitFaultTest : public RecordedSessionTest {};

TEST_F(TransmitFaultTest, MissingAndCorruptFilesGiveFaultsAndNothingElse) {
    int block = makeBox(0, 0, 0, 1, 1, 1), ifail = 0, body = -1, keylen = 4;
    int live = edsps_live_entity_count();
    GETMOD(&keylen, "none", &body, &ifail);
    EXPECT_EQ(ifail, FAULT_TRANSMIT_OPEN);
    EXPECT_EQ(body, -1);
    SAVMOD(&block, &keylen, "good", &ifail);
    ASSERT_EQ(ifail, 0);
    std::string& bytes = recorder().files[fileName(GUISE_TRANSMIT, FORMAT_BINARY, "good", 4)];
    std::string whole = bytes;
    for (size_t cut : {size_t(5), whole.size() / 2, whole.size() - 3}) {
        bytes = whole.substr(0, cut);
        GETMOD(&keylen, "good", &body, &ifail);
        EXPECT_EQ(ifail, FAULT_TRANSMIT_CORRUPT) << "truncated at " << cut;
        EXPECT_EQ(edsps_live_entity_count(), live) << "nothing is left from a failed receive";
    }
    bytes = whole;
    bytes[whole.size() / 3] ^= 0x55;
    GETMOD(&keylen, "good", &body, &ifail);
    EXPECT_NE(ifail, 0);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_TRUE(recorder().streams.empty());
    EXPECT_EQ(faces(block).size(), 6u);
    int state = PART_STATE_KEPT;
    SESTPA(&block, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    SESTPA(&block, &state, &ifail);
    EXPECT_EQ(ifail, FAULT_PART_STATE);
    PK_PART_transmit_o_t o{1, TRANSMIT_FORMAT_TEXT, 0, 3};
    EXPECT_EQ(PK_PART_transmit(1, &block, "viaPk", &o), 0);
    EXPECT_EQ(recorder().files.count(fileName(GUISE_TRANSMIT, FORMAT_TEXT, "viaPk", 5)), 1u);
    o.format = 1;
    EXPECT_EQ(PK_PART_transmit(1, &block, "viaPk", &o), FAULT_BAD_VALUE);
}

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
