// Booleans on real solids: volumes by the identity V(A-B) + V(A*B) = V(A) and by hand,
// tags of untouched faces, tools dying, pieces, sheet tools with fences, the PK forms, groups
// on a tool's regions, and faults that leave both bodies as they were.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace edspstest;
using namespace edsps;

namespace {

constexpr double kPi = 3.14159265358979323846;

int boolean(int op, int target, int tool, std::vector<int>* results = nullptr, bool merge = false) {
    int opts[2] = {op, BOOL_MERGE}, data[2] = {0, 0}, n = merge ? 2 : 1, list = 0, count = 0, ifail = 0;
    BOPBYS(&target, &tool, &n, opts, data, &list, &count, &ifail);
    if (results != nullptr) *results = ifail == 0 ? listItems(list) : std::vector<int>{};
    if (ifail == 0) {
        EXPECT_EQ(count, int(listItems(list).size()));
    }
    return ifail;
}

int copyOf(int body) {
    int copy = 0, ifail = 0;
    COPYEN(&body, &copy, &ifail);
    EXPECT_EQ(ifail, 0);
    return copy;
}

}  // namespace

class EdspsBooleanTest : public RecordedSessionTest {};

// A 10 mm cube and a cylinder r 2 through it: each kind by hand and by the identity.
TEST_F(EdspsBooleanTest, VolumesOfEachKind) {
    const double vA = 1000.0, vAB = kPi * 4.0 * 10.0, vB = kPi * 4.0 * 20.0;
    int a = makeBox(0, 0, 0, 10, 10, 10);
    int a2 = copyOf(a), a3 = copyOf(a);
    std::vector<int> r;
    ASSERT_EQ(boolean(BOOL_SUBTRACT, a, makeCylinder(0, 0, -10, 2, 20), &r), 0);
    ASSERT_EQ(r, std::vector<int>{a});
    ASSERT_EQ(boolean(BOOL_INTERSECT, a2, makeCylinder(0, 0, -10, 2, 20), &r), 0);
    ASSERT_EQ(r, std::vector<int>{a2});
    ASSERT_EQ(boolean(BOOL_UNITE, a3, makeCylinder(0, 0, -10, 2, 20), &r), 0);
    EXPECT_NEAR(volume(a), vA - vAB, 1e-6);
    EXPECT_NEAR(volume(a2), vAB, 1e-6);
    EXPECT_NEAR(volume(a) + volume(a2), vA, 1e-6);
    EXPECT_NEAR(volume(a3), vA + vB - vAB, 1e-6);
    int type = 0, ifail = 0;
    ENBYTY(&a, &type, &ifail);
    EXPECT_EQ(type, BODY_TYPE_SOLID);
}

// The target keeps its tag, faces the tool does not touch keep theirs (and their order), the
// tool and its faces die unless they moved into the result.
TEST_F(EdspsBooleanTest, TagsOfUntouchedFacesAndDeadTool) {
    int a = makeBox(0, 0, 0, 10, 10, 10);
    std::vector<int> before = faces(a);
    int tool = makeCylinder(0, 0, -10, 2, 20);
    std::vector<int> toolFaces = faces(tool);
    ASSERT_EQ(boolean(BOOL_SUBTRACT, a, tool), 0);
    EXPECT_FALSE(alive(tool));
    std::vector<int> after = faces(a);
    ASSERT_EQ(after.size(), 7u);
    // The six box faces survive in their order; the hole's wall comes last.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_EQ(after[6], toolFaces[0]);  // the tool's lateral face moved into the target
    EXPECT_FALSE(alive(toolFaces[1]));  // its caps are gone
    EXPECT_FALSE(alive(toolFaces[2]));
    for (int f : after) {
        int owner = 0;
        EXPECT_EQ(PK_FACE_ask_body(f, &owner), 0);
        EXPECT_EQ(owner, a);
    }
}

