// Fillets and chamfers on real blocks: the volumes they remove, the tags and attributes they
// keep, the blend fault of a radius that does not fit, the attach faults and the seams.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

// Blends edges of solid bodies in two steps and measures the result by volume, tags and
// attributes. attach, or BLECVR for a varying radius, leaves a blend pending on an edge, and fix
// then makes the pending blends of a body and gathers what came out. FixResult keeps two kinds of
// failure apart: ifail means the call was refused, while fault means the call ran but a blend
// could not be made. In the second case the tests expect an unchanged body and a blend that is
// still pending, so it can be tried again or removed.
struct FixResult {
    int ifail = -1, nfaces = -1, fault = -1, entity1 = -1, entity2 = -1;
    std::vector<int> faces, ints;
    std::vector<std::vector<int>> between;
};

// Runs BLEFIX and copies its output lists into vectors, deleting the lists afterwards. If the call
// is refused it returns before touching them, so the vectors stay empty.
FixResult fix(int body) {
    FixResult r;
    int faceList = 0, lists = 0, ints = 0;
    BLEFIX(&body, &r.nfaces, &faceList, &lists, &ints, &r.fault, &r.entity1, &r.entity2, &r.ifail);
    if (r.ifail != 0) return r;
    r.faces = listItems(faceList);
    for (int l : listItems(lists)) {
        // Each item is itself a list, holding the faces that one blend face lies between, and it
        // is deleted as soon as its tags are copied.
        r.between.push_back(listItems(l));
        int f = 0;
        DELENT(&l, &f);
    }
    // These are plain ints and not tags, so they are read by count and position, starting from 1.
    int n = 0, f = 0;
    COLIST(&ints, &n, &f);
    r.ints.resize(size_t(n));
    if (n > 0) GTINLI(&ints, std::vector<int>{1}.data(), &n, r.ints.data(), &f);
    for (int l : {faceList, lists, ints}) DELENT(&l, &f);
    return r;
}

// Attaches one kind of blend to a set of edges through a temporary tag list and returns the fault
// code. A caller that passes blends receives the output list and has to delete it.
int attach(std::vector<int> edgeTags, int kind, double s1, double s2, std::vector<int> opts = {},
           int* blends = nullptr) {
    int list = 0, f = 0, type = LIST_TYPE_TAG;
    CRLIST(&type, &list, &f);
    int n = int(edgeTags.size());
    // With no edges the list is handed over empty, which is how the \"no edges\" case reaches
    // BLECRB.
    if (n > 0) PTTGLI(&list, std::vector<int>{0}.data(), &n, edgeTags.data(), &f);
    std::vector<int> data(opts.size(), 0);
    int nopts = int(opts.size()), out = 0, count = 0, ifail = 0;
    BLECRB(&list, &kind, &s1, &s2, &nopts, opts.data(), data.data(), &out, &count, &ifail);
    if (blends != nullptr) *blends = out;
    // The deletion reports into f, so it cannot overwrite the fault in ifail that the caller is
    // waiting for.
    DELENT(&list, &f);
    return ifail;
}

// Where the point lies against the body (ENCONT).
int containment(int body, double x, double y, double z) {
    PK_POINT_sf_t sf;
    sf.position[0] = x;
    sf.position[1] = y;
    sf.position[2] = z;
    int point = 0, result = 0, ifail = 0;
    EXPECT_EQ(PK_POINT_create(&sf, &point), 0);
    ENCONT(&point, &body, &result, &ifail);
    EXPECT_EQ(ifail, 0);
    DELENT(&point, &ifail);
    return result;
}

const double kL = 40.0;  // block 40 x 30 x 20 about the origin; the edge along x at y = -15, z = 10

}  // namespace

