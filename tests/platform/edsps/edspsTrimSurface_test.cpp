// The trimmed-surface form of a face (OUTSFA): one piece, the boundary as SP-curves whose data
// OUSPCU reads, the fins they run along, the B-surface and model-space curves when asked; bad
// options change nothing and leave nothing. A vertex's point through PK_VERTEX_ask_point.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

// Returns 0 when the query fails; EXPECT is used because ASSERT cannot leave a function that
// returns a value.
int classOf(int tag) {
    PK_CLASS_t cls = 0;
    EXPECT_EQ(PK_ENTITY_ask_class(tag, &cls), 0);
    return cls;
}

// A list of one real, the form in which OUTSFA takes a tolerance. The caller owns the list, and
// the tests make it before counting live entities.
int realList(double value) {
    int type = LIST_TYPE_REAL, list = 0, ifail = 0, pos = 0, one = 1;
    CRLIST(&type, &list, &ifail);
    PTRLLI(&list, &pos, &one, &value, &ifail);
    EXPECT_EQ(ifail, 0);
    return list;
}

// Tag 0 means nothing to delete. A fault from DELENT is not reported here; a tag left behind shows
// up in the live count instead.
void deleteTag(int tag) {
    int t = tag, ifail = 0;
    if (t != 0) DELENT(&t, &ifail);
}

}  // namespace

class EdspsTrimSurfaceTest : public RecordedSessionTest {};

