// Bodies from faces (solids with and without capping, general bodies), the cone primitive,
// wires drawn edge by edge into a region until a planar loop closes into a face, and the
// trimming of neutral sheets to a body with the faces each piece lies between.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"
#include "edsps/testSeam.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

constexpr double kPi = 3.14159265358979323846;

int bodyType(int body) {
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    return ifail == 0 ? type : 0;
}

struct SolidsFromFaces {
    int ifail = -1, count = -1;
    std::vector<int> bodies, states;
};

SolidsFromFaces solidsFromFaces(const std::vector<int>& faceTags, int option) {
    SolidsFromFaces r;
    int list = tagList(faceTags), bl = 0, sl = 0;
    CRSOFA(&list, &option, &bl, &r.count, &sl, &r.ifail);
    if (r.ifail == 0) {
        r.bodies = listItems(bl);
        for (int i = 1; i <= r.count; ++i) {
            int v = 0, n = 1, ifail = 0;
            GTINLI(&sl, &i, &n, &v, &ifail);
            r.states.push_back(v);
        }
    }
    return r;
}

int faceAt(int body, int coord, double value) {
    for (int f : faces(body)) {
        std::vector<double> b = box(f);
        if (std::fabs(b[size_t(coord)] - value) < 1e-9 && std::fabs(b[size_t(coord) + 3] - value) < 1e-9) return f;
    }
    return 0;
}

}  // namespace

class BodyMakersTest : public RecordedSessionTest {};