class BlendTest : public RecordedSessionTest {
protected:
    void SetUp() override {
        RecordedSessionTest::SetUp();
        mark_ = defineAttdef("TEST_MARK", ATTDEF_CLASS_PLAIN, {CLASS_FACE, CLASS_EDGE}, {FIELD_TYPE_INT});
        block_ = makeBox(0, 0, 0, kL, 30, 20);
        // A box lists the three minima and then the three maxima. Here y and z do not vary, so
        // only the edge along x at the top front matches.
        edge_ = entityWithBox(edges(block_), {-20, -15, 10, 20, -15, 10});
        ASSERT_NE(edge_, 0);
        // Each face carries its own tag as the value, so a test can tell a face that kept its
        // attribute from one that ended up with another's.
        for (int f : faces(block_)) addIntAttrib(f, mark_, {f});
    }
    int mark_ = 0, block_ = 0, edge_ = 0;
};

TEST_F(BlendTest, FilletRemovesTheCornerAndKeepsTheFacesTags) {
    const double r = 5.0, before = volume(block_);
    std::vector<int> facesBefore = faces(block_), bottomEdges;
    // Index 5 is the highest z. The upright edges reach up to 10, so only the four edges lying at
    // z = -10 pass the test.
    for (int e : edges(block_))
        if (box(e)[5] < -9.0) bottomEdges.push_back(e);
    ASSERT_EQ(bottomEdges.size(), 4u);
    // The identifier has to be read now, because the edge is gone after the fix and its identifier
    // is what the fix reports for the blend face.
    int identifier = 0;
    ASSERT_EQ(PK_ENTITY_ask_identifier(edge_, &identifier), 0);
    ASSERT_EQ(attach({edge_}, BLEND_KIND_FILLET, r, r, {BLEND_OPT_XSECT_ROUND}), 0);
    FixResult fx = fix(block_);
    ASSERT_EQ(fx.ifail, 0);
    EXPECT_EQ(fx.fault, 0);
    ASSERT_EQ(fx.nfaces, 1);
    // The corner loses a square of side r less a quarter disc: 0.2146 x 25 = 5.365 in section,
    // times the length 40, about 214.6.
    EXPECT_NEAR(before - volume(block_), (1.0 - M_PI / 4.0) * r * r * kL, 1e-3);
    EXPECT_FALSE(alive(edge_)) << "the blended edge is gone";
    // Every face of the block survives with its tag and mark; the blend face is new, unmarked.
    for (int f : facesBefore) {
        ASSERT_TRUE(alive(f));
        ASSERT_EQ(attribs(f, mark_).size(), 1u);
        EXPECT_EQ(intsOf(attribs(f, mark_)[0]), std::vector<int>{f});
    }
    int blendFace = fx.faces[0];
    EXPECT_EQ(std::count(facesBefore.begin(), facesBefore.end(), blendFace), 0);
    EXPECT_TRUE(attribs(blendFace, mark_).empty());
    EXPECT_EQ(faces(block_).size(), 7u);
    // It runs between the top face and the front face; its int is the edge's identifier.
    ASSERT_EQ(fx.between.size(), 1u);
    // Both sides are sorted before comparing, so the order in which the two faces are reported
    // does not matter.
    std::vector<int> sides = fx.between[0];
    std::sort(sides.begin(), sides.end());
    std::vector<int> expected;
    for (int f : facesBefore) {
        // The top face is the one whose lowest z is 10, the front face the one whose highest y is
        // -15. The fillet trims both faces but leaves these two values alone. The lowest y would
        // not do for the front, since other faces of the block reach -15 too.
        std::vector<double> b = box(f);
        if (std::fabs(b[2] - 10) < 1e-6 || std::fabs(b[4] + 15) < 1e-6) expected.push_back(f);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sides, expected);
    EXPECT_EQ(fx.ints, std::vector<int>{identifier});
    // Edges away from the blend (the four at the bottom) keep their tags.
    for (int e : bottomEdges) EXPECT_TRUE(alive(e));
    // The blend face passes the checks the fillet feature runs on it.
    int checks[4] = {CHECK_OPT_EDGES, CHECK_OPT_SHELLS, CHECK_OPT_SELF_INTERSECTION, CHECK_OPT_FACE_FACE};
    int maxFaults = 10, nopts = 4, tokens = 0, ents = 0, extra = 0, nfaults = -1, ifail = 0;
    CHCKEN(&blendFace, &maxFaults, &nopts, checks, &tokens, &ents, &extra, &nfaults, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(nfaults, 0);
    for (int l : {tokens, ents, extra}) DELENT(&l, &ifail);
}

TEST_F(BlendTest, ChamferRemovesATriangularPrism) {
    const double before = volume(block_);
    // The replace option is accepted even though no blend is on the edge yet.
    ASSERT_EQ(attach({edge_}, BLEND_KIND_CHAMFER, 3.0, 4.0, {BLEND_OPT_REPLACE}), 0);
    FixResult fx = fix(block_);
    ASSERT_EQ(fx.ifail, 0);
    EXPECT_EQ(fx.fault, 0);
    ASSERT_EQ(fx.nfaces, 1);
    // A right triangle with legs 3 and 4 has area 6, which over the length 40 removes 240.
    EXPECT_NEAR(before - volume(block_), 3.0 * 4.0 / 2.0 * kL, 1e-6);
    EXPECT_EQ(faces(block_).size(), 7u);
}

TEST_F(BlendTest, VariableFilletRemovesTheIntegralOfItsSection) {
    const double r1 = 2.0, r2 = 4.0, before = volume(block_);
    // Each point has three numbers in both arrays: its coordinates in points, and in radii the
    // radius twice followed by a zero.
    double points[6] = {-20, -15, 10, 20, -15, 10}, radii[6] = {r1, r1, 0.0, r2, r2, 0.0};
    int npoints = 2, nopts = 1, opts[1] = {BLEND_OPT_XSECT_ROUND}, data[1] = {0}, blend = 0, ifail = 0;
    double tol = 0.003;
    BLECVR(&edge_, &npoints, points, radii, &nopts, opts, data, &blend, &tol, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(listItems(blend), std::vector<int>{edge_});
    DELENT(&blend, &ifail);
    ASSERT_EQ(ifail, 0) << "deleting the output list leaves the blend attached";
    FixResult fx = fix(block_);
    ASSERT_EQ(fx.ifail, 0);
    ASSERT_EQ(fx.fault, 0);
    EXPECT_EQ(fx.nfaces, 1);
    // Section area (1 - pi/4) r(s)^2 with r running linearly from r1 to r2.
    double expected = (1.0 - M_PI / 4.0) * kL * (r1 * r1 + r1 * r2 + r2 * r2) / 3.0;
    // With radii 2 and 4 this is 0.2146 x 40 x (4 + 8 + 16) / 3, about 80.1. A constant fillet of
    // the mean radius 3 would remove about 77.3 and miss the one percent band.
    EXPECT_NEAR(before - volume(block_), expected, 0.01 * expected);
    // The radius runs from the first point to the second: near x = -20 the small fillet
    // leaves material 2.5 from the edge, near x = 20 the large one has removed it.
    EXPECT_EQ(containment(block_, -19.5, -12.5, 9.95), CONTAINMENT_INSIDE);
    // Here the radius is about 3.98, and the point, 2.5 in from the front and 0.05 below the top,
    // lies beyond the arc. At x = -19.5 the radius is only about 2.03, so the fillet ends before
    // it gets that far in.
    EXPECT_EQ(containment(block_, 19.5, -12.5, 9.95), CONTAINMENT_OUTSIDE);
}

TEST_F(BlendTest, RadiusLargerThanTheWallIsABlendFaultAndChangesNothing) {
    int plate = makeBox(0, 0, 0, 40, 30, 6);  // 6 thick
    int e = entityWithBox(edges(plate), {-20, -15, 3, 20, -15, 3});
    ASSERT_NE(e, 0);
    std::vector<int> facesBefore = faces(plate), edgesBefore = edges(plate);
    const double before = volume(plate);
    int blends = 0;
    // Attaching succeeds although the radius 8 exceeds the thickness 6. That the blend does not
    // fit comes out only in the check and the fix below.
    ASSERT_EQ(attach({e}, BLEND_KIND_FILLET, 8.0, 8.0, {}, &blends), 0);

    int nfaults = 0, codes = 0, ents = 0, extra = 0, level = 2, ifail = 0;
    BLECHK(&blends, &level, &nfaults, &codes, &ents, &extra, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(nfaults, 1);
    int code = 0, one = 1, pos = 1;
    GTINLI(&codes, &pos, &one, &code, &ifail);
    // The check and the fix report the same blend under different codes: unmakeable here, too
    // large from BLEFIX.
    EXPECT_EQ(code, BLEND_FAULT_UNMAKEABLE);
    EXPECT_EQ(listItems(ents), std::vector<int>{e});

    FixResult fx = fix(plate);
    // The call itself succeeds; the trouble is reported in fault and the two entities.
    ASSERT_EQ(fx.ifail, 0);
    EXPECT_EQ(fx.fault, BLEND_FAULT_TOO_LARGE);
    EXPECT_EQ(fx.entity1, e);
    EXPECT_NE(fx.entity2, 0) << "the face the blend does not fit";
    EXPECT_EQ(fx.nfaces, 0);
    EXPECT_TRUE(fx.faces.empty());
    // Comparing whole vectors demands the same tags in the same order, not just as many faces.
    EXPECT_EQ(faces(plate), facesBefore);
    EXPECT_EQ(edges(plate), edgesBefore);
    EXPECT_DOUBLE_EQ(volume(plate), before);

    // Removed, nothing is pending any more.
    BLEREM(&e, &ifail);
    ASSERT_EQ(ifail, 0);
    // With no blend pending the fix refuses the call through ifail instead of reporting a blend
    // fault.
    EXPECT_EQ(fix(plate).ifail, FAULT_BLEND_SIZE);
    for (int l : {blends, codes, ents, extra}) DELENT(&l, &ifail);
}

TEST_F(BlendTest, FilletOnACylinderRimRemovesARing) {
    // Radius 2 on the top rim of a cylinder of radius 5: the corner section (1 - pi/4) r^2,
    // its centroid r (10 - 3 pi) / (3 (4 - pi)) in from the rim, turned about the axis.
    const double r = 2.0, R = 5.0;
    int cyl = makeCylinder(0, 0, 0, R, 10);
    // The cylinder stands on z = 0 and rises to 10, unlike the boxes, which are centred on their
    // origin.
    int rim = entityWithBox(edges(cyl), {-R, -R, 10, R, R, 10});
    ASSERT_NE(rim, 0);
    const double before = volume(cyl);
    ASSERT_EQ(attach({rim}, BLEND_KIND_FILLET, r, r), 0);
    FixResult fx = fix(cyl);
    ASSERT_EQ(fx.ifail, 0);
    ASSERT_EQ(fx.fault, 0);
    ASSERT_EQ(fx.nfaces, 1);
    const double area = (1.0 - M_PI / 4.0) * r * r, inset = r * (10.0 - 3.0 * M_PI) / (3.0 * (4.0 - M_PI));
    // The ring's volume is its section times the path of the centroid: 0.858 x 2 pi x (5 - 0.447),
    // about 24.6.
    EXPECT_NEAR(before - volume(cyl), area * 2.0 * M_PI * (R - inset), 1e-3);
    // A radius beyond the cap's reach does not fit.
    int rimBottom = entityWithBox(edges(cyl), {-R, -R, 0, R, R, 0});
    // Attaching takes the radius 6 without complaint, though the cap's own radius is 5; the fix is
    // what reports it.
    ASSERT_EQ(attach({rimBottom}, BLEND_KIND_FILLET, 6.0, 6.0), 0);
    EXPECT_EQ(fix(cyl).fault, BLEND_FAULT_TOO_LARGE);
}

TEST_F(BlendTest, ThreeFilletsAtACornerMakeAPatchBetweenThreeFaces) {
    // The three edges run along x, y and z and meet at the corner (20, 15, 10).
    int ex = entityWithBox(edges(block_), {-20, 15, 10, 20, 15, 10});
    int ey = entityWithBox(edges(block_), {20, -15, 10, 20, 15, 10});
    int ez = entityWithBox(edges(block_), {20, 15, -10, 20, 15, 10});
    ASSERT_TRUE(ex && ey && ez);
    ASSERT_EQ(attach({ex, ey, ez}, BLEND_KIND_FILLET, 3.0, 3.0), 0);
    FixResult fx = fix(block_);
    ASSERT_EQ(fx.ifail, 0);
    ASSERT_EQ(fx.fault, 0);
    // The faces, the lists of neighbours and the ints run in parallel, so one index can be used
    // for all three below.
    ASSERT_EQ(fx.nfaces, int(fx.faces.size()));
    ASSERT_EQ(fx.between.size(), fx.faces.size());
    ASSERT_EQ(fx.ints.size(), fx.faces.size());
    int patches = 0, edgeBlends = 0;
    for (size_t i = 0; i < fx.faces.size(); ++i) {
        // The number of neighbouring faces tells the two kinds apart, so the test does not depend
        // on where the patch comes in the list.
        if (fx.between[i].size() > 2) {
            ++patches;
            EXPECT_EQ(fx.between[i].size(), 3u);
            EXPECT_EQ(fx.ints[i], 0) << "a patch comes from no one edge";
        } else {
            ++edgeBlends;
            EXPECT_EQ(fx.between[i].size(), 2u);
            EXPECT_NE(fx.ints[i], 0);
        }
    }
    EXPECT_EQ(edgeBlends, 3);
    EXPECT_EQ(patches, 1);
}

TEST_F(BlendTest, AttachFaults) {
    int other = makeBox(100, 0, 0, 10, 10, 10);
    int otherEdge = edges(other)[0];
    int face = faces(block_)[0];
    struct Case {
        const char* what;
        std::vector<int> edges;
        int kind;
        double s1, s2;
        int fault;
    } cases[] = {
        {"zero radius", {edge_}, BLEND_KIND_FILLET, 0.0, 0.0, FAULT_BLEND_SIZE},
        {"negative distance", {edge_}, BLEND_KIND_CHAMFER, 2.0, -1.0, FAULT_BLEND_SIZE},
        {"fillet sizes differ", {edge_}, BLEND_KIND_FILLET, 2.0, 3.0, FAULT_BLEND_SIZE},
        {"edges of two bodies", {edge_, otherEdge}, BLEND_KIND_FILLET, 2.0, 2.0, FAULT_BLEND_ATTACH},
        {"a face", {face}, BLEND_KIND_FILLET, 2.0, 2.0, FAULT_BLEND_ATTACH},
        {"no edges", {}, BLEND_KIND_FILLET, 2.0, 2.0, FAULT_BLEND_ATTACH},
        {"unknown kind", {edge_}, 7, 2.0, 2.0, FAULT_BAD_VALUE},
    };
    // None of these may leave a blend behind, because the plain attach to edge_ that follows has
    // to succeed without the replace option.
    for (const Case& c : cases) EXPECT_EQ(attach(c.edges, c.kind, c.s1, c.s2), c.fault) << c.what;
    // A second blend on one edge needs the replace option.
    ASSERT_EQ(attach({edge_}, BLEND_KIND_FILLET, 2.0, 2.0), 0);
    EXPECT_EQ(attach({edge_}, BLEND_KIND_FILLET, 3.0, 3.0), FAULT_BLEND_ATTACH);
    EXPECT_EQ(attach({edge_}, BLEND_KIND_CHAMFER, 3.0, 3.0, {BLEND_OPT_REPLACE}), 0);
    const double before = volume(block_);
    ASSERT_EQ(fix(block_).nfaces, 1);
    // The chamfer's section is 3 x 3 / 2 = 4.5, which removes 180; the fillet of radius 2 it
    // replaced would have removed only about 34.
    EXPECT_NEAR(before - volume(block_), 4.5 * kL, 1e-6) << "the replacing chamfer was made";
    int notBody = face;
    EXPECT_EQ(fix(notBody).ifail, FAULT_BLEND_ATTACH);
}

TEST_F(BlendTest, SeamsDriveTheFaultsAndTheBlendCode) {
    // An armed fault is used up by one call, so the same attach succeeds straight afterwards.
    edsps_seam_arm("BLECRB", FAULT_BLEND_SIZE);
    EXPECT_EQ(attach({edge_}, BLEND_KIND_FILLET, 2.0, 2.0), FAULT_BLEND_SIZE);
    ASSERT_EQ(attach({edge_}, BLEND_KIND_FILLET, 2.0, 2.0), 0);
    const double before = volume(block_);
    // Arming a state sets the blend code while ifail stays 0, whereas the plain arm further down
    // makes the call itself fail.
    edsps_seam_arm_state("BLEFIX", BLEND_FAULT_SURFACE);
    FixResult fx = fix(block_);
    EXPECT_EQ(fx.ifail, 0);
    EXPECT_EQ(fx.fault, BLEND_FAULT_SURFACE);
    EXPECT_EQ(fx.nfaces, 0);
    EXPECT_DOUBLE_EQ(volume(block_), before);
    edsps_seam_arm("BLEFIX", FAULT_BLEND_ATTACH);
    EXPECT_EQ(fix(block_).ifail, FAULT_BLEND_ATTACH);
    // The blend stayed pending through both.
    EXPECT_EQ(fix(block_).nfaces, 1);
    double points[6] = {-20, 15, 10, 20, 15, 10}, radii[6] = {1, 1, 0, 2, 2, 0}, tol = 1e-3;
    int npoints = 2, nopts = 0, blend = 0, ifail = 0;
    // The top edge on the far side, at y = 15, is untouched by the blend just made and still
    // matches its full box.
    int e = entityWithBox(edges(block_), {-20, 15, 10, 20, 15, 10});
    edsps_seam_arm("BLECVR", FAULT_BLEND_ATTACH);
    BLECVR(&e, &npoints, points, radii, &nopts, nullptr, nullptr, &blend, &tol, &ifail);
    EXPECT_EQ(ifail, FAULT_BLEND_ATTACH);
    EXPECT_EQ(blend, 0);
}

// The fix checks what the blend made and cut back: a fault there (the seam moves the new blend
// face off its edges) is the blend fault, with the body as it was and the blend still pending.
TEST_F(BlendTest, AFaultInWhatTheBlendMadeIsABlendFaultAndChangesNothing) {
    std::vector<int> facesBefore = faces(block_), edgesBefore = edges(block_);
    const double before = volume(block_);
    ASSERT_EQ(attach({edge_}, BLEND_KIND_FILLET, 3.0, 3.0), 0);
    edsps_seam_arm_state("BLEFIX.result", BLEND_FAULT_SURFACE);
    FixResult fx = fix(block_);
    ASSERT_EQ(fx.ifail, 0);
    EXPECT_EQ(edsps_seam_pending(), 0) << "the check reached the blend's result";
    EXPECT_EQ(fx.fault, BLEND_FAULT_SURFACE);
    EXPECT_EQ(fx.entity1, edge_);
    // The second entity must be a face the block had before, not the blend face that was thrown
    // away.
    EXPECT_TRUE(std::find(facesBefore.begin(), facesBefore.end(), fx.entity2) != facesBefore.end());
    EXPECT_EQ(fx.nfaces, 0);
    EXPECT_TRUE(fx.faces.empty());
    EXPECT_EQ(faces(block_), facesBefore);
    EXPECT_EQ(edges(block_), edgesBefore);
    EXPECT_DOUBLE_EQ(volume(block_), before);
    EXPECT_EQ(checkFaults(block_), 0) << "the spoilt face was never the body's";

    // The seam is spent, so the blend that stayed pending now goes through without being attached
    // again.
    FixResult again = fix(block_);
    EXPECT_EQ(again.fault, 0);
    EXPECT_EQ(again.nfaces, 1);
    EXPECT_EQ(checkFaults(block_), 0);
}
