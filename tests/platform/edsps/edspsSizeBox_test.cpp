// The modelling size box (|x|, |y|, |z| <= 5e4, lengths and radii <= 1e5): every maker and
// transform refuses positions, lengths and radii outside it, and non-finite ones, and makes or
// changes nothing; geometry reaching the box's faces is accepted and measured.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace edspstest;
using namespace edsps;

namespace {

// Thin wrappers each drive one kernel maker with fixed axes and one or two varying numbers, and
// hand back its fault code, so a test can list many bad values in a table. The first test brackets
// each maker with a tag probe, which shows whether a refused call still created something. The
// others work on a live body or curve: they record its box, faces or radius, make calls that must
// fail, then read the same data again. Because the same body is reused from one refusal to the
// next, a call that changed it would also upset the checks after it.
class SizeBoxTest : public RecordedSessionTest {};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The tag the session hands out next (the probe list takes it): a refused maker takes none.
int nextTag() {
    // The probe makes an empty list, notes its tag and deletes it. The freed tag is not handed out
    // again, so two probes with nothing made between them return consecutive numbers.
    int type = LIST_TYPE_INT, list = 0, f = 0;
    CRLIST(&type, &list, &f);
    EXPECT_EQ(f, 0);
    DELENT(&list, &f);
    return list;
}

int sheetCircle(double radius, double x = 0, double y = 0, double z = 0) {
    // The three triples are the location, the disc's normal and the reference direction, so the
    // disc lies parallel to the xy plane at height z. Its rim reaches x + radius, which may leave
    // the box even when the centre is at the origin.
    PK_AXIS2_sf_t basis{{x, y, z}, {0, 0, 1}, {1, 0, 0}};
    int body = 0;
    int rc = PK_BODY_create_sheet_circle(radius, &basis, &body);
    return rc;
}

// The rectangle is centred on the origin, so a side dx spans -dx/2 to dx/2. That is why 1e5 is the
// longest side that fits.
int sheetRectangle(double dx, double dy) {
    PK_AXIS2_sf_t basis{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    int body = 0;
    return PK_BODY_create_sheet_rectangle(dx, dy, &basis, &body);
}

// One number serves for all three centre coordinates and one for all three sides, so the block
// reaches c + size/2 along each axis. With c = 49000 and size = 4000 that is 51000, past the face
// at 50000, although the centre and the size are both within their limits.
int block(double c, double size) {
    double centre[3] = {c, c, c}, axis[3] = {0, 0, 1};
    int body = 0, ifail = 0;
    CRBXSO(centre, axis, &size, &size, &size, &body, &ifail);
    return ifail;
}

// The base stays at the origin and the axis points along z, so h is also the height of the top
// face.
int cylinder(double r, double h) {
    double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int body = 0, ifail = 0;
    CRCYSO(base, axis, &r, &h, &body, &ifail);
    return ifail;
}

int minimum(double z) {
    double p[3] = {0, 0, z};
    int body = 0, ifail = 0;
    CRMINO(p, &body, &ifail);
    return ifail;
}

int point(double x) {
    PK_POINT_sf_t sf{{x, 0, 0}};
    int pt = 0;
    return PK_POINT_create(&sf, &pt);
}

// dx goes in as the raw direction component. An infinite one has no unit vector, so the direction
// has to be checked as well as the point.
int line(double x, double dx) {
    double p[3] = {x, 0, 0}, d[3] = {dx, 0, 0};
    int c = 0, ifail = 0;
    CRLICU(p, d, &c, &ifail);
    return ifail;
}

int circle(double r, double x = 0) {
    double c[3] = {x, 0, 0}, a[3] = {0, 0, 1};
    int curve = 0, ifail = 0;
    CRCICU(c, a, &r, &curve, &ifail);
    return ifail;
}

// x is the direction of the major axis; major and minor are passed on in that order.
int ellipse(double major, double minor) {
    double c[3] = {0, 0, 0}, a[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    int curve = 0, ifail = 0;
    CRELCU(c, a, x, &major, &minor, &curve, &ifail);
    return ifail;
}

// The normal is z, so changing x slides the point within the same plane z = 0. A refusal at x =
// 6e4 is therefore about the given point, not about where the plane runs.
int plane(double x) {
    double p[3] = {x, 0, 0}, n[3] = {0, 0, 1};
    int s = 0, ifail = 0;
    CRPLSU(p, n, &s, &ifail);
    return ifail;
}

// Three points are interpolated and only the x of the last one varies, so a single bad point among
// good ones must be enough for a refusal.
int spline(double far) {
    double pts[9] = {0, 0, 0, 1, 1, 0, far, 0, 0};
    int n = 3, nopts = 0, c = 0, ifail = 0;
    CRSPPC(&n, pts, &nopts, nullptr, nullptr, &c, &ifail);
    return ifail;
}

// A bilinear patch: order 2 with two poles each way needs 2 + 2 = 4 knots, here clamped at 0 and
// 1. Only the z of the last pole varies.
int bsurface(double far) {
    double net[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, far};
    double knots[4] = {0, 0, 1, 1};
    int dim = 3, order = 2, count = 2, nopts = 0, s = 0, ifail = 0;
    CRBSPS(&dim, &order, &order, &count, &count, net, knots, knots, &nopts, nullptr, &s, &ifail);
    return ifail;
}

// The base plane is valid and must be made; the returned fault belongs to the offset alone.
int offsetPlane(double d) {
    double p[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    int s = 0, o = 0, ifail = 0;
    CRPLSU(p, n, &s, &ifail);
    EXPECT_EQ(ifail, 0);
    CROFSU(&s, &d, &o, &ifail);
    return ifail;
}

// A wire body along the x axis over [0, t1].
int wire(double t1) {
    // The direction has unit length, so the line's parameter is the distance from the origin and
    // t1 is also the x of the wire's end.
    double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
    int c = 0, ifail = 0;
    CRLICU(p, d, &c, &ifail);
    EXPECT_EQ(ifail, 0);
    // The edge's bounds travel as a list of two reals, start and end parameter, with BOUND_PARAM_U
    // saying how to read them. The list must be filled before CRBYGE reads it.
    int type = LIST_TYPE_REAL, range = 0, pos = 0, n = 2, nb = 1, bound = BOUND_PARAM_U, body = 0;
    double t[2] = {0.0, t1};
    CRLIST(&type, &range, &ifail);
    PTRLLI(&range, &pos, &n, t, &ifail);
    CRBYGE(&c, &nb, &bound, &range, &body, &ifail);
    return ifail;
}

// Each maker with a value outside the box (or not finite): the fault, and no tag taken.
TEST_F(SizeBoxTest, MakersRefuseValuesOutsideTheBoxAndMakeNothing) {
    // The maker is stored as a callable, not as a result, so that it runs inside the loop between
    // the two tag probes.
    struct Case {
        const char* what;
        std::function<int()> make;
        int fault;
    } cases[] = {
        {"disc of radius 1e180", [] { return sheetCircle(1e180); }, FAULT_BAD_VALUE},
        {"disc of radius 1e100", [] { return sheetCircle(1e100); }, FAULT_BAD_VALUE},
        {"disc of infinite radius", [] { return sheetCircle(kInf); }, FAULT_BAD_VALUE},
        {"disc centred outside", [] { return sheetCircle(1, 6e4); }, FAULT_BAD_VALUE},
        {"disc reaching past a face", [] { return sheetCircle(5e4 + 1); }, FAULT_BAD_VALUE},
        {"disc at a NaN location", [] { return sheetCircle(1, kNaN); }, FAULT_BAD_VALUE},
        {"rectangle longer than the box", [] { return sheetRectangle(2e5, 1); }, FAULT_BAD_VALUE},
        {"block of size 1e100", [] { return block(0, 1e100); }, FAULT_BAD_VALUE},
        {"block below the linear precision", [] { return block(0, 1e-9); }, FAULT_BAD_VALUE},
        {"block centred at 1e100", [] { return block(1e100, 1); }, FAULT_BAD_VALUE},
        {"block leaving the box", [] { return block(4.9e4, 4e3); }, FAULT_BAD_VALUE},
        {"cylinder of radius 1e180", [] { return cylinder(1e180, 1); }, FAULT_BAD_VALUE},
        {"cylinder of height 1e100", [] { return cylinder(1, 1e100); }, FAULT_BAD_VALUE},
        {"minimum body at 1e100", [] { return minimum(1e100); }, FAULT_BAD_VALUE},
        {"point at 1e300", [] { return point(1e300); }, FAULT_BAD_VALUE},
        {"point at NaN", [] { return point(kNaN); }, FAULT_BAD_VALUE},
        {"line through an infinite point", [] { return line(kInf, 1); }, FAULT_BAD_VALUE},
        {"line along an infinite direction", [] { return line(0, kInf); }, FAULT_BAD_VALUE},
        {"circle of radius 1e100", [] { return circle(1e100); }, FAULT_BAD_VALUE},
        {"circle below the linear precision", [] { return circle(1e-9); }, FAULT_BAD_VALUE},
        {"circle centred outside", [] { return circle(1, -6e4); }, FAULT_BAD_VALUE},
        {"ellipse of major radius 1e100", [] { return ellipse(1e100, 1); }, FAULT_BAD_VALUE},
        {"plane through a point outside", [] { return plane(6e4); }, FAULT_BAD_VALUE},
        {"spline through a point outside", [] { return spline(1e100); }, FAULT_BAD_VALUE},
        {"B-surface with a pole outside", [] { return bsurface(1e100); }, FAULT_BAD_VALUE},
    };
    for (const Case& c : cases) {
        // If the first probe gets tag T and the maker takes none, the second probe gets T + 1. A
        // body, or even a leftover point or curve, would push it further.
        int before = nextTag();
        EXPECT_EQ(c.make(), c.fault) << c.what;
        EXPECT_EQ(nextTag(), before + 1) << c.what << ": an entity was made";
    }
    // These make their geometry first: the body or offset past the box is refused.
    EXPECT_EQ(offsetPlane(1e100), FAULT_BAD_VALUE);
    // These stay out of the table because their valid base geometry takes tags of its own. The
    // pair also fixes the limit: an end at x = 60000 is refused, one exactly on the face at 50000
    // is accepted.
    EXPECT_EQ(wire(6e4), FAULT_BAD_VALUE);
    EXPECT_EQ(wire(5e4), 0);
}

// Geometry up to the box's limits is made: the largest arc radius the edge makers take, a
// rectangle filling the box's section, a block touching a corner; the disc is measured.
TEST_F(SizeBoxTest, GeometryAtTheLimitsIsAccepted) {
    EXPECT_EQ(sheetRectangle(1e5, 1e5), 0);
    // 49999 + 2/2 = 50000, so the corner lies exactly on three faces of the box.
    EXPECT_EQ(block(49999, 2), 0);
    EXPECT_EQ(circle(9999.99999999), 0);
    // This ellipse runs out to x = 1e5, beyond the box. As a free curve it is held to the limits
    // on its centre and radii, whereas a disc body of radius 5e4 + 1 is refused for its extent.
    EXPECT_EQ(ellipse(1e5, 1), 0);
    EXPECT_EQ(point(-5e4), 0);

    const double r = 9999.99999999;
    PK_AXIS2_sf_t basis{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    int disc = 0;
    ASSERT_EQ(PK_BODY_create_sheet_circle(r, &basis, &disc), 0);
    // The area is about 3.14e8, so the ratio is compared rather than the difference; an absolute
    // tolerance of 1e-9 would be finer than doubles can hold at that size.
    EXPECT_NEAR(volume(disc) / (M_PI * r * r), 1.0, 1e-9);
}

// Both fields start at -1, so a call that fails to write its fault cannot pass for a success with
// 0.
struct SweepResult {
    int ifail = -1, state = -1;
};

SweepResult sweep(int body, double x, double y, double z) {
    double v[3] = {x, y, z};
    int lat = 0, src = 0, n = 0;
    SweepResult r;
    SWEENT(&body, v, &lat, &src, &n, &r.state, &r.ifail);
    return r;
}

// The axis runs parallel to y through (px, 0, 0) and the angle is in radians. Half a turn takes x
// to 2 * px - x, so px = 4e4 carries a sheet near the origin to about 8e4.
SweepResult spin(int body, double px, double angle) {
    double p[3] = {px, 0, 0}, d[3] = {0, 1, 0};
    int lat = 0, src = 0, n = 0;
    SweepResult r;
    SWIENT(&body, p, d, &angle, &lat, &src, &n, &r.state, &r.ifail);
    return r;
}

// Sweeps, spins, offsets and blends by a size beyond the box, or whose result would leave
// it, are refused; the body keeps its shape and its faces.
TEST_F(SizeBoxTest, ModellingBySizesBeyondTheBoxLeavesTheBodyAsItWas) {
    int block = makeBox(0, 0, 0, 2, 2, 2);
    const std::vector<double> box0 = box(block);
    const std::vector<int> faces0 = faces(block);
    // The box and the face tags are compared exactly, since an untouched body must give back the
    // same numbers and tags; the volume is computed, so it gets a tolerance.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(box(block), box0) << what;
        EXPECT_EQ(faces(block), faces0) << what;
        EXPECT_NEAR(volume(block), 8.0, 1e-9) << what;
    };
    int sheet = sheetFromBoxFace(block, 2, 1.0);
    const std::vector<double> sheetBox = box(sheet);

    EXPECT_EQ(sweep(sheet, 0, 0, 1e100).ifail, FAULT_BAD_VALUE);
    EXPECT_EQ(sweep(sheet, 0, 0, kNaN).ifail, FAULT_BAD_VALUE);
    // 5e4 is within the length limit of 1e5, so this refusal has to come from where the swept
    // result would end, not from the size of the vector.
    EXPECT_EQ(sweep(sheet, 0, 0, 5e4).ifail, FAULT_BAD_VALUE) << "the far cap lies past the box";
    EXPECT_EQ(spin(sheet, 1e100, 1.0).ifail, FAULT_BAD_VALUE);
    EXPECT_EQ(spin(sheet, 4e4, M_PI).ifail, FAULT_BAD_VALUE) << "the turn reaches x = 8e4";
    EXPECT_EQ(box(sheet), sheetBox);
    EXPECT_EQ(faces(sheet).size(), 1u);

    int zero = 0, extra = 0, result = 0, ifail = 0;
    double d = 1e100, tol = 1e-6;
    OFFABY(&block, &d, &zero, &zero, &zero, &zero, &tol, &zero, &extra, &result, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    unchanged("offset");

    // One face is listed for removal so that the hollow request is complete apart from its
    // thickness; d still holds 1e100 from the offset.
    int flag = 0, one = 1, a = 0, b = 0, c = 0, type = LIST_TYPE_TAG, remove = 0;
    CRLIST(&type, &remove, &ifail);
    int n = 1, pos = 0;
    PTTGLI(&remove, &pos, &n, &faces0[0], &ifail);
    HOLLBY(&block, &d, &flag, &remove, &zero, &zero, &tol, &one, &a, &b, &c, &result, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    unchanged("hollow");

    int option = 0, passes = 10, l1 = 0, l2 = 0, l3 = 0;
    double none = 0.0;
    // The thickness is 1e100 on one side and 0 on the other, so one bad side must be enough.
    THIKEN(&sheet, &d, &none, &option, &tol, &passes, &l1, &l2, &l3, &result, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    EXPECT_EQ(box(sheet), sheetBox);

    int edgeList = 0;
    int ed = edges(block)[0];
    type = LIST_TYPE_TAG;
    CRLIST(&type, &edgeList, &ifail);
    PTTGLI(&edgeList, &pos, &n, &ed, &ifail);
    int kind = 1, blends = 0, count = 0;
    double radius = 1e100;
    // The radius is already refused when the blend is put on the edge, before any step that would
    // build it into the body.
    BLECRB(&edgeList, &kind, &radius, &radius, &zero, nullptr, nullptr, &blends, &count, &ifail);
    EXPECT_EQ(ifail, FAULT_BLEND_SIZE) << "the blend's own size fault";
    unchanged("blend");
}

int transformOf(const double m[16]) {
    int t = 0, ifail = 0;
    // Making the transform must succeed even with a shift of 1e100. The limit applies to the image
    // of an entity, so the fault is expected later, when the transform is applied.
    CRETFM(m, &t, &ifail);
    EXPECT_EQ(ifail, 0);
    return t;
}

// Transforms whose image leaves the box are refused and change nothing: a body moved or
// stretched out of it (similarity and general paths), a point, a free circle scaled past the
// largest radius. A move that stays inside is applied.
TEST_F(SizeBoxTest, TransformsThatLeaveTheBoxChangeNothing) {
    // The matrices are written row by row with the shift in the fourth column, so index 3 is the
    // move along x.
    const double farMove[16] = {1, 0, 0, 1e100, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The block reaches 1 either side of its centre, so this shift puts the centre on the face and
    // the far side at 50001.
    const double edgeMove[16] = {1, 0, 0, 5e4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double inMove[16] = {1, 0, 0, 4e4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Stretching x alone is no similarity, while the next matrix scales the three axes alike;
    // together they cover both transform paths.
    const double stretch[16] = {1e6, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double scale[16] = {1e6, 0, 0, 0, 0, 1e6, 0, 0, 0, 0, 1e6, 0, 0, 0, 0, 1};

    int block = makeBox(0, 0, 0, 2, 2, 2);
    const std::vector<double> box0 = box(block);
    for (const double* m : {farMove, edgeMove, stretch, scale}) {
        int t = transformOf(m), ifail = 0;
        APPTRA(&block, &t, &ifail);
        EXPECT_EQ(ifail, FAULT_BAD_VALUE);
        // The same transform is tried through both interfaces, and the block must still be in
        // place for the next matrix.
        EXPECT_EQ(PK_BODY_transform(block, t, 1e-6), FAULT_BAD_VALUE);
        EXPECT_EQ(box(block), box0);
    }
    int in = transformOf(inMove), ifail = 0;
    APPTRA(&block, &in, &ifail);
    EXPECT_EQ(ifail, 0);
    // The low x side moves from -1 to 39999 and the high side to 40001, both inside the box.
    EXPECT_NEAR(box(block)[0], 4e4 - 1, 1e-6);

    PK_POINT_sf_t sf{{1, 2, 3}};
    int pt = 0;
    ASSERT_EQ(PK_POINT_create(&sf, &pt), 0);
    int far = transformOf(farMove);
    APPTRA(&pt, &far, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    // sf is filled again from the kernel, so the check reads the stored point and not the value it
    // was made from.
    ASSERT_EQ(PK_POINT_ask(pt, &sf), 0);
    EXPECT_EQ(sf.position[0], 1.0);

    double c[3] = {0, 0, 0}, a[3] = {0, 0, 1}, r = 1.0;
    int circle = 0;
    CRCICU(c, a, &r, &circle, &ifail);
    ASSERT_EQ(ifail, 0);
    int big = transformOf(scale);
    // Radius 1 scaled by 1e6 gives 1e6, ten times the largest radius allowed, although the centre
    // stays at the origin.
    APPTRA(&circle, &big, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    int type = 0;
    double q[3], v1[3], v2[3], r1 = 0, r2 = 0;
    OUTCUR(&circle, &type, q, v1, v2, &r1, &r2, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(r1, 1.0);
}

}  // namespace
