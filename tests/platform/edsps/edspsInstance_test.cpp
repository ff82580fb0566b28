// Instancing of tool faces: copies of a seed united with or subtracted from a target in one
// step, what the result reports per seed face, and the faults that leave every body as it was.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"
#include "edsps/testSeam.h"

#include "gtest/gtest.h"

#include <algorithm>
#include <vector>

using namespace edsps;
using namespace edspstest;

namespace {

// The plate [-20, 20]^2 x [-5, 0] and a seed block 2 x 2: a boss z in [0, 2] or a tool through
// the plate's top, z in [-2, 1].
class InstanceTest : public RecordedSessionTest {
protected:
    // The base class's SetUp has to run first, before makeBox creates anything. Each test then
    // starts with a fresh plate of volume 40 * 40 * 5 = 8000.
    void SetUp() override {
        RecordedSessionTest::SetUp();
        plate = makeBox(0, 0, -2.5, 40, 40, 5);
    }
    // Builds a row-major 4 x 4 matrix with the scales on the diagonal and the shift in the last
    // column. Unequal scales, such as (2, 1, 1), give the general transform that one of the fault
    // cases needs.
    static int transform(double sx, double sy, double sz, double tx, double ty, double tz) {
        double m[16] = {sx, 0, 0, tx, 0, sy, 0, ty, 0, 0, sz, tz, 0, 0, 0, 1};
        int t = 0, ifail = 0;
        CRETFM(m, &t, &ifail);
        EXPECT_EQ(ifail, 0);
        return t;
    }
    // Value-initialised, so every option not set here is zero. Callers change single members of
    // the returned copy.
    static PK_FACE_instance_tools_o_t options(int function) {
        PK_FACE_instance_tools_o_t o{};
        o.o_t_version = 4;
        o.function = function;
        o.report_instances = 1;
        o.fence = BOOL_FENCE_NONE;
        return o;
    }
    // The targets are all the plate's current faces. An empty seedFaces stands for every face of
    // the seed. The fault code is returned unchecked, so that tests can expect success or a given
    // fault.
    int instance(int seed, const std::vector<int>& xforms, const PK_FACE_instance_tools_o_t& o,
                 PK_FACE_instance_tools_r_t* r, std::vector<int> seedFaces = {}) {
        std::vector<int> targetFaces = faces(plate);
        if (seedFaces.empty()) seedFaces = faces(seed);
        return PK_FACE_instance_tools(int(targetFaces.size()), targetFaces.data(), int(seedFaces.size()),
                                      seedFaces.data(), int(xforms.size()), xforms.data(), &o, r);
    }
    // The inner arrays go first, because the pointers to them live in the outer one. The pointers
    // are not reset, so call this once per result.
    static void freeResult(PK_FACE_instance_tools_r_t& r) {
        for (int i = 0; i < r.n_instanced; ++i) {
            PK_MEMORY_free(r.instanced[i].new_faces);
            PK_MEMORY_free(r.instanced[i].instances);
        }
        PK_MEMORY_free(r.instanced);
        PK_MEMORY_free(r.changed_faces);
    }
    int plate = 0;
};

TEST_F(InstanceTest, EachSeedFaceReportsTheFacesItsCopiesMade) {
    int boss = makeBox(0, 0, 1, 2, 2, 2);
    const std::vector<int> seedFaces = faces(boss);
    int top = entityWithBox(seedFaces, {-1, -1, 2, 1, 1, 2});
    int def = defineAttdef("INSTANCE_MARK", ATTDEF_CLASS_PLAIN, {CLASS_FACE}, {FIELD_TYPE_INT});
    addIntAttrib(top, def, {42});
    // Looked up before the call, so that the check on changed_faces below compares against the tag
    // from before the unite.
    int plateTop = entityWithBox(faces(plate), {-20, -20, 0, 20, 20, 0});
    PK_FACE_instance_tools_r_t r{};
    // The order of the transforms fixes the instance numbers: 0 is the copy at x = 8, 1 the copy
    // at x = -8.
    ASSERT_EQ(instance(boss, {transform(1, 1, 1, 8, 0, 0), transform(1, 1, 1, -8, 0, 0)}, options(BOOL_UNITE), &r), 0);
    // Each copy adds its full 2 * 2 * 2 = 8, as it only touches the plate at z = 0.
    EXPECT_NEAR(volume(plate), 8000.0 + 16.0, 1e-6);
    EXPECT_EQ(checkFaults(plate), 0);
    // Four sides and the top, each made twice; the foot lies on the plate and is gone.
    ASSERT_EQ(r.n_instanced, 5);
    std::vector<int> reported, expected = seedFaces;
    // Erasing the foot keeps the other five in their order, which the comparison after the loop
    // relies on.
    expected.erase(std::find(expected.begin(), expected.end(), entityWithBox(seedFaces, {-1, -1, 0, 1, 1, 0})));
    for (int i = 0; i < r.n_instanced; ++i) {
        const PK_FACE_instance_t& rec = r.instanced[i];
        reported.push_back(rec.seed_face);
        // Stops the test here on any other count, as the lines below read two entries of each
        // array.
        ASSERT_EQ(rec.n_new_faces, 2);
        EXPECT_EQ(std::vector<int>(rec.instances, rec.instances + 2), (std::vector<int>{0, 1}));
        for (int k = 0; k < 2; ++k) {
            EXPECT_NE(std::find(faces(plate).begin(), faces(plate).end(), rec.new_faces[k]), faces(plate).end());
            std::vector<double> b = box(rec.new_faces[k]);
            // b[0] + b[3] is twice the middle x of the face. For the copy at x = 8 the side x = 7
            // gives 14, the top 16 and the side x = 9 gives 18, so 13.9 lies just under the
            // smallest. The sign flips for the copy at x = -8.
            EXPECT_GT((b[0] + b[3]) * (k == 0 ? 1 : -1), 13.9);  // on the side of its instance
            if (rec.seed_face == top) EXPECT_EQ(intsOf(attribs(rec.new_faces[k], def).at(0)), std::vector<int>{42});
        }
    }
    EXPECT_EQ(reported, expected);  // in the order given
    // The plate's top, cut into by both copies, keeps its tag.
    EXPECT_EQ(std::vector<int>(r.changed_faces, r.changed_faces + r.n_changed_faces), std::vector<int>{plateTop});
    freeResult(r);
    // The seed is untouched.
    EXPECT_EQ(faces(boss), seedFaces);
    EXPECT_NEAR(volume(boss), 8.0, 1e-9);
}

TEST_F(InstanceTest, FaultsLeaveEveryBodyAsItWas) {
    // The tool spans z in [-2, 1]. The wall spans y in [-30, 30] and z in [-6, 2], past the plate
    // on both, so subtracting it leaves two pieces.
    int boss = makeBox(0, 0, 1, 2, 2, 2), tool = makeBox(0, 0, -0.5, 2, 2, 3), wall = makeBox(0, 0, -2, 2, 60, 8);
    PK_FACE_instance_tools_o_t badVersion = options(BOOL_UNITE);
    badVersion.o_t_version = 3;
    const std::vector<int> someFaces = {faces(boss)[0]};
    // One row per fault. The overlapping copies span x in [-1, 1] and [0, 2]; the tool raised by 5
    // spans z in [3, 6], clear of the plate's top at 0.
    struct Case {
        const char* what;
        int seed, function;
        std::vector<int> xforms;
        int fault;
        PK_FACE_instance_tools_o_t o;
        std::vector<int> seedFaces;
    } cases[] = {
        {"copies sharing volume", boss, BOOL_UNITE, {transform(1, 1, 1, 0, 0, 0), transform(1, 1, 1, 1, 0, 0)},
         FAULT_INSTANCES_OVERLAP, options(BOOL_UNITE), {}},
        {"a copy apart from the target", boss, BOOL_UNITE, {transform(1, 1, 1, 50, 0, 0)}, FAULT_NO_INTERACTION,
         options(BOOL_UNITE), {}},
        {"a subtract removing nothing", tool, BOOL_SUBTRACT, {transform(1, 1, 1, 0, 0, 5)}, FAULT_NO_INTERACTION,
         options(BOOL_SUBTRACT), {}},
        {"a subtract cutting the target apart", wall, BOOL_SUBTRACT, {transform(1, 1, 1, 0, 0, 0)},
         FAULT_INSTANCES_SPLIT, options(BOOL_SUBTRACT), {}},
        {"a copy outside the size box", boss, BOOL_UNITE, {transform(1, 1, 1, 6e4, 0, 0)}, FAULT_BAD_VALUE,
         options(BOOL_UNITE), {}},
        {"a general transform", boss, BOOL_UNITE, {transform(2, 1, 1, 0, 0, 0)}, FAULT_BAD_VALUE, options(BOOL_UNITE),
         {}},
        {"a version the kernel does not know", boss, BOOL_UNITE, {transform(1, 1, 1, 5, 5, 0)}, FAULT_BAD_VALUE,
         badVersion, {}},
        {"some of the seed's faces", boss, BOOL_UNITE, {transform(1, 1, 1, 5, 5, 0)}, FAULT_NOT_BUILT,
         options(BOOL_UNITE), someFaces},
        {"the target as its own seed", plate, BOOL_UNITE, {transform(1, 1, 1, 5, 5, 0)}, FAULT_BAD_VALUE,
         options(BOOL_UNITE), {}},
    };
    // All rows share one plate, so each relies on the ones before having left it unchanged.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> before = faces(plate);
        // The transforms were made when the table was filled, so they are already in this count.
        const int live = edsps_live_entity_count();
        // The sevens are markers: a call that wrote even a zero count would show.
        PK_FACE_instance_tools_r_t r{7, nullptr, 7, nullptr};
        EXPECT_EQ(instance(c.seed, c.xforms, c.o, &r, c.seedFaces), c.fault);
        EXPECT_EQ(r.n_instanced, 7);  // not written
        EXPECT_EQ(faces(plate), before);
        // Catches copies or other entities left behind by a failed call, which the plate's own
        // faces would not reveal.
        EXPECT_EQ(edsps_live_entity_count(), live);
        EXPECT_NEAR(volume(plate), 8000.0, 1e-6);
    }
}

} // namespace