// A slab through the middle cuts the block in two: the lump with most of the target's faces
// keeps the target's tag and comes first, the other is a new body.
TEST_F(EdspsBooleanTest, SubtractIntoTwoPieces) {
    int a = makeBox(0, 0, 0, 10, 10, 10);
    int slab = makeBox(0, 0, 0, 20, 2, 20);
    std::vector<int> r;
    ASSERT_EQ(boolean(BOOL_SUBTRACT, a, slab, &r), 0);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], a);
    EXPECT_NEAR(volume(r[0]) + volume(r[1]), 800.0, 1e-6);
    EXPECT_NEAR(volume(r[0]), 400.0, 1e-6);
    EXPECT_EQ(faces(r[1]).size(), 6u);
}

// Merge joins the coplanar faces of two stacked blocks.
TEST_F(EdspsBooleanTest, UniteWithMerge) {
    int a = makeBox(0, 0, 0, 10, 10, 10), b = makeBox(0, 0, 10, 10, 10, 10);
    int a2 = copyOf(a), b2 = copyOf(b);
    ASSERT_EQ(boolean(BOOL_UNITE, a, b, nullptr, true), 0);
    EXPECT_EQ(faces(a).size(), 6u);
    ASSERT_EQ(boolean(BOOL_UNITE, a2, b2, nullptr, false), 0);
    EXPECT_GT(faces(a2).size(), 6u);
    EXPECT_NEAR(volume(a), 2000.0, 1e-6);
}

// The merge option merges near what the operation changed: on a part built step by step, each
// step merged so, the faces (count, areas, surface classes) are those of the same step unmerged
// and then merged over the whole body (MERGEN).
namespace {

struct FaceSignature {
    int surfaceClass;
    double area;
    bool operator<(const FaceSignature& o) const {
        return surfaceClass != o.surfaceClass ? surfaceClass < o.surfaceClass : area < o.area;
    }
};

std::vector<FaceSignature> faceSignatures(int body) {
    std::vector<FaceSignature> out;
    for (int f : faces(body)) {
        int classes[4] = {0, 0, 0, 0}, count = 0, maxn = 4, ifail = 0, surface = surfaceOf(f);
        ENENTY(&surface, &maxn, classes, &count, &ifail);
        EXPECT_EQ(ifail, 0);
        out.push_back({count > 0 ? classes[count - 1] : 0, volume(f)});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A prism swept up from the box face z = zBase of a box of footprint (x0..x1, y0..y1).
int sweptPrism(double x0, double x1, double y0, double y1, double zBase, double height) {
    int slab = makeBox((x0 + x1) / 2, (y0 + y1) / 2, zBase - 0.5, x1 - x0, y1 - y0, 1);
    int sheet = sheetFromBoxFace(slab, 2, zBase), ifail = 0;
    DELENT(&slab, &ifail);
    double up[3] = {0, 0, height};
    int lateral = 0, sources = 0, count = 0, state = 0;
    SWEENT(&sheet, up, &lateral, &sources, &count, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(state, SWEEP_OK);
    for (int l : {lateral, sources}) DELENT(&l, &ifail);
    return sheet;
}

}  // namespace

TEST_F(EdspsBooleanTest, MergeNearTheChangeLeavesTheFacesOfAWholeBodyMerge) {
    using Tool = std::function<int()>;
    // Twenty steps: blocks flush with the part's faces (their coplanar faces merge), holes,
    // slots and pockets, prisms swept from the top face.
    std::vector<std::pair<int, Tool>> steps;
    for (int i = 0; i < 4; ++i) {
        double x = 20.0 + 10.0 * i;
        steps.emplace_back(BOOL_UNITE, [=] { return makeBox(x + 5, 10, 5, 10, 20, 10); });
        steps.emplace_back(BOOL_SUBTRACT, [=] { return makeCylinder(x - 5, 10, -1, 2, 12); });
        steps.emplace_back(BOOL_UNITE, [=] { return sweptPrism(x - 10, x, 0, 5, 10, 4); });
        steps.emplace_back(BOOL_SUBTRACT, [=] { return makeBox(x - 5, 17, 9, 4, 6, 2); });
        steps.emplace_back(i % 2 == 0 ? BOOL_UNITE : BOOL_SUBTRACT,
                           [=] { return makeBox(x - 2.5, 10, i % 2 == 0 ? 12.5 : 5, 5, 4, i % 2 == 0 ? 5 : 20); });
    }
    ASSERT_EQ(steps.size(), 20u);
    int local = makeBox(10, 10, 5, 20, 20, 10), whole = copyOf(local);
    size_t merged = 0;
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const size_t facesBefore = faces(local).size();
        ASSERT_EQ(boolean(steps[k].first, local, steps[k].second(), nullptr, true), 0);
        ASSERT_EQ(boolean(steps[k].first, whole, steps[k].second(), nullptr, false), 0);
        int ifail = 0;
        MERGEN(&whole, &ifail);
        ASSERT_TRUE(ifail == 0 || ifail == FAULT_NOTHING_MERGED) << ifail;
        if (ifail == 0) ++merged;
        std::vector<FaceSignature> a = faceSignatures(local), b = faceSignatures(whole);
        ASSERT_EQ(a.size(), b.size()) << "faces before the step: " << facesBefore;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].surfaceClass, b[i].surfaceClass);
            EXPECT_NEAR(a[i].area, b[i].area, 1e-6);
        }
        EXPECT_NEAR(volume(local), volume(whole), 1e-6);
        EXPECT_EQ(checkFaults(local), 0);
    }
    EXPECT_GE(merged, 4u) << "the flush blocks gave faces to merge";
    int ifail = 0;
    MERGEN(&local, &ifail);
    EXPECT_EQ(ifail, FAULT_NOTHING_MERGED) << "nothing was left to merge anywhere";
}

