/*
 * Builds small solid and sheet bodies and checks the fins that gcCoEdge_w reports on them. The
 * walk along next, previous and partner is compared with the loop's own fin list, and then a fin's
 * end points, trimmed parameters and evaluation are held against its vertices. Expected directions
 * come from sameDirectionAsEdge: a fin that runs against its edge swaps the edge's ends. Wrappers
 * are compared by pointer, so the checks count on one entity giving one wrapper. The last tests
 * cover a null view, unusable tags, and sheet boundaries, where a fin has no partner.
 */
#include "tests/brep/brepEdgeTestSupport.h"

using namespace brepEdgeTest;

namespace {
class CoEdgeTest : public KernelSessionTest {};

// Every loop of a block and of a block with a hole: next closes the loop, previous undoes next,
// the fins chain end to start, and the partner runs the other way.
TEST_F(CoEdgeTest, LoopsCloseAndFinsChainEndToStart) {
    for (int body : {block(), blockWithHole()}) {
        ASSERT_NE(body, 0);
        for (int face : facesOf(body))
            for (gcLoop_w* loop : loopsOf(face)) {
                // The independent fin list gives the expected order; the walk by next() below has
                // to visit the same fins at the same positions.
                std::vector<gcCoEdge_w*> fins = finsOfLoop(loop);
                ASSERT_FALSE(fins.empty());
                gcCoEdge_w* c = fins[0];
                for (size_t i = 0; i < fins.size(); ++i) {
                    EXPECT_EQ(c, fins[i]);
                    EXPECT_EQ(c->loop(), loop);
                    EXPECT_EQ(c->next()->previous(), c);
                    EXPECT_EQ(c->endVertex(), c->next()->startVertex());
                    gcCoEdge_w* p = c->partner();
                    // Fatal on purpose, because p is dereferenced straight away. In these solids
                    // each edge lies between two fins, so a partner must exist.
                    ASSERT_NE(p, nullptr);
                    EXPECT_EQ(p->partner(), c);
                    EXPECT_EQ(p->edge(), c->edge());
                    EXPECT_NE(p->sameDirectionAsEdge(), c->sameDirectionAsEdge());
                    EXPECT_EQ(p->startVertex(), c->endVertex());
                    c = c->next();
                }
                // After exactly fins.size() steps the walk must be back at the first fin, so the
                // cycle is neither shorter nor longer than the list.
                EXPECT_EQ(c, fins[0]);
            }
    }
}

TEST_F(CoEdgeTest, EndPointsFollowTheFin) {
    int body = block(10.0, 20.0, 30.0);
    for (gcEdge_w* e : edgeWrappers(body)) {
        mgPoint_c es, ee;
        // The result counts the vertices found: 2 here, 0 for the ring edge below, and -1 for an
        // unusable tag.
        ASSERT_EQ(e->getEndPts(&es, &ee), 2);
        gcCoEdge_w* fins[2] = {e->coEdge(), e->coEdge()->partner()};
        for (gcCoEdge_w* c : fins) {
            mgPoint_c s, f;
            EXPECT_EQ(c->getEndPts(&s, &f), 2);
            EXPECT_LT(distance(s, c->startVertex()->point()), 1e-9);
            EXPECT_LT(distance(f, c->endVertex()->point()), 1e-9);
            // The sense picks the end: a fin running with the edge starts at es, its partner
            // running against it starts at ee.
            EXPECT_LT(distance(s, c->sameDirectionAsEdge() ? es : ee), 1e-9);
        }
    }
    // A ring edge's fins: no vertices, and the edge's points are never exchanged.
    int cyl = cylinder(5.0, 20.0);
    gcEdge_w* ring = edgeWrappers(cyl)[0];
    for (gcCoEdge_w* c : {ring->coEdge(), ring->coEdge()->partner()}) {
        EXPECT_EQ(c->startVertex(), nullptr);
        EXPECT_EQ(c->endVertex(), nullptr);
        mgPoint_c s, f;
        EXPECT_EQ(c->getEndPts(&s, &f), 0);
        // Both points are filled in even though the result is 0, and they coincide because the
        // ring is closed.
        EXPECT_LT(distance(s, f), 1e-9);
    }
}

TEST_F(CoEdgeTest, TrimmedParamsAndEvaluationRunWithTheFin) {
    int body = block(10.0, 20.0, 30.0);
    for (gcEdge_w* e : edgeWrappers(body))
        for (gcCoEdge_w* c : {e->coEdge(), e->coEdge()->partner()}) {
            int type = 0, sense = -1;
            double p0[3], p1[3], t0 = 0.0, t1 = 0.0;
            ASSERT_EQ(c->getTrimmedCurveParams(&type, p0, p1, &t0, &t1, &sense), 1);
            EXPECT_EQ(type, 3001);
            // p0 and p1 are the fin's start and end, not the curve's, so t0 and t1 must evaluate
            // to them in that same order.
            mgPoint_c s(p0[0], p0[1], p0[2]), f(p1[0], p1[1], p1[2]);
            EXPECT_LT(distance(s, c->startVertex()->point()), 1e-9);
            EXPECT_LT(distance(f, c->endVertex()->point()), 1e-9);

            // evaluate writes the point first and the derivative after it: six doubles when one
            // derivative is asked, three when none is.
            double at0[6] = {}, at1[3] = {};
            ASSERT_EQ(c->evaluate(t0, at0, 1), 1);
            EXPECT_LT(distance(mgPoint_c(at0[0], at0[1], at0[2]), s), 1e-9);
            // The first derivative points along the fin, from its start to its end.
            mgVector_c along = f - s, d(at0[3], at0[4], at0[5]);
            // % is the dot product. Only its sign is checked, since the derivative's length
            // depends on how the curve is parametrised.
            EXPECT_GT(along % d, 0.0);
            // Without derivatives nothing is negated: the plain curve point.
            ASSERT_EQ(c->evaluate(t1, at1, 0), 1);
            EXPECT_LT(distance(mgPoint_c(at1[0], at1[1], at1[2]), f), 1e-9);
        }
}

TEST_F(CoEdgeTest, NullViewRecognisesNothing) {
    int body = block();
    gcCoEdge_w* c = as<gcBody_w>(body)->getFirstEdge()->coEdge();
    mgPoint_c a, b, m;
    // 99 is a marker: finding 0 afterwards proves that orientation is written even when nothing is
    // recognised.
    unsigned long orientation = 99;
    EXPECT_EQ(c->isEdgeALineOrPointIn2D(nullptr, &a, &b, nullptr, nullptr, nullptr, &orientation), 0);
    EXPECT_EQ(orientation, 0u);
    EXPECT_EQ(c->isEdgeAnArcIn2D(nullptr, &m, &a, &b), 0);
    EXPECT_EQ(c->isTangentEdge(nullptr), 0);
}

TEST_F(CoEdgeTest, BadTagsGiveNeutralResults) {
    int body = block();
    int dead = block();
    deleteEntity(dead);
    int edge = edgesOf(body)[0];
    // Three kinds of unusable tag: zero, a body that has been deleted, and a live entity of
    // another class.
    for (int t : {0, dead, edge}) {
        SCOPED_TRACE(t);
        gcCoEdge_w* c = as<gcCoEdge_w>(t);
        EXPECT_EQ(c->edge(), nullptr);
        EXPECT_EQ(c->loop(), nullptr);
        EXPECT_EQ(c->partner(), nullptr);
        EXPECT_EQ(c->next(), nullptr);
        EXPECT_EQ(c->previous(), nullptr);
        EXPECT_EQ(c->sameDirectionAsEdge(), 0);
        EXPECT_EQ(c->startVertex(), nullptr);
        EXPECT_EQ(c->endVertex(), nullptr);
        EXPECT_EQ(c->getCurve(), nullptr);
        // The marker value shows that a failed getEndPts leaves the caller's point untouched.
        mgPoint_c s(1, 2, 3), f;
        EXPECT_EQ(c->getEndPts(&s, &f), -1);
        EXPECT_EQ(s, mgPoint_c(1, 2, 3));
        int type = 0, sense = 0;
        double p[3], q[3], t0, t1, out[6];
        EXPECT_EQ(c->getTrimmedCurveParams(&type, p, q, &t0, &t1, &sense), 0);
        EXPECT_EQ(c->evaluate(0.0, out, 1), 0);
    }
}
} // namespace