TEST_F(BodyMakersTest, ConeSolidAndItsFaults) {
    const double base[3] = {1, 2, 3}, axis[3] = {0, 1, 0};
    double a = 3, b = 1, h = 4;
    int body = 0, ifail = -1;
    CRCOSO(base, axis, &a, &b, &h, &body, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(volume(body), kPi * h * (a * a + a * b + b * b) / 3, 1e-6);
    EXPECT_NEAR(box(body)[4], 2 + 4, 1e-9);  // along the axis from the base

    const int live = edsps_live_entity_count();
    struct Bad {
        double a, b, h;
    } bad[] = {{2, 2, 4}, {-1, 2, 4}, {0, 0, 4}, {2, 1, 0}, {2, 1, 1e6}};
    for (const Bad& c : bad) {
        double ca = c.a, cb = c.b, ch = c.h;
        int made = 0, fault = 0;
        CRCOSO(base, axis, &ca, &cb, &ch, &made, &fault);
        EXPECT_EQ(fault, FAULT_BAD_VALUE) << c.a << " " << c.b << " " << c.h;
        EXPECT_EQ(made, 0);
    }
    EXPECT_EQ(edsps_live_entity_count(), live);
}

// The six faces of a block give a solid of copies (attributes carried), the block untouched;
// five of them stay an open sheet marked failed (13403) unless option 13301 caps the hole.
TEST_F(BodyMakersTest, SolidFromFacesClosesOrCaps) {
    int block = makeBox(0, 0, 0, 10, 20, 30);
    const std::vector<int> six = faces(block);
    int def = defineAttdef("MAKER_MARK", ATTDEF_CLASS_PLAIN, {CLASS_FACE}, {FIELD_TYPE_INT});
    addIntAttrib(six[0], def, {7});

    SolidsFromFaces closed = solidsFromFaces(six, SOLID_FROM_FACES_CLOSED);
    ASSERT_EQ(closed.ifail, 0);
    ASSERT_EQ(closed.count, 1);
    EXPECT_EQ(closed.states, std::vector<int>{SOLID_FROM_FACES_OK});
    EXPECT_EQ(bodyType(closed.bodies[0]), BODY_TYPE_SOLID);
    EXPECT_NEAR(volume(closed.bodies[0]), 6000.0, 1e-6);
    EXPECT_EQ(checkFaults(closed.bodies[0]), 0);
    int marked = 0;
    for (int f : faces(closed.bodies[0])) marked += int(attribs(f, def).size());
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(faces(block), six);
    EXPECT_NEAR(volume(block), 6000.0, 1e-6);

    std::vector<int> five = six;
    five.erase(std::find(five.begin(), five.end(), faceAt(block, 2, 15.0)));
    SolidsFromFaces open = solidsFromFaces(five, SOLID_FROM_FACES_CLOSED);
    ASSERT_EQ(open.ifail, 0);
    ASSERT_EQ(open.count, 1);
    EXPECT_EQ(open.states, std::vector<int>{SOLID_FROM_FACES_FAILED});
    EXPECT_EQ(bodyType(open.bodies[0]), BODY_TYPE_SHEET);
    SolidsFromFaces capped = solidsFromFaces(five, SOLID_FROM_FACES_CAP);
    ASSERT_EQ(capped.count, 1);
    EXPECT_EQ(capped.states, std::vector<int>{SOLID_FROM_FACES_OK});
    EXPECT_EQ(faces(capped.bodies[0]).size(), 6u);
    EXPECT_NEAR(volume(capped.bodies[0]), 6000.0, 1e-6);
    EXPECT_EQ(checkFaults(capped.bodies[0]), 0);
}

TEST_F(BodyMakersTest, BodiesFromFacesRefuseBadFaceSets) {
    int a = makeBox(0, 0, 0, 10, 10, 10), b = makeBox(50, 0, 0, 10, 10, 10);
    std::vector<int> mixed = faces(a);
    mixed.push_back(faces(b)[0]);
    std::vector<int> twice = {faces(a)[0], faces(a)[0]};
    const int live = edsps_live_entity_count();
    for (const std::vector<int>* set : {&mixed, &twice}) {
        int list = tagList(*set), bl = 0, sl = 0, count = -1, ifail = 0, option = SOLID_FROM_FACES_CLOSED;
        CRSOFA(&list, &option, &bl, &count, &sl, &ifail);
        EXPECT_EQ(ifail, FAULT_BAD_VALUE);
        int one = 1;
        DELENT(&list, &one);
        PK_ENTITY_t general = 0;
        EXPECT_EQ(PK_TOPOL_make_general_body(int(set->size()), set->data(), &general), FAULT_BAD_VALUE);
        EXPECT_EQ(general, 0);
    }
    int list = tagList(faces(a)), bl = 0, sl = 0, count = 0, ifail = 0, option = 13302;
    CRSOFA(&list, &option, &bl, &count, &sl, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    DELENT(&list, &ifail);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_EQ(faces(a).size(), 6u);
}

// Two neighbouring faces of a block: a general body of their copies, sharing their edge.
TEST_F(BodyMakersTest, GeneralBodyOfFaceCopies) {
    int block = makeBox(0, 0, 0, 10, 10, 10);
    const PK_ENTITY_t two[2] = {faceAt(block, 2, 5.0), faceAt(block, 0, 5.0)};
    PK_ENTITY_t general = 0;
    ASSERT_EQ(PK_TOPOL_make_general_body(2, two, &general), 0);
    EXPECT_EQ(bodyType(general), BODY_TYPE_GENERAL);
    EXPECT_EQ(faces(general).size(), 2u);
    EXPECT_EQ(edges(general).size(), 7u);
    EXPECT_EQ(faces(block).size(), 6u);
}

// Drawn from a minimum body: the vertex stays, the body is a wire until the closing edge of a
// triangle makes the face; the closing edge of a skew quadrilateral changes nothing.
TEST_F(BodyMakersTest, RegionImprintClosesAPlanarLoopIntoAFace) {
    PK_POINT_sf_t origin{{0, 0, 0}};
    PK_ENTITY_t point = 0, body = 0;
    ASSERT_EQ(PK_POINT_create(&origin, &point), 0);
    ASSERT_EQ(PK_POINT_make_minimum_body(point, &body), 0);
    EXPECT_EQ(bodyType(body), BODY_TYPE_MINIMUM);
    const int vertex = vertices(body).at(0);
    const std::vector<int> regions = askTags(PK_BODY_ask_regions, body);
    ASSERT_EQ(regions.size(), 1u);

    auto draw = [&](int region, const double p[3], const double q[3], int* nFaces, PK_ENTITY_t* face) {
        PK_LINE_sf_t sf{{p[0], p[1], p[2]}, {q[0] - p[0], q[1] - p[1], q[2] - p[2]}};
        PK_ENTITY_t line = 0;
        EXPECT_EQ(PK_LINE_create(&sf, &line), 0);
        const double length = std::sqrt(sf.axis[0] * sf.axis[0] + sf.axis[1] * sf.axis[1] + sf.axis[2] * sf.axis[2]);
        int ne = 0;
        PK_ENTITY_t *newEdges = nullptr, *newFaces = nullptr;
        PK_ERROR_code_t rc = PK_REGION_imprint_curve(region, line, PK_INTERVAL_t{{0.0, length}}, &ne, &newEdges,
                                                     nFaces, &newFaces);
        if (rc == 0) {
            EXPECT_EQ(ne, 1);
        }
        if (*nFaces > 0) *face = newFaces[0];
        PK_MEMORY_free(newEdges);
        PK_MEMORY_free(newFaces);
        return rc;
    };
    const double p0[3] = {0, 0, 0}, p1[3] = {4, 0, 0}, p2[3] = {0, 3, 0}, up[3] = {0, 3, 2};
    int nf = 0;
    PK_ENTITY_t face = 0;
    ASSERT_EQ(draw(regions[0], p0, p1, &nf, &face), 0);
    EXPECT_EQ(bodyType(body), BODY_TYPE_WIRE);
    EXPECT_EQ(vertices(body).at(0), vertex);
    ASSERT_EQ(draw(regions[0], p1, up, &nf, &face), 0);
    ASSERT_EQ(draw(regions[0], up, p2, &nf, &face), 0);
    EXPECT_EQ(draw(regions[0], p2, p0, &nf, &face), FAULT_ALGORITHM);  // a skew loop: no plane
    EXPECT_EQ(edges(body).size(), 3u);
    EXPECT_EQ(bodyType(body), BODY_TYPE_WIRE);
    EXPECT_EQ(nf, 0);

    // The same on a fresh triangle in z = 0.
    PK_ENTITY_t flat = 0;
    ASSERT_EQ(PK_POINT_make_minimum_body(point, &flat), 0);
    const int flatRegion = askTags(PK_BODY_ask_regions, flat).at(0);
    ASSERT_EQ(draw(flatRegion, p0, p1, &nf, &face), 0);
    ASSERT_EQ(draw(flatRegion, p1, p2, &nf, &face), 0);
    EXPECT_EQ(nf, 0);
    ASSERT_EQ(draw(flatRegion, p2, p0, &nf, &face), 0);
    ASSERT_EQ(nf, 1);
    EXPECT_EQ(bodyType(flat), BODY_TYPE_SHEET);
    EXPECT_EQ(faces(flat), std::vector<int>{face});
    int result = 0;
    EXPECT_EQ(PK_FACE_attach_surf_fitting(face, 0, &result), 0);
    EXPECT_EQ(result, FIT_SURF_KEPT);

    // Regions of a solid: its solid region is refused, its void is not a wire's to draw into.
    int block = makeBox(0, 0, 0, 2, 2, 2);
    PK_LINE_sf_t sf{{0, 0, 0}, {1, 0, 0}};
    PK_ENTITY_t line = 0;
    ASSERT_EQ(PK_LINE_create(&sf, &line), 0);
    std::vector<int> expected = {FAULT_NOT_BUILT, FAULT_BAD_VALUE};
    const std::vector<int> blockRegions = askTags(PK_BODY_ask_regions, block);
    ASSERT_EQ(blockRegions.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        int ne = 0, nfc = 0;
        PK_ENTITY_t *e = nullptr, *f = nullptr;
        EXPECT_EQ(PK_REGION_imprint_curve(blockRegions[i], line, PK_INTERVAL_t{{0.0, 1.0}}, &ne, &e, &nfc, &f),
                  expected[i]);
    }
    PK_LINE_sf_t zero{{0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(PK_LINE_create(&zero, &line), FAULT_BAD_VALUE);
}

// A 40 x 30 plate 4 thick and the untrimmed mid sheet of its top and bottom: trimmed in place to
// the plate's outline, one record naming the top (set A) and the bottom (set B). A body that is
// not a solid is refused with the sheet as it was.
TEST_F(BodyMakersTest, NeutralSheetTrimmedToThePlate) {
    int plate = makeBox(0, 0, 0, 40, 30, 4);
    const PK_ENTITY_t top = faceAt(plate, 2, 2.0), bottom = faceAt(plate, 2, -2.0);
    PK_ENTITY_t sheet = 0;
    ASSERT_EQ(PK_FACE_create_neutral_sheet(top, bottom, 4.0, &sheet), 0);
    const std::vector<double> untrimmed = box(sheet);
    EXPECT_LT(untrimmed[0], -20.1);

    PK_BODY_neutral_pair_t pair{1, &top, 1, &bottom, sheet, 0};
    PK_ENTITY_t trimmed = -1;
    int state = -1, n = -1;
    PK_BODY_neutral_face_t* records = nullptr;
    EXPECT_EQ(PK_BODY_trim_neutral_sheets(sheet, 1, &pair, 1e-7, &trimmed, &state, &n, &records), FAULT_NOT_BUILT);
    EXPECT_EQ(box(sheet), untrimmed);

    ASSERT_EQ(PK_BODY_trim_neutral_sheets(plate, 1, &pair, 1e-7, &trimmed, &state, &n, &records), 0);
    EXPECT_EQ(trimmed, sheet);
    EXPECT_EQ(state, 0);
    const std::vector<double> b = box(sheet);
    EXPECT_NEAR(b[0], -20.0, 1e-6);
    EXPECT_NEAR(b[4], 15.0, 1e-6);
    EXPECT_NEAR(b[2], 0.0, 1e-9);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(records[0].face, faces(sheet).at(0));
    ASSERT_EQ(records[0].n_faces_a, 1);
    ASSERT_EQ(records[0].n_faces_b, 1);
    EXPECT_EQ(records[0].faces_a[0], top);
    EXPECT_EQ(records[0].faces_b[0], bottom);
    PK_MEMORY_free(records[0].faces_a);
    PK_MEMORY_free(records[0].faces_b);
    PK_MEMORY_free(records);
    EXPECT_NEAR(volume(plate), 4800.0, 1e-6);
}
