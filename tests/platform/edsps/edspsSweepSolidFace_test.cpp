// Sweeping a face of a solid: the solid grows from that face, the face with its edges and
// vertices moves to the far end keeping its tags and attributes, the rest of the solid keeps
// its tags, and a sweep into the solid makes nothing.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

constexpr double kPi = 3.14159265358979323846;

class EdspsSweepSolidFaceTest : public RecordedSessionTest {
protected:
    void SetUp() override {
        RecordedSessionTest::SetUp();
        block = makeBox(0, 0, 5, 10, 6, 10);  // x -5..5, y -3..3, z 0..10
        top = faceAtZ(10.0);
        ASSERT_NE(top, 0);
    }
    int faceAtZ(double z) { return entityWithBox(faces(block), {-5, -3, z, 5, 3, z}); }
    int block = 0, top = 0;
};

bool contains(const std::vector<int>& v, int t) { return std::find(v.begin(), v.end(), t) != v.end(); }

TEST_F(EdspsSweepSolidFaceTest, LinearSweepGrowsTheSolidFromTheFace) {
    std::vector<int> oldFaces = faces(block), topEdges = askTags(PK_FACE_ask_edges, top), topVerts;
    for (int v : vertices(block))
        if (box(v)[2] > 9.9) topVerts.push_back(v);
    int def = defineAttdef("CAP_MARK", ATTDEF_CLASS_PLAIN, {CLASS_FACE}, {FIELD_TYPE_INT});
    addIntAttrib(top, def, {5});

    double v[3] = {0, 0, 4};
    int lat = 0, src = 0, count = 0, state = 0, ifail = 0;
    SWEENT(&top, v, &lat, &src, &count, &state, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(state, SWEEP_OK);
    EXPECT_EQ(count, 4);
    EXPECT_NEAR(volume(block), 10 * 6 * 14, 1e-6);
    EXPECT_EQ(checkFaults(block), 0);
    EXPECT_EQ(faces(block).size(), 10u);
    EXPECT_EQ(box(top), (std::vector<double>{-5, -3, 14, 5, 3, 14})) << "the face is at the far end";
    EXPECT_EQ(attribs(top, def).size(), 1u);
    for (int f : oldFaces) EXPECT_TRUE(alive(f)) << "the solid's faces keep their tags";
    for (int e : topEdges) EXPECT_NEAR(box(e)[2], 14.0, 1e-9) << "the face's edges moved with it";
    for (int t : topVerts) EXPECT_NEAR(box(t)[2], 14.0, 1e-9);
    std::vector<int> laterals = listItems(lat), sources = listItems(src);
    ASSERT_EQ(laterals.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(contains(oldFaces, laterals[i]));
        EXPECT_TRUE(contains(topEdges, sources[i])) << "each side face with the face edge it came from";
    }
}

TEST_F(EdspsSweepSolidFaceTest, RevolutionGrowsTheSolidAndWrongWaysMakeNothing) {
    // The side face x = 5 turns a quarter about the line x = 5, z = -2 along y, which lies in its
    // plane: it swings outwards (towards +x), sweeping area x centroid distance 7 x pi / 2.
    int side = entityWithBox(faces(block), {5, -3, 0, 5, 3, 10});
    ASSERT_NE(side, 0);
    double p[3] = {5, 0, -2}, d[3] = {0, 1, 0}, angle = kPi / 2;
    int lat = 0, src = 0, count = 0, state = 0, ifail = 0;
    double back = -angle;
    SWIENT(&side, p, d, &back, &lat, &src, &count, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(state, SWEEP_FAILED) << "turning the other way runs into the block";
    SWIENT(&side, p, d, &angle, &lat, &src, &count, &state, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(state, SWEEP_OK);
    EXPECT_EQ(count, 4);
    EXPECT_NEAR(volume(block), 600.0 + 60.0 * 7.0 * kPi / 2, 1e-3);
    EXPECT_EQ(checkFaults(block), 0);
    std::vector<double> end = box(side);  // the face ends the turn flat at z = -2, x 7 .. 17
    EXPECT_NEAR(end[0], 7.0, 1e-6);
    EXPECT_NEAR(end[2], -2.0, 1e-6);
    EXPECT_NEAR(end[3], 17.0, 1e-6);
    EXPECT_NEAR(end[5], -2.0, 1e-6);
    const double before = volume(block);
    int lat2 = 0, src2 = 0;
    double full = 2 * kPi;
    SWIENT(&top, p, d, &full, &lat2, &src2, &count, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(state, SWEEP_FAILED) << "a full turn runs into the solid";
    int bottom = faceAtZ(0.0);
    double in[3] = {0, 0, 3};  // the bottom's outside is -z: +z runs into the block
    SWEENT(&bottom, in, &lat2, &src2, &count, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(state, SWEEP_FAILED);
    EXPECT_NEAR(volume(block), before, 1e-9) << "nothing changed";
}

}  // namespace
