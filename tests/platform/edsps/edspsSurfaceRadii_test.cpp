// Parameter boxes of surfaces and faces, smallest radii of curvature, and neutral sheets between
// faces a wall thickness apart, on real blocks and cylinders.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

// Asks for the parameter rectangles of surfaces and faces, the tightest bend within such a
// rectangle, and a sheet midway between two faces, and compares the answers with values worked out
// from simple blocks and cylinders. Faces are picked by bounding box or surface class, so the
// tests do not depend on the order in which a body lists them. A lookup that finds nothing gives
// 0, which is checked before the face is used.
constexpr double kPi = 3.14159265358979323846;

int faceWithBox(int body, std::vector<double> want) { return entityWithBox(faces(body), want); }

}  // namespace

class SurfaceRadiiTest : public RecordedSessionTest {};

TEST_F(SurfaceRadiiTest, SurfaceBoxReportsUnboundedEndsAsHuge) {
    int cyl = makeCylinder(0, 0, 0, 5, 20);
    int side = faceOfSurfaceClass(cyl, CLASS_CYLINDER);
    ASSERT_NE(side, 0);
    PK_UVBOX_t box;
    ASSERT_EQ(PK_SURF_ask_uvbox(surfaceOf(side), &box), 0);
    // The rectangle is ordered low u, low v, high u, high v. On a cylinder u is the angle and v
    // runs along the axis, where the surface has no end, although the face on it is only 20 high.
    EXPECT_NEAR(box.param[0], 0.0, 1e-12);
    EXPECT_NEAR(box.param[2], 2 * kPi, 1e-12);
    EXPECT_EQ(box.param[1], -1e100);
    EXPECT_EQ(box.param[3], 1e100);
    EXPECT_EQ(PK_SURF_ask_uvbox(side, &box), FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_SURF_ask_uvbox(surfaceOf(side), nullptr), FAULT_NULL_ARGUMENT);
}

TEST_F(SurfaceRadiiTest, FaceIsItsBoxOnlyWithoutHolesAndCutCorners) {
    int block = makeBox(0, 0, 0, 10, 20, 30);
    int cyl = makeCylinder(0, 0, 0, 5, 20);
    int holed = makeBox(0, 0, 0, 40, 30, 10);
    // The tool runs from z = -10 to 20 and the block from -5 to 5, so the cut goes right through
    // and leaves a hole in the top face.
    int tool = makeCylinder(0, 0, -10, 5, 30);
    int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, n = 1, results = 0, count = 0, ifail = 0;
    BOPBYS(&holed, &tool, &n, opts, data, &results, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    struct Case {
        int face;
        PK_LOGICAL_t expected;
    } cases[] = {
        {faceWithBox(block, {-5, -10, 15, 5, 10, 15}), 1},
        {faceOfSurfaceClass(cyl, CLASS_CYLINDER), 1},  // a full turn between two circles
        {faceWithBox(holed, {-20, -15, 5, 20, 15, 5}), 0},
        {faceOfSurfaceClass(cyl, CLASS_PLANE), 0},  // a disc is not its (u, v) rectangle
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.face, 0);
        PK_LOGICAL_t is = -1;
        PK_UVBOX_t box;
        ASSERT_EQ(PK_FACE_is_uvbox(c.face, &is, &box), 0);
        EXPECT_EQ(is, c.expected) << c.face;
        // The box is filled in for both answers, so even a face that is not a rectangle gets a
        // usable range.
        EXPECT_LT(box.param[0], box.param[2]);
    }
    PK_LOGICAL_t is = 0;
    EXPECT_EQ(PK_FACE_is_uvbox(block, &is, nullptr), FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_FACE_is_uvbox(0, &is, nullptr), FAULT_NOT_AN_ENTITY);
}

TEST_F(SurfaceRadiiTest, MinimumRadiiOfCylinderAndFlatSurface) {
    int cyl = makeCylinder(0, 0, 0, 5, 20);
    int surf = surfaceOf(faceOfSurfaceClass(cyl, CLASS_CYLINDER));
    PK_UVBOX_t box = {{0.0, 0.0, 2 * kPi, 20.0}};
    int n = -1;
    double radii[2] = {0, 0}, pos[2][3] = {}, uv[2][2] = {};
    ASSERT_EQ(PK_SURF_find_min_radii(surf, box, &n, radii, pos, uv), 0);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(radii[0], -5.0, 1e-9);  // bends away from its outward normal
    // The reported position must lie on the cylinder, 5 away from the z axis; where along it does
    // not matter, since the radius is the same all over.
    EXPECT_NEAR(std::hypot(pos[0][0], pos[0][1]), 5.0, 1e-9);

    int plane = surfaceOf(faceOfSurfaceClass(cyl, CLASS_PLANE));
    ASSERT_EQ(PK_SURF_find_min_radii(plane, box, &n, radii, pos, uv), 0);
    // A flat surface has no finite radius of curvature, so the call succeeds with a count of 0.
    EXPECT_EQ(n, 0);

    // The first box has its low u above its high u. The second uses the -1e100 that stands for an
    // open end in the surface's own box, so such a box has to be cut to finite ends before it is
    // passed here.
    PK_UVBOX_t inverted = {{1.0, 0.0, 0.0, 1.0}}, huge = {{0.0, -1e100, 1.0, 1.0}};
    EXPECT_EQ(PK_SURF_find_min_radii(surf, inverted, &n, radii, pos, uv), FAULT_BAD_VALUE);
    EXPECT_EQ(PK_SURF_find_min_radii(surf, huge, &n, radii, pos, uv), FAULT_BAD_VALUE);
    EXPECT_EQ(PK_SURF_find_min_radii(cyl, box, &n, radii, pos, uv), FAULT_WRONG_CLASS);
}