// Real failures and injected ones: the fault, and both bodies exactly as before.
TEST_F(EdspsBooleanTest, FailuresLeaveBothBodiesUnchanged) {
    struct Case {
        const char* what;
        int op;
        double toolCentre, toolSize;
        const char* seam;
        int fault;
    } cases[] = {
        {"disjoint subtract", BOOL_SUBTRACT, 50, 10, nullptr, FAULT_NO_INTERACTION},
        {"disjoint intersect", BOOL_INTERSECT, 50, 10, nullptr, FAULT_NO_INTERACTION},
        {"subtract all", BOOL_SUBTRACT, 0, 30, nullptr, FAULT_BOOLEAN_EMPTY},
        {"seam 549", BOOL_SUBTRACT, 5, 10, "BOPBYS", FAULT_BOOLEAN_FAILED},
        {"seam 900", BOOL_UNITE, 5, 10, "BOPBYS", FAULT_BAD_BOOLEAN_ARGS},
        {"seam 1040", BOOL_UNITE, 5, 10, "BOPBYS", FAULT_BOOLEAN_NON_MANIFOLD},
        {"seam 1058", BOOL_UNITE, 5, 10, "BOPBYS", FAULT_BOOLEAN_BAD_RESULT},
        {"seam 1071", BOOL_UNITE, 5, 10, "BOPBYS", FAULT_BOOLEAN_SHEET},
        {"seam 5060", BOOL_UNITE, 5, 10, "BOPBYS", FAULT_BOOLEAN_COINCIDENT},
        {"seam 5072", BOOL_SUBTRACT, 5, 10, "BOPBYS", FAULT_BOOLEAN_NOTHING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int a = makeBox(0, 0, 0, 10, 10, 10);
        int tool = makeBox(c.toolCentre, 0, 0, c.toolSize, c.toolSize, c.toolSize);
        std::vector<int> fa = faces(a), ft = faces(tool), ea = edges(a);
        double va = volume(a), vt = volume(tool);
        if (c.seam != nullptr) edsps_seam_arm(c.seam, c.fault);
        int list = 0;
        EXPECT_EQ(boolean(c.op, a, tool), c.fault);
        EXPECT_EQ(edsps_seam_pending(), 0);
        (void)list;
        ASSERT_TRUE(alive(a));
        ASSERT_TRUE(alive(tool));
        EXPECT_EQ(faces(a), fa);
        EXPECT_EQ(edges(a), ea);
        EXPECT_EQ(faces(tool), ft);
        EXPECT_NEAR(volume(a), va, 1e-9);
        EXPECT_NEAR(volume(tool), vt, 1e-9);
    }
}

// Bad arguments: the tool as the target, a duplicate tool, no operation, a wire operand.
TEST_F(EdspsBooleanTest, BadArguments) {
    int a = makeBox(0, 0, 0, 10, 10, 10), b = makeBox(5, 0, 0, 10, 10, 10);
    EXPECT_EQ(boolean(BOOL_UNITE, a, a), FAULT_BAD_VALUE);
    int twice = tagList({b, b});
    EXPECT_EQ(boolean(BOOL_UNITE, a, twice), FAULT_BAD_VALUE);
    int opts[1] = {BOOL_MERGE}, data[1] = {0}, n = 1, list = 0, count = 0, ifail = 0;
    BOPBYS(&a, &b, &n, opts, data, &list, &count, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    int dead = makeBox(0, 0, 0, 1, 1, 1);
    DELENT(&dead, &ifail);
    EXPECT_EQ(boolean(BOOL_UNITE, a, dead), FAULT_NOT_AN_ENTITY);
    int minimum = 0;
    double origin[3] = {0, 0, 0};
    CRMINO(origin, &minimum, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(boolean(BOOL_UNITE, a, minimum), FAULT_BAD_BOOLEAN_ARGS);
    EXPECT_EQ(faces(a).size(), 6u);
    EXPECT_TRUE(alive(b));
}

// Several tools in one call (a tag list) all die; the two holes are both cut.
TEST_F(EdspsBooleanTest, ToolList) {
    int a = makeBox(0, 0, 0, 10, 10, 10);
    int t1 = makeCylinder(-2.5, 0, -10, 1, 20), t2 = makeCylinder(2.5, 0, -10, 1, 20);
    ASSERT_EQ(boolean(BOOL_SUBTRACT, a, tagList({t1, t2})), 0);
    EXPECT_FALSE(alive(t1));
    EXPECT_FALSE(alive(t2));
    EXPECT_NEAR(volume(a), 1000.0 - 2 * kPi * 10.0, 1e-6);
}

// Sheet tools cut a solid: with no fence every piece stays; a front fence on a subtract
// removes the material the sheet's normal points into.
TEST_F(EdspsBooleanTest, SheetToolWithFences) {
    // The bottom face of this box lies on z = 0, its normal -z.
    int cutter = makeBox(0, 0, 5, 30, 30, 10);
    int a = makeBox(0, 0, 0, 10, 10, 10);
    std::vector<int> r;
    ASSERT_EQ(boolean(BOOL_SUBTRACT, a, sheetFromBoxFace(cutter, 2, 0.0), &r), 0);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(volume(r[0]), 500.0, 1e-6);
    EXPECT_NEAR(volume(r[1]), 500.0, 1e-6);
    // Each piece owns its six faces; the cut face is not shared.
    std::vector<int> f0 = faces(r[0]), f1 = faces(r[1]);
    ASSERT_EQ(f0.size(), 6u);
    ASSERT_EQ(f1.size(), 6u);
    for (int f : f1) EXPECT_EQ(std::count(f0.begin(), f0.end(), f), 0);

    int b = makeBox(0, 0, 0, 10, 10, 10);
    int sheet = sheetFromBoxFace(cutter, 2, 0.0);
    // The face's normal as the kernel reports it: the plane's normal, reversed by the sense.
    int sheetFace = faces(sheet)[0], surf = 0, sense = 0, stype = 0, ssense = 0, ifail = 0;
    double pt[3], nrm[3], r1 = 0, r2 = 0;
    IDSOFF(&sheetFace, &surf, &sense, &ifail);
    OUTSUR(&surf, &stype, pt, nrm, &r1, &r2, &ssense, &ifail);
    ASSERT_EQ(ifail, 0);
    const double normalZ = nrm[2] * (sense == 1 ? -1.0 : 1.0) * (ssense == 0 ? -1.0 : 1.0);
    PK_BODY_boolean_o_t o{};
    o.o_t_version = 3;
    o.function = BOOL_SUBTRACT;
    o.fence = BOOL_FENCE_FRONT;
    int n = 0;
    PK_ENTITY_t* bodies = nullptr;
    ASSERT_EQ(PK_BODY_boolean(b, 1, &sheet, &o, &n, &bodies), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(bodies[0], b);
    PK_MEMORY_free(bodies);
    EXPECT_NEAR(volume(b), 500.0, 1e-6);
    // The half behind the sheet's face normal stays.
    EXPECT_NEAR(box(b)[2], normalZ > 0 ? -5.0 : 0.0, 1e-9);
    EXPECT_NEAR(box(b)[5], normalZ > 0 ? 0.0 : 5.0, 1e-9);
    EXPECT_FALSE(alive(sheet));

    int c = makeBox(0, 0, 0, 10, 10, 10);
    EXPECT_EQ(boolean(BOOL_UNITE, c, sheetFromBoxFace(cutter, 2, 0.0)), FAULT_BOOLEAN_SHEET);
}

// The PK forms: matches within tolerance, merge, the result array; a face boolean.
TEST_F(EdspsBooleanTest, PkBodyAndFaceBooleans) {
    int a = makeBox(0, 0, 0, 10, 10, 10), b = makeBox(0, 0, 10, 10, 10, 10);
    PK_boolean_match_t match{1, faces(a)[0], faces(b)[0], BOOL_MATCH_KIND_1, 2e-6};
    PK_boolean_match_o_t mo{2, 1, &match, 0, 0, 0};
    PK_BODY_boolean_o_t o{};
    o.o_t_version = 3;
    o.function = BOOL_UNITE;
    o.matches = &mo;
    o.merge_faces = 1;
    o.fence = BOOL_FENCE_NONE;
    int n = 0;
    PK_ENTITY_t* bodies = nullptr;
    ASSERT_EQ(PK_BODY_boolean(a, 1, &b, &o, &n, &bodies), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(bodies[0], a);
    PK_MEMORY_free(bodies);
    EXPECT_EQ(faces(a).size(), 6u);
    EXPECT_NEAR(volume(a), 2000.0, 1e-6);
    match.match_type = 18253;
    int c = makeBox(0, 0, 0, 10, 10, 10), d = makeBox(5, 0, 0, 10, 10, 10);
    match.entity_1 = faces(c)[0];
    match.entity_2 = faces(d)[0];
    EXPECT_EQ(PK_BODY_boolean(c, 1, &d, &o, &n, &bodies), FAULT_BAD_VALUE);
    EXPECT_TRUE(alive(d));

    std::vector<int> fc = faces(c), fd = faces(d);
    PK_FACE_boolean_o_t fo{};
    fo.o_t_version = 4;
    fo.function = BOOL_SUBTRACT;
    fo.fence = BOOL_FENCE_NONE;
    ASSERT_EQ(PK_FACE_boolean(int(fc.size()), fc.data(), int(fd.size()), fd.data(), &fo, &n, &bodies), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(bodies[0], c);
    PK_MEMORY_free(bodies);
    EXPECT_NEAR(volume(c), 500.0, 1e-6);
    EXPECT_FALSE(alive(d));
}

// A group on the tool's solid region follows the tool's material: into the target after a
// real subtract, nowhere after a subtract that only touches.
TEST_F(EdspsBooleanTest, GroupsFollowTheToolsRegions) {
    auto solidRegionGroup = [](int body) {
        int n = 0;
        PK_REGION_t* regions = nullptr;
        EXPECT_EQ(PK_BODY_ask_regions(body, &n, &regions), 0);
        std::vector<int> solid;
        for (int i = 0; i < n; ++i) {
            PK_LOGICAL_t s = 0;
            PK_REGION_is_solid(regions[i], &s);
            if (s) solid.push_back(regions[i]);
        }
        PK_MEMORY_free(regions);
        PK_ENTITY_t group = 0;
        EXPECT_EQ(PK_GROUP_create_from_entities(body, GROUP_CLASS_REGION, int(solid.size()), solid.data(), &group), 0);
        return group;
    };
    int a = makeBox(0, 0, 0, 10, 10, 10), tool = makeCylinder(0, 0, -10, 2, 20);
    int g = solidRegionGroup(tool);
    PK_ENTITY_t part = 0;
    ASSERT_EQ(PK_GROUP_ask_part(g, &part), 0);
    EXPECT_EQ(part, tool);
    ASSERT_EQ(boolean(BOOL_SUBTRACT, a, tool), 0);
    ASSERT_EQ(PK_GROUP_ask_part(g, &part), 0);
    EXPECT_EQ(part, a);

    // A block sitting on top only shares a face: nothing of it stays in the target.
    int b = makeBox(0, 0, 0, 10, 10, 10), onTop = makeBox(0, 0, 10, 10, 10, 10);
    int g2 = solidRegionGroup(onTop);
    std::vector<int> fb = faces(b);
    ASSERT_EQ(boolean(BOOL_SUBTRACT, b, onTop), 0);
    ASSERT_EQ(PK_GROUP_ask_part(g2, &part), 0);
    EXPECT_EQ(part, 0);
    EXPECT_EQ(faces(b), fb);
    EXPECT_NEAR(volume(b), 1000.0, 1e-6);
    int list = intList({1});
    EXPECT_EQ(PK_GROUP_ask_part(list, &part), FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_GROUP_create_from_entities(b, 5099, 0, nullptr, &part), FAULT_BAD_VALUE);
}

// The PK forms reach every fault the callers map through the seam.
TEST_F(EdspsBooleanTest, PkSeamFaults) {
    for (int fault : {FAULT_NO_INTERACTION, FAULT_BOOLEAN_FAILED, FAULT_BOOLEAN_EMPTY, FAULT_BOOLEAN_NOTHING}) {
        int a = makeBox(0, 0, 0, 10, 10, 10), b = makeBox(5, 0, 0, 10, 10, 10);
        PK_BODY_boolean_o_t o{};
        o.o_t_version = 3;
        o.function = BOOL_SUBTRACT;
        o.fence = BOOL_FENCE_NONE;
        int n = -1;
        PK_ENTITY_t* bodies = nullptr;
        edsps_seam_arm("PK_BODY_boolean", fault);
        EXPECT_EQ(PK_BODY_boolean(a, 1, &b, &o, &n, &bodies), fault);
        EXPECT_EQ(n, -1);
        std::vector<int> fa = faces(a), fb = faces(b);
        PK_FACE_boolean_o_t fo{};
        fo.o_t_version = 4;
        fo.function = BOOL_SUBTRACT;
        fo.fence = BOOL_FENCE_NONE;
        edsps_seam_arm("PK_FACE_boolean", fault);
        EXPECT_EQ(PK_FACE_boolean(int(fa.size()), fa.data(), int(fb.size()), fb.data(), &fo, &n, &bodies), fault);
        EXPECT_TRUE(alive(b));
        EXPECT_EQ(faces(a), fa);
    }
}

// Two blocks meeting along one edge: their union is not manifold. Refused (1040, nothing
// changes) unless interface parameter 18 is 1, as the direct unite sets it.
TEST_F(EdspsBooleanTest, NonManifoldUniteNeedsParameter18) {
    int a = makeBox(0, 0, 0, 10, 10, 10), b = makeBox(10, 10, 0, 10, 10, 10);
    std::vector<int> fa = faces(a);
    EXPECT_EQ(boolean(BOOL_UNITE, a, b), FAULT_BOOLEAN_NON_MANIFOLD);
    EXPECT_EQ(faces(a), fa);
    EXPECT_TRUE(alive(b));
    int p = INTP_SCRIBE_MODE, one = 1, zero = 0, ifail = 0;
    double r = 0;
    SEINTP(&p, &one, &r, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> results;
    EXPECT_EQ(boolean(BOOL_UNITE, a, b, &results), 0);
    SEINTP(&p, &zero, &r, &ifail);
    EXPECT_EQ(results, std::vector<int>{a});  // one body of both blocks
    EXPECT_FALSE(alive(b));
    EXPECT_EQ(faces(a).size(), 12u);
    EXPECT_NEAR(volume(a), 2000.0, 1e-6);
}