TEST_F(CoEdgeTest, BoundaryFinsOfASheetHaveNoPartnerAndEvaluateWithoutDerivativesAsIs) {
    const int sheet = planarSheet(10.0);
    ASSERT_NE(sheet, 0);
    // The square sheet has a single face whose first loop holds the four boundary fins.
    std::vector<gcCoEdge_w*> fins = finsOfLoop(loopsOf(facesOf(sheet)[0])[0]);
    ASSERT_EQ(fins.size(), 4u);
    for (gcCoEdge_w* c : fins) {
        EXPECT_EQ(c->partner(), nullptr);
        int type = 0, sense = 0;
        double p[3], q[3], t0 = 0, t1 = 0;
        ASSERT_EQ(c->getTrimmedCurveParams(&type, p, q, &t0, &t1, &sense), 1);
        // With no derivative asked only the point comes back, whichever way the fin runs.
        double withOut[3] = {0, 0, 0}, with[6] = {0, 0, 0, 0, 0, 0};
        ASSERT_EQ(c->evaluate(t0, withOut, 0), 1);
        ASSERT_EQ(c->evaluate(t0, with, 1), 1);
        EXPECT_LT(distance(mgPoint_c(withOut[0], withOut[1], withOut[2]), mgPoint_c(p[0], p[1], p[2])), 1e-9);
        // The first derivative points along the fin: from its start towards its end.
        const mgVector_c along = mgPoint_c(q[0], q[1], q[2]) - mgPoint_c(p[0], p[1], p[2]);
        EXPECT_GT(with[3] * along.x() + with[4] * along.y() + with[5] * along.z(), 0.0);
    }
}
