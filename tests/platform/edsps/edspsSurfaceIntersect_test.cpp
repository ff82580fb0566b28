// Surface intersections, part geometry, ring edges restarted by a new vertex and curves attached
// to detached edges: results, and refusals that leave everything as it was.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include "gtest/gtest.h"

#include <cmath>
#include <vector>

using namespace edsps;
using namespace edspstest;

namespace {

// Each test makes its own planes, blocks, wires or cylinders, runs the kernel call under test, and
// then asks the kernel what it now holds: parameter ranges, owning part, edge ends, tags or
// volume. Refused calls are followed by a look at the state they could have disturbed, such as the
// live entity count or an edge that must still be detached. Order matters within a test, because
// later steps rely on what earlier ones released, attached or detached.
class SurfaceIntersectTest : public RecordedSessionTest {};

int lineThrough(double x, double y, double z, double dx, double dy, double dz) {
    const double p[3] = {x, y, z}, d[3] = {dx, dy, dz};
    int line = 0, ifail = 0;
    CRLICU(p, d, &line, &ifail);
    return line;
}

// No bounds are given, so the whole circle becomes one closed ring edge, which starts out without
// a vertex.
int circleWire(double radius) {
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int circle = 0, body = 0, ifail = 0;
    const int none = 0;
    CRCICU(c, axis, &radius, &circle, &ifail);
    CRBYGE(&circle, &none, nullptr, nullptr, &body, &ifail);
    return body;
}

// Reads the ends of the edge's curve and, on request, its tag. The fault code is dropped, so a
// test that expects the query to fail has to call OUGEEF itself.
void curveEnds(int edge, double* start, double* end, int* curve = nullptr) {
    int c = 0, type = 0, sense = 0, ifail = 0, opt = 1;
    double t0 = 0, t1 = 0;
    OUGEEF(&edge, &opt, &c, &type, start, end, &t0, &t1, &sense, &ifail);
    if (curve) *curve = c;
}

TEST_F(SurfaceIntersectTest, InsusuGivesTrimmedCurvesInsideTheBox) {
    const int xPlane = planeSurface(0, 0, 0, 1, 0, 0), yPlane = planeSurface(0, 0, 0, 0, 1, 0);
    const int yShifted = planeSurface(0, 3, 0, 0, 1, 0);
    const double cyl[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, radius = 2.0;
    int cylinder = 0, ifail = 0;
    CRCYSU(cyl, axis, &radius, &cylinder, &ifail);
    const int zPlane = planeSurface(0, 0, 5, 0, 0, 1);
    const int boxList = [] {
        int list = 0, ifail = 0, type = LIST_TYPE_REAL, pos = 0, n = 6;
        // Low corner first, then high corner. The z axis, where the two crossing planes meet, is
        // cut from -4 to 6, which gives the expected length 10.
        const double box[6] = {-1, -1, -4, 1, 1, 6};
        CRLIST(&type, &list, &ifail);
        PTRLLI(&list, &pos, &n, box, &ifail);
        return list;
    }();
    const int nopts = 1, opt = INTERSECT_OPT_BOX;
    struct Case {
        const char* what;
        int s1, s2;
        int count, form;
        double length;  // of the first curve
    } cases[] = {
        {"crossing planes, the line clipped to the box", xPlane, yPlane, 1, FORM_OPEN, 10.0},
        {"parallel planes", yPlane, yShifted, 0, 0, 0.0},
        {"cylinder and a plane across it", cylinder, zPlane, 1, FORM_PERIODIC, 2 * M_PI},
    };
    for (const Case& c : cases) {
        int curves = 0, ranges = 0, forms = 0;
        // The circle of radius 2 lies outside the box, which reaches only 1 from the axis in x and
        // y, so this case runs without the option. A null option count stands for no options.
        const int useBox = c.form == FORM_PERIODIC ? 0 : 1;
        INSUSU(&c.s1, &c.s2, useBox ? &nopts : nullptr, &opt, &boxList, nullptr, &curves, &ranges, &forms, &ifail);
        ASSERT_EQ(ifail, 0) << c.what;
        std::vector<int> found = listItems(curves);
        ASSERT_EQ(int(found.size()), c.count) << c.what;
        if (c.count == 0) continue;
        int cls = 0;
        PK_ENTITY_ask_class(found[0], &cls);
        EXPECT_EQ(cls, CLASS_TRIMMED_CURVE) << c.what;
        // List positions count from 1 here.
        int form = 0, pos = 1, n = 1;
        GTINLI(&forms, &pos, &n, &form, &ifail);
        EXPECT_EQ(form, c.form) << c.what;
        std::vector<double> r = realsOf(ranges);
        ASSERT_EQ(r.size(), 2u) << c.what;
        // The range is in the curve's own parameter: distance for the line, so 10, but angle for
        // the circle, so 2 * pi whatever its radius.
        EXPECT_NEAR(r[1] - r[0], c.length, 1e-9) << c.what;
        // Starting at -1 shows that the 0 for a free curve was really written.
        int part = -1;
        EXPECT_EQ(PK_CURVE_ask_part(found[0], &part), 0);
        EXPECT_EQ(part, 0) << "a free curve";
        DELENT(&found[0], &ifail);
    }
    // Bad options, boxes, reserved values and classes: faults, nothing made.
    const int live = edsps_live_entity_count();
    const int badOpt = 16102, notSurface = lineThrough(0, 0, 0, 1, 0, 0), one = 1;
    const int shortBox = [] {
        int list = 0, ifail = 0, type = LIST_TYPE_REAL, pos = 0, n = 3;
        const double box[3] = {0, 0, 0};
        CRLIST(&type, &list, &ifail);
        PTRLLI(&list, &pos, &n, box, &ifail);
        return list;
    }();
    // The line and the short list are entities too, so the baseline for the refusals is counted
    // after they exist.
    const int liveWithArgs = edsps_live_entity_count();
    struct Bad {
        const char* what;
        int s1, s2;
        const int* opts;
        const int* data;
        const int* reserved;
        int fault;
    } bad[] = {
        {"unknown option", xPlane, yPlane, &badOpt, &boxList, nullptr, FAULT_BAD_VALUE},
        {"box of three reals", xPlane, yPlane, &opt, &shortBox, nullptr, FAULT_BAD_VALUE},
        {"reserved not 0", xPlane, yPlane, &opt, &boxList, &one, FAULT_BAD_VALUE},
        {"a curve for a surface", notSurface, yPlane, &opt, &boxList, nullptr, FAULT_WRONG_CLASS},
        {"tag 0", 0, yPlane, &opt, &boxList, nullptr, FAULT_NOT_AN_ENTITY},
    };
    for (const Bad& b : bad) {
        int curves = 0;
        INSUSU(&b.s1, &b.s2, &nopts, b.opts, b.data, b.reserved, &curves, nullptr, nullptr, &ifail);
        EXPECT_EQ(ifail, b.fault) << b.what;
        EXPECT_EQ(curves, 0) << b.what;
        EXPECT_EQ(edsps_live_entity_count(), liveWithArgs) << b.what;
    }
    // Shows that the count does rise when something is made; without that, the equal counts above
    // would prove nothing.
    EXPECT_GT(liveWithArgs, live);
}

TEST_F(SurfaceIntersectTest, PartGeometryIsReleasedUnlessAnEdgeIsBuiltOnIt) {
    const int body = makeBox(0, 0, 0, 10, 10, 10);
    const int extra = lineThrough(0, 0, 0, 0, 0, 1);
    ASSERT_EQ(PK_PART_add_geoms(body, 1, &extra), 0);
    int part = 0;
    ASSERT_EQ(PK_CURVE_ask_part(extra, &part), 0);
    EXPECT_EQ(part, body);
    int edgeCurve = 0;
    double s[3], e[3];
    curveEnds(edges(body)[0], s, e, &edgeCurve);
    // The curve under an edge reports the same owner as the added line, so ownership alone does
    // not tell the two apart; DELCON must look at whether an edge uses the curve.
    ASSERT_EQ(PK_CURVE_ask_part(edgeCurve, &part), 0);
    EXPECT_EQ(part, body);

    int ifail = 0;
    DELCON(&edgeCurve, &ifail);
    EXPECT_EQ(ifail, FAULT_IN_USE);
    // The line is taken out of the part but not deleted: its tag still answers, now with part 0,
    // and a second release is refused.
    DELCON(&extra, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(PK_CURVE_ask_part(extra, &part), 0);
    EXPECT_EQ(part, 0);
    DELCON(&extra, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE) << "a free curve belongs to no part";
    const int face = faces(body)[0];
    DELCON(&face, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_CURVE_ask_part(face, &part), FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_CURVE_ask_part(extra, nullptr), FAULT_NULL_ARGUMENT);
    // Released, it is free geometry: it outlives the body and deletes on its own.
    DELENT(&body, &ifail);
    EXPECT_TRUE(alive(extra));
    DELENT(&extra, &ifail);
    EXPECT_EQ(ifail, 0);
}

TEST_F(SurfaceIntersectTest, VertexOnAFreeRingStartsItThere) {
    const int wire = circleWire(5.0);
    // at() throws if the wire has no edge, where plain indexing would read past the end.
    const int ring = edges(wire).at(0);
    const double at[3] = {0, 5, 0};
    int vertex = -1, first = -1, second = -1, ifail = 0;
    ADVXED(&ring, at, &vertex, &first, &second, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NE(vertex, 0);
    // The ring is not split in two. It keeps its tag, gains one vertex, and the second edge comes
    // back as 0.
    EXPECT_EQ(first, ring);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(edges(wire), std::vector<int>{ring});
    // Both entries start at 1, so the 0 expected in the second one must come from the call.
    PK_ENTITY_t v[2] = {1, 1};
    PK_EDGE_ask_vertices(ring, v);
    EXPECT_EQ(v[0], vertex) << "one closed edge through the shown vertex";
    EXPECT_EQ(v[1], 0);
    double s[3], e[3];
    curveEnds(ring, s, e);
    EXPECT_NEAR(s[1], 5.0, 1e-9);
    EXPECT_NEAR(e[1], 5.0, 1e-9);
    // One unit outside the circle of radius 5, so the point is not on the edge.
    const double off[3] = {0, 6, 0};
    ADVXED(&ring, off, &vertex, &first, &second, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    // A cylinder's rings share their vertex with the seam: not restarted anywhere.
    const int cyl = makeCylinder(0, 0, 0, 5, 10);
    for (int edge : edges(cyl)) {
        const double elsewhere[3] = {0, 5, 0};
        ADVXED(&edge, elsewhere, &vertex, &first, &second, &ifail);
        // The point lies on the bottom ring only. Edges that miss it report a bad value, which is
        // fine here; an edge that does pass through it must report that the case is not built.
        if (ifail != FAULT_BAD_VALUE) EXPECT_EQ(ifail, FAULT_NOT_BUILT);
    }
    EXPECT_EQ(checkFaults(cyl), 0);
}

TEST_F(SurfaceIntersectTest, AnotherCurveOnADetachedEdgeRebuildsIt) {
    // A block's edge moved onto a degree-1 B-curve along the same line: faces, tags and volume stay.
    const int body = makeBox(0, 0, 0, 10, 10, 10);
    const std::vector<int> edgesBefore = edges(body), facesBefore = faces(body);
    const int edge = edgesBefore[0];
    double s[3], e[3];
    int own = 0;
    curveEnds(edge, s, e, &own);
    const int dim = 3, order = 2, count = 2, nprops = 0;
    // Two control points with order 2 make a straight segment, and the clamped knots put parameter
    // 0 at the edge's start and 1 at its end. The curve therefore runs the same way as the edge,
    // which decides which sense is accepted below.
    const double ctrl[6] = {s[0], s[1], s[2], e[0], e[1], e[2]}, knots[4] = {0, 0, 1, 1};
    int bcurve = 0, ifail = 0;
    CRBSPC(&dim, &order, &count, ctrl, knots, &nprops, nullptr, &bcurve, &ifail);
    ASSERT_EQ(ifail, 0);
    const int one = 1, zero = 0;
    ATTGEO(&edge, &bcurve, &one, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE) << "the edge's own curve is still attached";
    DETGEO(&edge, &ifail);
    ASSERT_EQ(ifail, 0);
    // A refused attach leaves the edge detached, so the attempt with the right sense can follow
    // without another DETGEO.
    ATTGEO(&edge, &bcurve, &zero, &ifail);
    EXPECT_EQ(ifail, FAULT_NOT_BUILT) << "against the curve";
    ATTGEO(&edge, &bcurve, &one, &ifail);
    ASSERT_EQ(ifail, 0);
    int now = 0;
    double s2[3], e2[3];
    curveEnds(edge, s2, e2, &now);
    EXPECT_EQ(now, bcurve);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s2[k], s[k], 1e-12);
    EXPECT_EQ(edges(body), edgesBefore);
    EXPECT_EQ(faces(body), facesBefore);
    EXPECT_NEAR(volume(body), 1000.0, 1e-6);
    EXPECT_EQ(checkFaults(body), 0);
    // Attaching also moves the curve, free until now, into the body's part.
    int part = 0;
    PK_CURVE_ask_part(bcurve, &part);
    EXPECT_EQ(part, body);
    DELENT(&own, &ifail);
    EXPECT_EQ(ifail, 0) << "the old curve is free";

    // A curve far from the vertices, or one of a body, is refused with the edge left detached.
    const int other = makeBox(0, 0, 0, 10, 10, 10);
    const int otherEdge = edges(other)[0];
    DETGEO(&otherEdge, &ifail);
    const int far = lineThrough(100, 100, 100, 1, 0, 0);
    ATTGEO(&otherEdge, &far, &one, &ifail);
    EXPECT_EQ(ifail, FAULT_ALGORITHM);
    // This block has the same size and place as the first, so the curve is refused because the
    // first body holds it, not for its position.
    ATTGEO(&otherEdge, &bcurve, &one, &ifail);
    EXPECT_EQ(ifail, FAULT_IN_USE);
    int c = 0, type = 0, sense = 0, opt = 1;
    double p0[3], p1[3], t0, t1;
    // Called directly because curveEnds would hide the fault that proves the edge has no curve.
    OUGEEF(&otherEdge, &opt, &c, &type, p0, p1, &t0, &t1, &sense, &ifail);
    EXPECT_EQ(ifail, FAULT_ALGORITHM) << "still detached";
    EXPECT_NEAR(volume(other), 1000.0, 1e-6);
}

} // namespace