// A plate 2 thick: the mid plane z = 0 overhangs both faces; a thickness that does not match,
// the same face twice, and a plane against a cylinder are refused with nothing made.
TEST_F(SurfaceRadiiTest, NeutralSheetOfPlateAndTube) {
    int plate = makeBox(0, 0, 0, 10, 20, 2);
    int top = faceWithBox(plate, {-5, -10, 1, 5, 10, 1});
    int bottom = faceWithBox(plate, {-5, -10, -1, 5, 10, -1});
    ASSERT_TRUE(top && bottom);
    PK_ENTITY_t sheet = 0;
    ASSERT_EQ(PK_FACE_create_neutral_sheet(top, bottom, 2.0, &sheet), 0);
    std::vector<double> b = box(sheet);
    EXPECT_NEAR(b[2], 0.0, 1e-9);
    EXPECT_NEAR(b[5], 0.0, 1e-9);
    // The sheet must be wider than the 10 of the plate, but by less than 0.5 in total.
    EXPECT_GT(b[3] - b[0], 10.0);
    EXPECT_LT(b[3] - b[0], 10.5);
    EXPECT_EQ(faces(sheet).size(), 1u);

    // A tube: the mid cylinder of radius 4 between radii 5 and 3.
    int tube = makeCylinder(0, 0, 0, 5, 10);
    // The core runs from z = -1 to 11, past both ends of the tube at 0 and 10, so the bore is open
    // and no face of the core coincides with an end face.
    int core = makeCylinder(0, 0, -1, 3, 12);
    int opts[1] = {BOOL_SUBTRACT}, data[1] = {0}, n = 1, results = 0, count = 0, ifail = 0;
    BOPBYS(&tube, &core, &n, opts, data, &results, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> cyls;
    for (int f : faces(tube)) {
        int surface = surfaceOf(f), type = 0, sense = 0, fail = 0;
        double p[3], d[3], r1 = 0, r2 = 0;
        OUTSUR(&surface, &type, p, d, &r1, &r2, &sense, &fail);
        // The two flat ends are skipped, which leaves the outer and the inner wall. Their order is
        // not fixed, so the sheet must come out the same whichever is passed first.
        if (type == CLASS_CYLINDER) cyls.push_back(f);
    }
    ASSERT_EQ(cyls.size(), 2u);
    PK_ENTITY_t mid = 0;
    ASSERT_EQ(PK_FACE_create_neutral_sheet(cyls[0], cyls[1], 2.0, &mid), 0);
    std::vector<double> mb = box(mid);
    // Midway between the walls: (5 + 3) / 2 = 4.
    EXPECT_NEAR(mb[3], 4.0, 1e-6);
    EXPECT_NEAR(mb[0], -4.0, 1e-6);

    const int before = edsps_live_entity_count();
    // Starts at a value that is not 0, so the check below shows that a refused call clears the
    // result.
    PK_ENTITY_t none = 99;
    EXPECT_EQ(PK_FACE_create_neutral_sheet(top, bottom, 1.5, &none), FAULT_BAD_VALUE);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(PK_FACE_create_neutral_sheet(top, top, 2.0, &none), FAULT_BAD_VALUE);
    EXPECT_EQ(PK_FACE_create_neutral_sheet(top, bottom, -2.0, &none), FAULT_BAD_VALUE);
    // Both faces and the thickness are valid by themselves; it is the mix of surface kinds that is
    // refused, hence a different fault from the lines above.
    EXPECT_EQ(PK_FACE_create_neutral_sheet(top, cyls[0], 2.0, &none), FAULT_NOT_BUILT);
    EXPECT_EQ(PK_FACE_create_neutral_sheet(top, plate, 2.0, &none), FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_FACE_create_neutral_sheet(top, bottom, 2.0, nullptr), FAULT_NULL_ARGUMENT);
    EXPECT_EQ(edsps_live_entity_count(), before);
}