// The results nest as piece, loop, item: loops, fins and curves each hold one list per piece,
// which holds one list per loop, and index k in the innermost lists means the same stretch of
// boundary.
TEST_F(EdspsTrimSurfaceTest, BlockFaceAsTrimmedSurface) {
    const int blk = makeBox(0, 0, 5, 10, 10, 10);
    // The block is centred on (0, 0, 5) with sides of 10, so its top lies at z = 10 and spans -5
    // to 5 in x and y.
    const int top = entityWithBox(faces(blk), {-5, -5, 10, 5, 5, 10});
    const int tol = realList(1e-6);
    askTags(PK_FACE_ask_loops, top);  // the body's loops and fins, which live on with it
    const int live = edsps_live_entity_count();
    int opts[4] = {TRIMSURF_OPT_SPCURVES, TRIMSURF_OPT_SURFACE_TOL, TRIMSURF_OPT_SURFACE, TRIMSURF_OPT_MODEL_CURVES};
    // Paired with opts by index; only the tolerance option has a datum, the tag of its list.
    int data[4] = {0, tol, 0, 0};
    int n = 4, surface = 0, pieces = 0, loops = 0, fins = 0, curves = 0, ifail = 0;
    OUTSFA(&top, &n, opts, data, &surface, &pieces, &loops, &fins, &curves, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(classOf(surface), CLASS_BSURFACE);
    ASSERT_EQ(listItems(loops).size(), 1u);
    const std::vector<int> loopList = listItems(listItems(loops)[0]), finLoops = listItems(listItems(fins)[0]),
                           modelLoops = listItems(listItems(curves)[0]);
    ASSERT_EQ(loopList.size(), 1u);
    const std::vector<int> sp = listItems(loopList[0]), fin = listItems(finLoops[0]), model = listItems(modelLoops[0]);
    ASSERT_EQ(sp.size(), 4u);
    ASSERT_EQ(fin.size(), 4u);
    ASSERT_EQ(model.size(), 4u);
    std::vector<int> finEdges;
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(classOf(sp[k]), CLASS_SPCURVE);
        EXPECT_EQ(classOf(model[k]), CLASS_BCURVE);
        PK_ENTITY_t face = 0, edge = 0;
        ASSERT_EQ(PK_FIN_ask_face(fin[k], &face), 0);
        EXPECT_EQ(face, top);
        ASSERT_EQ(PK_FIN_ask_edge(fin[k], &edge), 0);
        finEdges.push_back(edge);
        // A straight side needs just two control points of order 2: 2 points times 2 coordinates
        // give 4 reals, and 2 + 2 gives 4 knots.
        int ctrl = 0, knots = 0, dim = 0, order = 0, count = 0, periodic = -1;
        OUSPCU(&sp[k], &ctrl, &dim, &order, &count, &knots, &periodic, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(dim, 2);
        EXPECT_EQ(order, 2);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(periodic, 0);
        EXPECT_EQ(realsOf(ctrl).size(), 4u);
        EXPECT_EQ(realsOf(knots).size(), 4u);
        // OUSPCU makes new lists on each call, so they are deleted in each pass or the final count
        // would be too high.
        deleteTag(ctrl);
        deleteTag(knots);
    }
    std::vector<int> faceEdges;
    int ne = 0;
    PK_ENTITY_t* arr = nullptr;
    ASSERT_EQ(PK_FACE_ask_edges(top, &ne, &arr), 0);
    faceEdges.assign(arr, arr + ne);
    PK_MEMORY_free(arr);
    // The fins follow the loop and the edge query has an order of its own, so both are sorted to
    // compare them as sets.
    std::sort(finEdges.begin(), finEdges.end());
    std::sort(faceEdges.begin(), faceEdges.end());
    EXPECT_EQ(finEdges, faceEdges);

    // Curves go first, then the lists from the inside out. The braced list is filled before its
    // loop starts, so the nested tags are read while the outer lists still exist.
    for (int t : sp) deleteTag(t);
    for (int t : model) deleteTag(t);
    for (int l : {loopList[0], finLoops[0], modelLoops[0], listItems(loops)[0], listItems(fins)[0],
                  listItems(curves)[0], loops, fins, curves, surface})
        deleteTag(l);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(EdspsTrimSurfaceTest, BadInputChangesNothing) {
    const int blk = makeBox(0, 0, 5, 10, 10, 10);
    const int top = faces(blk)[0];
    const int ints = intList({1});
    const int zeroTol = realList(0.0);
    const int live = edsps_live_entity_count();
    // In turn: an unknown token, a list of integers where reals are needed, and a tolerance of
    // zero.
    struct Case {
        int token, datum, fault;
    } cases[] = {{13999, 0, FAULT_BAD_VALUE},
                 {TRIMSURF_OPT_SURFACE_TOL, ints, FAULT_WRONG_CLASS},
                 {TRIMSURF_OPT_CURVE_TOL, zeroTol, FAULT_BAD_VALUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // Outputs start at 0 in each pass, so a loops tag still at 0 shows that the refused call
        // returned nothing.
        int n = 1, surface = 0, pieces = 0, loops = 0, fins = 0, curves = 0, ifail = 0;
        OUTSFA(&top, &n, &c.token, &c.datum, &surface, &pieces, &loops, &fins, &curves, &ifail);
        EXPECT_EQ(ifail, c.fault);
        EXPECT_EQ(loops, 0);
        EXPECT_EQ(edsps_live_entity_count(), live);
    }
    int n = 0, surface = 0, pieces = 0, loops = 0, fins = 0, curves = 0, ifail = 0;
    OUTSFA(&blk, &n, nullptr, nullptr, &surface, &pieces, &loops, &fins, &curves, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS) << "a body is not a face";
    double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
    int line = 0, ctrl = 0, dim = 0;
    CRLICU(p, d, &line, &ifail);
    // The class fault is reported although the remaining outputs are null, and ctrl stays 0.
    OUSPCU(&line, &ctrl, &dim, nullptr, nullptr, nullptr, nullptr, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS);
    EXPECT_EQ(ctrl, 0);

    // A vertex's point is the one IDPOFV gives; a face has none.
    const int vertex = vertices(blk)[0];
    // Both calls must give the same tag, not just a point at the same place.
    PK_ENTITY_t point = 0;
    ASSERT_EQ(PK_VERTEX_ask_point(vertex, &point), 0);
    int same = 0;
    IDPOFV(&vertex, &same, &ifail);
    EXPECT_EQ(point, same);
    EXPECT_EQ(classOf(point), CLASS_POINT);
    EXPECT_EQ(PK_VERTEX_ask_point(top, &point), FAULT_WRONG_CLASS);
    EXPECT_EQ(PK_VERTEX_ask_point(vertex, nullptr), FAULT_NULL_ARGUMENT);
}
