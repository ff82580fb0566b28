// Mass properties of real bodies against closed forms, the density they are measured at and
// keep, several bodies at once, faces, edges, curves and profile sheets with holes.
#include "tests/support/bodyFixtures.h"
#include "brep/gcEdge.h"
#include "brep/gcMassProp.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mathgeom/mgPoint.h"
#include "mfc/CPtrArray.h"
#include "edsps/testSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace zep::fixtures;

namespace {

constexpr double kPi = 3.14159265358979323846;

class MassPropTest : public KernelSessionTest {};

// Eigenvalues of the symmetric inertia matrix of the record, ascending (Jacobi rotations).
std::array<double, 3> principalMoments(const gcMassProp_c& r) {
    // The record holds six values, and the three products are mirrored because the rotations work
    // on the full matrix.
    double a[3][3] = {{r.xx, r.xy, r.xz}, {r.xy, r.yy, r.yz}, {r.xz, r.yz, r.zz}};
    // Fifty sweeps are only an upper bound. Once the off-diagonal values are tiny the test below
    // skips each pair, so later sweeps change nothing.
    for (int sweep = 0; sweep < 50; ++sweep)
        for (int p = 0; p < 3; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (std::fabs(a[p][q]) < 1e-14) continue;
                // This angle makes a[p][q] zero after the rotation. For {{2, 1}, {1, 2}} it is 0.5
                // * atan2(2, 0), or 45 degrees, and the diagonal becomes 1 and 3.
                double theta = 0.5 * std::atan2(2 * a[p][q], a[q][q] - a[p][p]);
                double c = std::cos(theta), s = std::sin(theta);
                for (int k = 0; k < 3; ++k) {
                    // Both old values are saved first, because each of the two new ones needs
                    // both.
                    double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                // The columns were turned above and the rows are turned by the same angle here.
                // Both are needed to keep the matrix symmetric and its eigenvalues unchanged.
                for (int k = 0; k < 3; ++k) {
                    double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
            }
    std::array<double, 3> m = {a[0][0], a[1][1], a[2][2]};
    std::sort(m.begin(), m.end());
    return m;
}

// Reads the first value of the body's density attribute. The start value -99.0 comes back when
// there is no attribute, which keeps that case apart from a stored 0.0 or 1.0.
double densityAttribute(gcBody_w* body) {
    PK_ENTITY_t def = 0, attrib = 0;
    double value = -99.0;
    PK_ATTDEF_find(edsps::DENSITY_ATTDEF, &def);
    if (def != 0 && PK_ENTITY_ask_first_attrib(body->tag(), def, &attrib) == 0 && attrib != 0)
        PK_ATTRIB_ask_nth_double(attrib, 0, 0, &value);
    return value;
}

int densityAttributeCount(gcBody_w* body) {
    PK_ENTITY_t def = 0;
    PK_ATTDEF_find(edsps::DENSITY_ATTDEF, &def);
    int n = 0;
    PK_ENTITY_t* attribs = nullptr;
    // A kernel error gives -1, so it cannot be mistaken for a body without the attribute, which
    // gives 0.
    if (PK_ENTITY_ask_attribs(body->tag(), def, &n, &attribs) != 0) return -1;
    PK_MEMORY_free(attribs);
    return n;
}

// The body is made through a function pointer because the table is filled before any kernel
// session runs. The test calls make once the session is up.
struct Solid {
    const char* name;
    int (*make)();
    double volume, area;
    std::array<double, 3> centre;
    std::array<double, 3> moments;  // principal, ascending, at density 1
};

// Block 10 x 20 x 30 centred at (1, 2, 3); cylinder r 5, h 20 on (0, 0, -4); block 40 x 30 x 10
// with a hole of radius 5 through it along z.
const double kBlockV = 6000.0, kCylV = kPi * 25 * 20, kHoleV = 40.0 * 30 * 10 - kPi * 25 * 10;
// The block's moments are m * (a * a + b * b) / 12, for example 6000 * (100 + 400) / 12 = 250000.
// The cylinder stands on z = -4 and is 20 high, so its centre is at z = 6. For the holed block the
// moments of the removed cylinder are simply subtracted, which is valid because both shapes share
// the centre at the origin.
const Solid kSolids[] = {
    {"block", [] { return block(10, 20, 30, 1, 2, 3); }, kBlockV, 2 * (200 + 600 + 300.0), {1, 2, 3},
     {kBlockV * (100 + 400) / 12, kBlockV * (100 + 900) / 12, kBlockV * (400 + 900) / 12}},
    {"cylinder", [] { return cylinder(5, 20, 0, 0, -4); }, kCylV, 2 * kPi * 25 + 2 * kPi * 5 * 20, {0, 0, 6},
     {kCylV * 25 / 2, kCylV * (3 * 25 + 400) / 12, kCylV * (3 * 25 + 400) / 12}},
    {"block with hole", [] { return blockWithHole(); }, kHoleV,
     2 * (40.0 * 30 - kPi * 25) + 2 * (40.0 * 10 + 30.0 * 10) + 2 * kPi * 5 * 10, {0, 0, 0},
     {12000.0 * (900 + 100) / 12 - 250 * kPi * (3 * 25 + 100) / 12,
      12000.0 * (1600 + 100) / 12 - 250 * kPi * (3 * 25 + 100) / 12,
      12000.0 * (1600 + 900) / 12 - 250 * kPi * 25 / 2}},
};

TEST_F(MassPropTest, SolidsMatchTheirClosedForms) {
    for (const Solid& s : kSolids) {
        SCOPED_TRACE(s.name);
        gcBody_w* body = as<gcBody_w>(s.make());
        ASSERT_NE(body, nullptr);
        gcMassProp_c r;
        body->getMassProps(&r, 1.0);
        // Tolerances scale with the size of the body: for the block of 6000 this allows 0.0006.
        const double tol = 1e-7 * s.volume;
        EXPECT_NEAR(r.amount, s.volume, tol);
        // At density 1 the mass equals the volume.
        EXPECT_NEAR(r.mass, s.volume, tol);
        EXPECT_NEAR(r.periphery, s.area, 1e-7 * s.area);
        EXPECT_NEAR(r.centre.x, s.centre[0], 1e-7);
        EXPECT_NEAR(r.centre.y, s.centre[1], 1e-7);
        EXPECT_NEAR(r.centre.z, s.centre[2], 1e-7);
        std::array<double, 3> m = principalMoments(r);
        std::array<double, 3> want = s.moments;
        // Both sides are sorted, so moments are compared by size and not by axis.
        std::sort(want.begin(), want.end());
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[size_t(i)], want[size_t(i)], 1e-6 * want[2]) << i;

        // Turned about a slanted axis: the principal moments stay, the products appear.
        mgXform_c turn = mg_RotateXform(0.7, mgVector_c(1, 1, 1));
        ASSERT_EQ(body->applyXform(turn), 1);
        gcMassProp_c t;
        body->getMassProps(&t, 1.0);
        // This shows that the turn really changed the matrix. Without it the moments could agree
        // just because the body never moved.
        EXPECT_GT(std::fabs(t.xy) + std::fabs(t.yz) + std::fabs(t.xz), 1e-3 * want[2]);
        m = principalMoments(t);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[size_t(i)], want[size_t(i)], 1e-6 * want[2]) << i;
        EXPECT_NEAR(t.amount, s.volume, tol);
    }
}

TEST_F(MassPropTest, DensityNotAboveZeroIsReplacedByOneAndStored) {
    gcBody_w* body = as<gcBody_w>(block(2, 3, 4));
    for (double given : {0.0, -2.5}) {
        // A new record each time means that no value can be left over from the previous density.
        gcMassProp_c r;
        body->getMassProps(&r, given);
        EXPECT_NEAR(r.mass, 24.0, 1e-9) << given;
        EXPECT_NEAR(r.amount, 24.0, 1e-9);
        EXPECT_DOUBLE_EQ(densityAttribute(body), 1.0);
        EXPECT_GT(r.zz, 0.0);
    }
    gcMassProp_c r;
    // A density above zero scales mass and inertia but not the volume: 2.5 * 24 = 60, and zz is 60
    // * 13 / 12 = 65.
    body->getMassProps(&r, 2.5);
    EXPECT_NEAR(r.mass, 60.0, 1e-9);
    EXPECT_NEAR(r.amount, 24.0, 1e-9);
    EXPECT_NEAR(r.zz, 2.5 * 24.0 * (4 + 9) / 12, 1e-9);
    EXPECT_DOUBLE_EQ(densityAttribute(body), 2.5);
    EXPECT_EQ(densityAttributeCount(body), 1);  // the one attribute is rewritten
}

TEST_F(MassPropTest, SeveralBodiesWithAndWithoutDensities) {
    gcBody_w* a = as<gcBody_w>(block(2, 2, 2, 10, 0, 0));
    gcBody_w* b = as<gcBody_w>(block(1, 1, 1, -10, 0, 0));
    CPtrArray bodies;
    bodies.Add(a);
    bodies.Add(b);

    // No densities: the total volume, no mass or inertia; existing densities end at 0.0.
    b->setDensity(-1.0);
    // Body b starts with -1.0 and a has no density at all, so both count as having none. The
    // volumes add up to 8 + 1 = 9 and the centre is weighted by them: 70 / 9, about 7.78.
    gcMassProp_c none;
    gcBody_w::getMultiMassProps(&none, bodies);
    EXPECT_NEAR(none.amount, 9.0, 1e-9);
    EXPECT_EQ(none.mass, 0.0);
    EXPECT_EQ(none.xx, 0.0);
    EXPECT_EQ(none.zz, 0.0);
    EXPECT_NEAR(none.centre.x, (8 * 10.0 - 10.0) / 9, 1e-9);
    EXPECT_EQ(densityAttribute(b), 0.0);
    EXPECT_EQ(densityAttributeCount(a), 0);  // none was made

    // One body with a density: that body alone.
    a->setDensity(2.0);
    gcMassProp_c one;
    // Body b still holds the 0.0 left by the call above, so it is passed over and does not enter
    // even the volume.
    gcBody_w::getMultiMassProps(&one, bodies);
    EXPECT_NEAR(one.amount, 8.0, 1e-9);
    EXPECT_NEAR(one.mass, 16.0, 1e-9);
    EXPECT_NEAR(one.centre.x, 10.0, 1e-9);
    // The inertia is about the body's own centre: 16 * (4 + 4) / 12, about 10.67, with no share
    // from its offset of 10 along x.
    EXPECT_NEAR(one.zz, 16.0 * 8 / 12, 1e-9);
    EXPECT_EQ(densityAttribute(a), 2.0);

    // A kernel failure zeroes the record but the centre, and still puts the densities back.
    a->setDensity(0.0);
    b->setDensity(0.0);
    // The armed fault makes the mass calculation inside the next call fail, so it must be set just
    // before that call.
    edsps_seam_arm("MASSPR", edsps::FAULT_MASS_FAILED);
    gcMassProp_c failed;
    // The fields start at 7.0 so that a zero afterwards proves they were written. The centre gets
    // its own values because it must survive.
    failed.amount = failed.mass = failed.periphery = failed.zz = 7.0;
    failed.centre = mgPoint_c(1, 2, 3);
    gcBody_w::getMultiMassProps(&failed, bodies);
    EXPECT_EQ(failed.amount, 0.0);
    EXPECT_EQ(failed.mass, 0.0);
    EXPECT_EQ(failed.periphery, 0.0);
    EXPECT_EQ(failed.zz, 0.0);
    EXPECT_EQ(failed.centre.y, 2.0);
    EXPECT_EQ(densityAttribute(a), 0.0);
    EXPECT_EQ(densityAttribute(b), 0.0);
}

TEST_F(MassPropTest, FacesEdgesAndCurves) {
    gcBody_w* body = as<gcBody_w>(blockWithHole());
    gcFace_w* top = as<gcFace_w>(flatFaceAt(body->tag(), 2, 5.0));
    gcMassProp_c r;
    ASSERT_EQ(top->getAreaAndCircum(&r), 1);
    EXPECT_NEAR(r.amount, 1200.0 - 25 * kPi, 1e-7);
    // The periphery counts the hole's rim too: 2 * (40 + 30) = 140 for the outside and 2 * 5 * pi
    // for the rim.
    EXPECT_NEAR(r.periphery, 140.0 + 10 * kPi, 1e-7);
    double area = 0.0;
    ASSERT_EQ(top->getArea(&area, 0.0), 1);
    EXPECT_NEAR(area, 1200.0 - 25 * kPi, 1e-7);

    // Section properties of the top face: the area in the first field, centre and inertia.
    gcMassProp_c sec;
    ASSERT_EQ(top->calcSectionProps(&sec), 1);
    // The area is in periphery here, whereas getAreaAndCircum puts it in amount. Code that uses
    // both must not mix the two fields.
    EXPECT_NEAR(sec.periphery, 1200.0 - 25 * kPi, 1e-7);
    EXPECT_NEAR(sec.centre.z, 5.0, 1e-9);
    // The disc is taken from the rectangle about their common centre: 250000 less about 982.
    EXPECT_NEAR(sec.zz, 1200.0 * (1600 + 900) / 12 - 25 * kPi * 25 / 2, 1e-5);

    // A semicircle: its arc length and its diameter.
    double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, radius = 4.0, range[2] = {0.0, kPi};
    // The range runs over half the circle's parameter, from 0 to pi. It is handed to the kernel as
    // a list of two real values.
    int circle = 0, ifail = 0, list = 0, listType = edsps::LIST_TYPE_REAL, pos = 0, two = 2;
    CRCICU(centre, axis, &radius, &circle, &ifail);
    ASSERT_EQ(ifail, 0);
    CRLIST(&listType, &list, &ifail);
    PTRLLI(&list, &pos, &two, range, &ifail);
    int nbounds = 1, boundTypes[1] = {edsps::BOUND_PARAM_U}, wire = 0;
    // The circle is cut to that range, which gives a wire body with a single edge to measure.
    CRBYGE(&circle, &nbounds, boundTypes, &list, &wire, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> edges = edgesOf(wire);
    ASSERT_EQ(edges.size(), 1u);
    gcMassProp_c len;
    ASSERT_EQ(as<gcEdge_w>(edges[0])->getLengthMP(&len), 1);
    EXPECT_NEAR(len.amount, 4 * kPi, 1e-9);
    // For an edge, periphery is the straight distance between its ends, here the diameter 2 * 4 =
    // 8.
    EXPECT_NEAR(len.periphery, 8.0, 1e-9);
    double bigRadius = 3.0;
    int free = 0;
    // This circle has no bounds and belongs to no body, so the whole circumference is measured.
    CRCICU(centre, axis, &bigRadius, &free, &ifail);
    gcMassProp_c curveLen;
    EXPECT_EQ(as<gcCurve_w>(free)->getLengthMP(&curveLen), 1);
    EXPECT_NEAR(curveLen.amount, 6 * kPi, 1e-9);
}

TEST_F(MassPropTest, SketchProfilesWithAHoleInEitherOrder) {
    for (bool holeLast : {false, true}) {
        SCOPED_TRACE(holeLast ? "hole last" : "hole first");
        // The 4 x 4 profile is centred at x = 1 and lies wholly inside the 10 x 10 one, so it
        // counts as a hole. The 2 x 2 profile at x = 20 touches neither and is added.
        int outer = sheetOfFaceAt(block(10, 10, 10), 2, 5.0);
        int inner = sheetOfFaceAt(block(4, 4, 10, 1, 0, 0), 2, 5.0);
        int apart = sheetOfFaceAt(block(2, 2, 10, 20, 0, 0), 2, 5.0);
        gcEntityList_c sheets;
        // The two orders are outer, inner, apart and apart, outer, inner. The hole must be
        // recognised by its position in the plane, not by its place in the list.
        sheets.add(as<gcBody_w>(holeLast ? apart : outer));
        sheets.add(as<gcBody_w>(holeLast ? outer : inner));
        sheets.add(as<gcBody_w>(holeLast ? inner : apart));
        gcMassProp_c r;
        r.calcSketchSectionProps(sheets);
        // The area is 100 - 16 + 4 = 88. The hole pulls with negative weight, so the centre is at
        // (-16 + 80) / 88, about 0.73.
        const double a = 100.0 - 16.0 + 4.0;
        EXPECT_NEAR(r.periphery, a, 1e-7);
        EXPECT_NEAR(r.centre.x, (-16.0 * 1 + 4.0 * 20) / a, 1e-7);
        EXPECT_NEAR(r.centre.z, 5.0, 1e-9);
        EXPECT_FALSE(alive(inner));  // the hole was consumed
    }
}

TEST_F(MassPropTest, BadTagsGiveTheNeutralResults) {
    const std::vector<int> bad = nullDeadAndFaceTags();
    const int deadFace = deadFaceTag();
    PK_ENTITY_t def = 0;
    PK_ATTDEF_find(edsps::DENSITY_ATTDEF, &def);  // the system definition, made once
    // The baseline is taken after the definition and the bad tags exist, so the check at the end
    // sees only what the calls under test left behind.
    const int live = edsps_live_entity_count();
    for (int t : bad) {
        SCOPED_TRACE(t);
        gcMassProp_c r;
        r.amount = r.mass = 5.0;
        gcBody_w* body = as<gcBody_w>(t);
        body->getMassProps(&r, 1.0);
        // On a bad tag a single body leaves the record as it was, while the call for several
        // bodies below clears it to zero.
        EXPECT_EQ(r.amount, 5.0);  // untouched
        EXPECT_EQ(r.zz, 0.0);
        CPtrArray one;
        one.Add(body);
        gcBody_w::getMultiMassProps(&r, one);
        EXPECT_EQ(r.amount, 0.0);
        EXPECT_EQ(r.mass, 0.0);
        double v = -1.0;
        EXPECT_EQ(body->getVolume(&v, 0.0), 0);
        // The output is written only on success, so the caller's -1.0 stays.
        EXPECT_EQ(v, -1.0);
        EXPECT_EQ(as<gcEdge_w>(t)->getLengthMP(&r), 0);
    }
    gcMassProp_c r;
    EXPECT_EQ(as<gcFace_w>(deadFace)->getAreaAndCircum(&r), 0);
    EXPECT_EQ(as<gcFace_w>(deadFace)->calcSectionProps(&r), 0);
    // A null output pointer must be tolerated together with a null face.
    EXPECT_EQ(as<gcFace_w>(0)->getArea(nullptr, 0.0), 0);
    gcEntityList_c empty;
    r.calcSketchSectionProps(empty);
    EXPECT_EQ(r.periphery, 0.0);
    // The count must match the baseline, so none of the failed calls may leave a kernel entity
    // behind.
    EXPECT_EQ(edsps_live_entity_count(), live);
}

}  // namespace
