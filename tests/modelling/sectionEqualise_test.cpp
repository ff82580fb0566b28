// Loft sections brought to one edge count on real planar sections: a circle split at the
// extreme points of given directions or at fractions from its section point, a rectangle given
// vertices at the reference slots of a hexagon (hand-worked slot positions), all three at once,
// and the same segment by segment between guide points. Failures leave the section bodies and
// the caller's arrays as they were and nothing behind in the session.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include "geometry/gcCircle.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcSectionCounts.h"
#include "modelling/gcSectionSplit.h"
#include "modelling/gcSectionVertices.h"
#include <cmath>
#include <string>
#include <vector>

using namespace zep::fixtures;

namespace {
const double kPi = std::acos(-1.0);
constexpr double kR = 10.0;
constexpr double kOn = 1e-6;

mgPoint_c onCircle(double angle, double z, double r = kR) {
    return mgPoint_c(r * std::cos(angle), r * std::sin(angle), z);
}
mgPoint_c walkStart(gcEdge_w* e, int sense) {
    mgPoint_c s, t;
    e->getEndPts(&s, &t);
    return sense ? s : t;
}
mgPoint_c walkEnd(gcEdge_w* e, int sense) {
    mgPoint_c s, t;
    e->getEndPts(&s, &t);
    return sense ? t : s;
}
std::string str(const mgPoint_c& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// Planar sheet bounded by the polygon.
int polygonSheet(const std::vector<mgPoint_c>& corners) {
    std::vector<double> xyz;
    for (const mgPoint_c& p : corners) xyz.insert(xyz.end(), {p.x, p.y, p.z});
    int ok = 0;
    gcBody_w* b = gcBody_w::createPlanarTrimSurface(long(corners.size()), xyz.data(), nullptr, &ok);
    return ok && b ? b->tag() : 0;
}
// Disc of radius kR in the plane z about the z axis: one ring edge.
int discSheet(double z) {
    gcCircle_w* c = gcCircle_w::make(mgPoint_c(0, 0, z), mgUnitVector_c(0, 0, 1), kR, nullptr);
    gcBody_w* b = c ? c->makeSheet() : nullptr;
    if (c) c->destroy();
    return b ? b->tag() : 0;
}
std::vector<mgPoint_c> hexagon(double z) {
    std::vector<mgPoint_c> p;
    for (int k = 0; k < 6; ++k) p.push_back(onCircle(k * kPi / 3.0, z));
    return p;
}
// 16 x 4 rectangle walked from (8, -2): chord fractions 0, 0.1, 0.5, 0.6, 1.
std::vector<mgPoint_c> rectangle(double z) {
    return {mgPoint_c(8, -2, z), mgPoint_c(8, 2, z), mgPoint_c(-8, 2, z), mgPoint_c(-8, -2, z)};
}

// The body edge joining a and b, with the sense of walking from a to b.
gcEdge_w* edgeBetween(int body, const mgPoint_c& a, const mgPoint_c& b, int* sense) {
    for (int e : edgesOf(body)) {
        gcEdge_w* edge = as<gcEdge_w>(e);
        mgPoint_c s, t;
        if (edge->getEndPts(&s, &t) != 2) continue;
        if (s.isSame(a, kOn) && t.isSame(b, kOn)) return *sense = 1, edge;
        if (s.isSame(b, kOn) && t.isSame(a, kOn)) return *sense = 0, edge;
    }
    return nullptr;
}
// The sense that walks the disc's ring edge counterclockwise about +z.
int counterclockwise(gcEdge_w* ring) {
    int curveSense = 1;
    ring->getCurveData(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &curveSense, nullptr);
    return curveSense;
}

// Section edge lists as the loft hands them on: per section a count and new[] arrays with room
// for more entries (fillers: null edge, sense 1).
struct SectionLists {
    std::vector<int> counts;
    std::vector<gcEdge_w**> edges;
    std::vector<int*> senses;
    std::vector<mgPoint_c> points;
    SectionLists() = default;
    SectionLists(const SectionLists&) = delete;
    ~SectionLists() {
        for (gcEdge_w** e : edges) delete[] e;
        for (int* s : senses) delete[] s;
    }
    void add(const std::vector<gcEdge_w*>& e, const std::vector<int>& s, int room, const mgPoint_c& point) {
        counts.push_back(int(e.size()));
        edges.push_back(new gcEdge_w*[size_t(room)]());
        senses.push_back(new int[size_t(room)]);
        for (int i = 0; i < room; ++i) senses.back()[i] = 1;
        for (size_t i = 0; i < e.size(); ++i) edges.back()[i] = e[i], senses.back()[i] = s[i];
        points.push_back(point);
    }
    // The polygon sheet's edges walked through its corners in order.
    void addPolygon(int body, const std::vector<mgPoint_c>& corners, int room) {
        std::vector<gcEdge_w*> e;
        std::vector<int> s;
        for (size_t i = 0; i < corners.size(); ++i) {
            int sense = 1;
            e.push_back(edgeBetween(body, corners[i], corners[(i + 1) % corners.size()], &sense));
            s.push_back(sense);
        }
        add(e, s, room, corners[0]);
    }
    void addRing(int disc, int room, const mgPoint_c& point) {
        gcEdge_w* ring = as<gcEdge_w>(edgesOf(disc).at(0));
        add({ring}, {counterclockwise(ring)}, room, point);
    }
    int count() const { return int(counts.size()); }
    gcEdge_w* edge(int j, int i) const { return edges[size_t(j)][i]; }
    int sense(int j, int i) const { return senses[size_t(j)][i]; }
};

// Entries 0 .. starts.size()-1 of section j are live edges walked end to start in a closed chain,
// entry i starting at starts[i].
void expectWalk(const SectionLists& l, int j, const std::vector<mgPoint_c>& starts) {
    const int n = int(starts.size());
    for (int i = 0; i < n; ++i) {
        gcEdge_w* e = l.edge(j, i);
        ASSERT_NE(e, nullptr) << "section " << j << " entry " << i;
        ASSERT_TRUE(e->isValid()) << "section " << j << " entry " << i;
        const mgPoint_c s = walkStart(e, l.sense(j, i));
        EXPECT_TRUE(s.isSame(starts[size_t(i)], kOn))
            << "section " << j << " entry " << i << " starts at " << str(s) << ", not " << str(starts[size_t(i)]);
        gcEdge_w* next = l.edge(j, (i + 1) % n);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(walkEnd(e, l.sense(j, i)).isSame(walkStart(next, l.sense(j, (i + 1) % n)), kOn))
            << "section " << j << " entry " << i << " does not run on into the next";
    }
}

// The session's live entities once the curves and vertex points of the sections' edges have
// their tags (the kernel tags geometry on first ask), so that a later count shows only what an
// operation left behind.
int liveWithGeometryTagged(const SectionLists& l) {
    for (int j = 0; j < l.count(); ++j)
        for (int i = 0; i < l.counts[size_t(j)]; ++i)
            if (gcEdge_w* e = l.edge(j, i)) {
                e->getCurve();
                for (gcVertex_w* v : {e->startVertex(), e->endVertex()})
                    if (v) v->point();
            }
    return edsps_live_entity_count();
}

class SectionEqualiseTest : public KernelSessionTest {};

// ---- Closed section edges ------------------------------------------------------------------

// Four directions +x, +y, -x, -y in walking order split a circle into quarter arcs starting on
// the axes; an existing vertex stands in for the split point nearest to it (on +x, or on -x,
// where the pieces must still come out from the +x point), and a walk against the circle gets
// its pieces in walking order.
TEST_F(SectionEqualiseTest, CircleSplitAtTheExtremePointsOfFourDirections) {
    struct Case {
        const char* name;
        bool counterclockwise;
        double vertexAngle;  // NAN: a ring edge without vertex
    };
    const Case cases[] = {{"ring", true, NAN},
                          {"vertex on +x", true, 0.0},
                          {"vertex on -x", true, kPi},
                          {"walk against the circle", false, NAN},
                          {"against, vertex on -y", false, -kPi / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int disc = discSheet(0.0);
        ASSERT_NE(disc, 0);
        gcEdge_w* ring = as<gcEdge_w>(edgesOf(disc).at(0));
        int vertex = 0;
        if (!std::isnan(c.vertexAngle)) {
            ASSERT_TRUE(ring->splitAtPoint(onCircle(c.vertexAngle, 0.0), nullptr, nullptr));
            ASSERT_EQ(verticesOf(disc).size(), 1u);
            vertex = verticesOf(disc)[0];
        }
        const int ccw = counterclockwise(ring);
        const int sense = c.counterclockwise ? ccw : 1 - ccw;
        const double turn = c.counterclockwise ? kPi / 2 : -kPi / 2;
        std::vector<mgVector_c> dirs;
        std::vector<mgPoint_c> starts;
        for (int i = 0; i < 4; ++i) {
            dirs.push_back(onCircle(i * turn, 0.0, 3.0) - mgPoint_c());
            starts.push_back(onCircle(i * turn, 0.0));
        }
        SectionLists l;
        l.add({ring}, {sense}, 4, starts[0]);
        const int mark = tagMark();
        ASSERT_EQ(gc_splitClosedEdgeByDirections(4, dirs.data(), l.edges[0], l.senses[0]), 1);
        expectWalk(l, 0, starts);
        EXPECT_EQ(edgesOf(disc).size(), 4u);
        EXPECT_EQ(verticesOf(disc).size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(l.sense(0, i), sense);
            EXPECT_NEAR(l.edge(0, i)->curveLength(), kPi * kR / 2, 1e-6);
        }
        if (vertex != 0) {
            EXPECT_TRUE(alive(vertex));
            EXPECT_TRUE(as<gcVertex_w>(vertex)->point().isSame(onCircle(c.vertexAngle, 0.0), kOn));
        }
        EXPECT_TRUE(liveBodiesSince(mark).empty()) << "no safety copy left";
        deleteEntity(disc);
    }
}

// Directions that do not turn with the walk (or repeat a point) cannot split the circle: the
// section is its ring edge again and the safety copy is gone. The fractions then cut it from
// the section point: at 3 pi / 2 the fractions 0.25, 0.5, 0.75 wrap round to 0, pi / 2 and pi.
TEST_F(SectionEqualiseTest, FailedDirectionSplitLeavesTheCircleAndFractionsCutItFromTheSectionPoint) {
    const int disc = discSheet(0.0);
    ASSERT_NE(disc, 0);
    const int mark = tagMark();
    SectionLists l;
    l.addRing(disc, 4, onCircle(3 * kPi / 2, 0.0));
    const int sense = l.sense(0, 0);
    const double turn = sense == counterclockwise(l.edge(0, 0)) ? kPi / 2 : -kPi / 2;
    struct Bad {
        const char* name;
        std::vector<mgVector_c> dirs;
    };
    const Bad bad[] = {
        {"against the walk",
         {mgVector_c(1, 0, 0), onCircle(-turn, 0, 1) - mgPoint_c(), mgVector_c(-1, 0, 0), onCircle(turn, 0, 1) - mgPoint_c()}},
        {"second point repeats the first",
         {mgVector_c(1, 0, 0), mgVector_c(2, 0, 0), mgVector_c(-1, 0, 0), mgVector_c(0, -1, 0)}},
        {"a zero direction", {mgVector_c(1, 0, 0), mgVector_c(), mgVector_c(-1, 0, 0), mgVector_c(0, -1, 0)}}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        const int live = edsps_live_entity_count();
        EXPECT_EQ(gc_splitClosedEdgeByDirections(4, const_cast<mgVector_c*>(b.dirs.data()), l.edges[0], l.senses[0]), 0);
        EXPECT_EQ(edgesOf(disc).size(), 1u);
        EXPECT_TRUE(verticesOf(disc).empty()) << "the ring edge keeps no vertex";
        ASSERT_TRUE(l.edge(0, 0)->isValid());
        EXPECT_EQ(l.edge(0, 0)->getBody()->tag(), disc);
        EXPECT_NEAR(l.edge(0, 0)->curveLength(), 2 * kPi * kR, 1e-6);
        EXPECT_EQ(edsps_live_entity_count(), live);
        EXPECT_TRUE(liveBodiesSince(mark, disc).empty());
    }

    double fractions[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    ASSERT_EQ(gc_splitClosedEdgeByParameters(4, l.points[0], fractions, l.edges[0], l.senses[0]), 1);
    std::vector<mgPoint_c> starts;
    for (int i = 0; i < 4; ++i) starts.push_back(onCircle(3 * kPi / 2 + i * turn, 0.0));
    expectWalk(l, 0, starts);
    EXPECT_EQ(edgesOf(disc).size(), 4u);
    EXPECT_TRUE(liveBodiesSince(mark, disc).empty());
}

// Walking against the circle, the fractions are measured along the walk: 0.1, 0.5, 0.6 of the
// turn clockwise from the section point on +x, so the pieces are 0.1, 0.4, 0.1, 0.4 of it.
TEST_F(SectionEqualiseTest, FractionsOfAReversedCircleRunAlongTheWalk) {
    const int disc = discSheet(5.0);
    ASSERT_NE(disc, 0);
    SectionLists l;
    gcEdge_w* ring = as<gcEdge_w>(edgesOf(disc).at(0));
    l.add({ring}, {1 - counterclockwise(ring)}, 4, onCircle(0.0, 5.0));
    double fractions[] = {0.0, 0.1, 0.5, 0.6, 1.0};
    ASSERT_EQ(gc_splitClosedEdgeByParameters(4, l.points[0], fractions, l.edges[0], l.senses[0]), 1);
    std::vector<mgPoint_c> starts;
    for (int i = 0; i < 4; ++i) starts.push_back(onCircle(-2 * kPi * fractions[i], 5.0));
    expectWalk(l, 0, starts);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(l.edge(0, i)->curveLength(), 2 * kPi * kR * (fractions[i + 1] - fractions[i]), 1e-6) << i;
}

TEST_F(SectionEqualiseTest, SectionCentres) {
    const int disc = discSheet(3.0);
    const int rect = polygonSheet(rectangle(1.0));
    ASSERT_TRUE(disc && rect);
    gcEdge_w* ring = as<gcEdge_w>(edgesOf(disc)[0]);
    EXPECT_TRUE(gc_getSectionCentre(1, &ring).isSame(mgPoint_c(0, 0, 3), kOn));
    SectionLists l;
    l.addPolygon(rect, rectangle(1.0), 4);
    EXPECT_TRUE(gc_getSectionCentre(4, l.edges[0]).isSame(mgPoint_c(0, 0, 1), kOn));
    // One open edge: halfway between its start and its midpoint.
    EXPECT_TRUE(gc_getSectionCentre(1, l.edges[0]).isSame(mgPoint_c(8, -1, 1), kOn));
}

// ---- Vertex insertion -------------------------------------------------------------------------

// Free straight edges of the given lengths along x, walked with the given senses; a reference of
// targetCount equal slots unless given. Each case lists how many pieces every edge becomes.
TEST_F(SectionEqualiseTest, InsertedVerticesFollowTheNearestReferenceSlots) {
    const std::vector<double> sixths = {0, 1 / 6.0, 2 / 6.0, 3 / 6.0, 4 / 6.0, 5 / 6.0, 1};
    struct Case {
        const char* name;
        std::vector<double> own;        // edgeCount + 1 fractions
        std::vector<int> senses;
        std::vector<double> reference;  // 7 fractions
        std::vector<int> pieces;        // per edge
    };
    const Case cases[] = {
        // .3 and .36 both nearest 2/6: the later moves to the next slot; .8 already at 5.
        {"later of two on one slot moves up", {0, .3, .36, .8, 1}, {1, 1, 1, 1}, sixths, {2, 1, 2, 1}},
        // Two edges: no tail repair.
        {"two edges keep the nearest slot", {0, .3, 1}, {1, 1}, sixths, {2, 4}},
        // Three edges: .1 -> 1, .4 -> 2, then the last inner vertex is pulled to slot 5.
        {"last inner vertex pulled to the last slot", {0, .1, .4, 1}, {1, 1, 1}, sixths, {1, 4, 1}},
        // A walk against the first edge, split at walking fractions .2 and .6 of it.
        {"reversed edge in walking order", {0, .5, 1}, {0, 1}, {0, .1, .3, .5, .6, .8, 1}, {3, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = int(c.own.size()) - 1;
        std::vector<gcEdge_w*> edges;
        std::vector<double> lengths;
        for (int k = 0; k < n; ++k) {
            const double length = 60.0 * (c.own[size_t(k) + 1] - c.own[size_t(k)]);
            edges.push_back(gcEdge_w::make(mgPoint_c(0, 10.0 * k, 0), mgPoint_c(length, 10.0 * k, 0)));
            lengths.push_back(length);
        }
        SectionLists l;
        l.add(edges, c.senses, 6, mgPoint_c());
        std::vector<double> own = c.own, ref = c.reference;
        ASSERT_EQ(gc_insertSectionVertices(6, n, l.edges[0], l.senses[0], ref.data(), own.data()), 1);
        int at = 0;
        for (int k = 0; k < n; ++k) {
            const int m = c.pieces[size_t(k)];
            double walked = 0.0;
            mgPoint_c from = c.senses[size_t(k)] ? mgPoint_c(0, 10.0 * k, 0) : mgPoint_c(lengths[size_t(k)], 10.0 * k, 0);
            for (int i = 0; i < m; ++i, ++at) {
                gcEdge_w* piece = l.edge(0, at);
                ASSERT_NE(piece, nullptr) << "edge " << k << " piece " << i;
                EXPECT_EQ(l.sense(0, at), c.senses[size_t(k)]);
                EXPECT_TRUE(walkStart(piece, l.sense(0, at)).isSame(from, kOn)) << "edge " << k << " piece " << i;
                from = walkEnd(piece, l.sense(0, at));
                // The piece spans its reference slot, scaled to the edge's slots.
                const std::vector<double>& r = c.reference;
                const size_t first = size_t(at - i);
                const double share = (r[size_t(at) + 1] - r[size_t(at)]) / (r[first + size_t(m)] - r[first]);
                EXPECT_NEAR(piece->curveLength(), lengths[size_t(k)] * share, 1e-6)
                    << "edge " << k << " piece " << i;
                walked += piece->curveLength();
            }
            EXPECT_NEAR(walked, lengths[size_t(k)], 1e-6);
        }
        EXPECT_EQ(at, 6);
    }
}

// A disc cut into two half circles at -y and +y: the half through +x runs across the circle's
// seam. Against four equal slots each half is halved, the first cut falling on the seam itself,
// walking either way round.
TEST_F(SectionEqualiseTest, HalfCirclesThroughTheSeamHalved) {
    for (const bool ccw : {true, false}) {
        SCOPED_TRACE(ccw ? "counterclockwise" : "clockwise");
        const int disc = discSheet(0.0);
        ASSERT_NE(disc, 0);
        gcEdge_w* ring = as<gcEdge_w>(edgesOf(disc)[0]);
        ASSERT_TRUE(ring->splitAtPoint(onCircle(-kPi / 2, 0), nullptr, nullptr));
        ASSERT_TRUE(ring->splitAtPoint(onCircle(kPi / 2, 0), nullptr, nullptr));
        ASSERT_EQ(edgesOf(disc).size(), 2u);
        gcEdge_w* east = nullptr;  // the half through +x
        gcEdge_w* west = nullptr;
        for (int e : edgesOf(disc)) {
            mgPoint_c mid;
            as<gcEdge_w>(e)->getMidData(&mid, nullptr, nullptr);
            (mid.x > 0 ? east : west) = as<gcEdge_w>(e);
        }
        ASSERT_TRUE(east && west);
        const mgPoint_c south = onCircle(-kPi / 2, 0);
        auto senseFrom = [&](gcEdge_w* e, const mgPoint_c& from) { return walkStart(e, 1).isSame(from, kOn) ? 1 : 0; };
        SectionLists l;
        if (ccw)
            l.add({east, west}, {senseFrom(east, south), senseFrom(west, onCircle(kPi / 2, 0))}, 4, south);
        else
            l.add({west, east}, {senseFrom(west, south), senseFrom(east, onCircle(kPi / 2, 0))}, 4, south);
        double ref[] = {0, .25, .5, .75, 1}, own[] = {0, .5, 1};
        ASSERT_EQ(gc_insertSectionVertices(4, 2, l.edges[0], l.senses[0], ref, own), 1);
        const double turn = ccw ? kPi / 2 : -kPi / 2;
        std::vector<mgPoint_c> starts;
        for (int i = 0; i < 4; ++i) starts.push_back(onCircle(-kPi / 2 + i * turn, 0));
        expectWalk(l, 0, starts);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(l.edge(0, i)->curveLength(), kPi * kR / 2, 1e-6) << i;
        EXPECT_EQ(edgesOf(disc).size(), 4u);
        deleteEntity(disc);
    }
}

// Slots that collide after the repairs leave the section untouched; a split that finds no
// remainder (a reference slot of no length) merges back the vertices made before it.
TEST_F(SectionEqualiseTest, FailedInsertionLeavesTheSectionAsItWas) {
    const int rect = polygonSheet(rectangle(0.0));
    ASSERT_NE(rect, 0);
    struct Case {
        const char* name;
        int target;
        std::vector<double> reference;
        std::vector<double> own;
        int edgeCount;
    };
    const Case cases[] = {
        // .9 and .95 of three edges against four slots: both end on slot 3 after the pull-back.
        {"slot collision", 4, {0, .25, .5, .75, 1}, {0, .9, .95, 1}, 3},
        // The rectangle (.1, .5, .6) against a reference with a repeated fraction: edge 1 takes
        // three pieces over slots 1..4 and its second cut falls on its first.
        {"split without remainder", 6, {0, .15, .3, .3, .65, .85, 1}, {0, .1, .5, .6, 1}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionLists l;
        l.addPolygon(rect, rectangle(0.0), c.target);
        const std::vector<gcEdge_w*> before(l.edges[0], l.edges[0] + c.target);
        const std::vector<int> senses(l.senses[0], l.senses[0] + c.target);
        const int live = liveWithGeometryTagged(l);
        std::vector<double> ref = c.reference, own = c.own;
        EXPECT_EQ(gc_insertSectionVertices(c.target, c.edgeCount, l.edges[0], l.senses[0], ref.data(), own.data()), 0);
        EXPECT_EQ(std::vector<gcEdge_w*>(l.edges[0], l.edges[0] + c.target), before);
        EXPECT_EQ(std::vector<int>(l.senses[0], l.senses[0] + c.target), senses);
        EXPECT_EQ(edgesOf(rect).size(), 4u);
        EXPECT_EQ(verticesOf(rect).size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(l.edge(0, i)->isValid()) << i;
        EXPECT_EQ(edsps_live_entity_count(), live);
    }
}

// ---- Whole sections ---------------------------------------------------------------------------

// A rectangle, a circle and a hexagon of six edges: the rectangle takes the hexagon's slots
// (vertices .1 -> 1, .5 -> 3, .6 -> 4 pulled to 5, so its long sides are halved), the circle
// is cut where the hexagon's vertex directions meet it, the hexagon stays as it is.
TEST_F(SectionEqualiseTest, RectangleCircleAndHexagonEqualisedToSixEdges) {
    const int rect = polygonSheet(rectangle(0.0));
    const int disc = discSheet(20.0);
    const int hex = polygonSheet(hexagon(40.0));
    ASSERT_TRUE(rect && disc && hex);
    SectionLists l;
    l.addPolygon(rect, rectangle(0.0), 6);
    l.addRing(disc, 6, onCircle(0.0, 20.0));
    l.addPolygon(hex, hexagon(40.0), 6);
    const std::vector<gcEdge_w*> hexEdges(l.edges[2], l.edges[2] + 6);

    ASSERT_EQ(gc_equaliseSectionEdgeCounts(3, l.counts.data(), l.points.data(), l.edges.data(), l.senses.data()), 1);
    expectWalk(l, 0, {mgPoint_c(8, -2, 0), mgPoint_c(8, 2, 0), mgPoint_c(0, 2, 0), mgPoint_c(-8, 2, 0),
                      mgPoint_c(-8, 0, 0), mgPoint_c(-8, -2, 0)});
    std::vector<mgPoint_c> circle;
    for (int i = 0; i < 6; ++i) circle.push_back(onCircle(i * kPi / 3, 20.0));
    expectWalk(l, 1, circle);
    expectWalk(l, 2, hexagon(40.0));
    EXPECT_EQ(std::vector<gcEdge_w*>(l.edges[2], l.edges[2] + 6), hexEdges);
    for (int body : {rect, disc, hex}) EXPECT_EQ(edgesOf(body).size(), 6u);
    EXPECT_EQ(l.counts, (std::vector<int>{4, 1, 6})) << "the counts are the caller's to update";

    // Equal sections now: nothing more to split.
    int counts[] = {6, 6, 6};
    const std::vector<gcEdge_w*> rectEdges(l.edges[0], l.edges[0] + 6);
    EXPECT_EQ(gc_equaliseSectionEdgeCounts(3, counts, l.points.data(), l.edges.data(), l.senses.data()), 1);
    EXPECT_EQ(std::vector<gcEdge_w*>(l.edges[0], l.edges[0] + 6), rectEdges);
    EXPECT_EQ(edgesOf(rect).size(), 6u);
}

// A section that cannot be equalised is reported even when a later one succeeds: free edges
// of 90, 5 and 5 against the rectangle's four slots collide on slot 3; the circle after them is
// still cut at the rectangle's corner directions.
TEST_F(SectionEqualiseTest, AnyFailedSectionFailsTheEqualisation) {
    const int disc = discSheet(10.0);
    const int rect = polygonSheet(rectangle(20.0));
    ASSERT_TRUE(disc && rect);
    SectionLists l;
    const std::vector<gcEdge_w*> lines = {gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(90, 0, 0)),
                                          gcEdge_w::make(mgPoint_c(90, 0, 0), mgPoint_c(90, 5, 0)),
                                          gcEdge_w::make(mgPoint_c(90, 5, 0), mgPoint_c(85, 5, 0))};
    l.add(lines, {1, 1, 1}, 4, mgPoint_c(0, 0, 0));
    l.addRing(disc, 4, onCircle(std::atan2(-2.0, 8.0), 10.0));
    l.addPolygon(rect, rectangle(20.0), 4);
    EXPECT_EQ(gc_equaliseSectionEdgeCounts(3, l.counts.data(), l.points.data(), l.edges.data(), l.senses.data()), 0);
    EXPECT_EQ(std::vector<gcEdge_w*>(l.edges[0], l.edges[0] + 3), lines);
    for (gcEdge_w* e : lines) EXPECT_EQ(edgesOf(e->getBody()->tag()).size(), 1u);
    std::vector<mgPoint_c> corners;
    for (const mgPoint_c& c : rectangle(10.0)) corners.push_back(onCircle(std::atan2(c.y, c.x), 10.0));
    expectWalk(l, 1, corners);
    EXPECT_EQ(edgesOf(disc).size(), 4u);
    EXPECT_EQ(gc_equaliseSectionEdgeCounts(0, nullptr, nullptr, nullptr, nullptr), 0);

    // A section with a null entry among its counted edges has no fractions to match.
    SectionLists holed;
    holed.add({lines[0], nullptr}, {1, 1}, 4, mgPoint_c());
    holed.addPolygon(rect, rectangle(20.0), 4);
    EXPECT_EQ(gc_equaliseSectionEdgeCounts(2, holed.counts.data(), holed.points.data(), holed.edges.data(),
                                           holed.senses.data()),
              0);
    EXPECT_EQ(edgesOf(lines[0]->getBody()->tag()).size(), 1u);
}

// ---- Counts and segments ----------------------------------------------------------------------

TEST_F(SectionEqualiseTest, EdgeCountSummaryAndPadding) {
    gcEdge_w* e = gc_wrap<gcEdge_w>(1);  // never read: the summary looks at pointers only
    gcEdge_w* full[] = {e, e, e, e, e, e};
    gcEdge_w* holed[] = {e, nullptr, e, e, e, e};
    struct Case {
        std::vector<int> counts;
        std::vector<gcEdge_w**> edges;
        int matched, max, total, reference;
    };
    const Case cases[] = {{{4, 4, 4}, {full, full, full}, 1, 4, 12, 0},
                          {{4, 0, 4}, {full, nullptr, full}, 1, 4, 8, 0},
                          {{0, 6, 6}, {nullptr, full, full}, 1, 6, 12, 1},
                          {{4, 6, 6}, {full, holed, full}, 0, 6, 16, 2},
                          {{4, 6, 1}, {full, holed, full}, 0, 6, 11, 0}};
    for (const Case& c : cases) {
        std::vector<int> counts = c.counts;
        std::vector<gcEdge_w**> edges = c.edges;
        int max = -1, total = -1, reference = -1;
        EXPECT_EQ(gc_getSectionEdgeCountSummary(3, counts.data(), edges.data(), &max, &total, &reference), c.matched);
        EXPECT_EQ(max, c.max);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(reference, c.reference) << c.counts[0] << c.counts[1] << c.counts[2];
    }

    SectionLists l;
    gcEdge_w* a = gc_wrap<gcEdge_w>(11);
    gcEdge_w* b = gc_wrap<gcEdge_w>(12);
    l.add({a, b}, {0, 1}, 2, mgPoint_c());
    l.add({}, {}, 1, mgPoint_c());
    l.add({a, b, a, b, a, b, a}, {1, 1, 1, 1, 1, 1, 0}, 7, mgPoint_c());
    gcEdge_w** untouched = l.edges[2];
    gc_padSectionEdgeLists(3, 5, l.counts.data(), l.edges.data(), l.senses.data());
    EXPECT_EQ(std::vector<gcEdge_w*>(l.edges[0], l.edges[0] + 5), (std::vector<gcEdge_w*>{a, b, nullptr, nullptr, nullptr}));
    EXPECT_EQ(std::vector<int>(l.senses[0], l.senses[0] + 5), (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_EQ(l.edges[2], untouched) << "a longer section keeps all its edges";
    EXPECT_EQ(l.counts, (std::vector<int>{2, 0, 7}));
}

// Guide points at the rectangle's corners 0 and 2 and the hexagon's vertices 0 and 3: each half
// of the rectangle is matched to a half of the hexagon, so both long sides are halved (unlike
// the whole-loop equalisation); one segment is the whole-loop equalisation.
TEST_F(SectionEqualiseTest, SegmentsEqualisedBetweenGuidePoints) {
    const int rect = polygonSheet(rectangle(0.0));
    const int hex = polygonSheet(hexagon(40.0));
    ASSERT_TRUE(rect && hex);
    SectionLists l;
    l.addPolygon(rect, rectangle(0.0), 6);
    l.addPolygon(hex, hexagon(40.0), 6);
    int rectStarts[] = {0, 2, 4}, hexStarts[] = {0, 3, 6};
    int* starts[] = {rectStarts, hexStarts};
    int newCount = -1;
    ASSERT_EQ(gc_equaliseSectionEdgesBySegments(2, 2, l.counts.data(), l.edges.data(), l.senses.data(), starts,
                                                l.points.data(), &newCount),
              1);
    EXPECT_EQ(newCount, 6);
    expectWalk(l, 0, {mgPoint_c(8, -2, 0), mgPoint_c(8, 2, 0), mgPoint_c(0, 2, 0), mgPoint_c(-8, 2, 0),
                      mgPoint_c(-8, -2, 0), mgPoint_c(0, -2, 0)});
    expectWalk(l, 1, hexagon(40.0));

    const int rect2 = polygonSheet(rectangle(5.0));
    const int hex2 = polygonSheet(hexagon(45.0));
    SectionLists one;
    one.addPolygon(rect2, rectangle(5.0), 6);
    one.addPolygon(hex2, hexagon(45.0), 6);
    newCount = -1;
    ASSERT_EQ(gc_equaliseSectionEdgesBySegments(2, 1, one.counts.data(), one.edges.data(), one.senses.data(), nullptr,
                                                one.points.data(), &newCount),
              1);
    EXPECT_EQ(newCount, -1);
    expectWalk(one, 0, {mgPoint_c(8, -2, 5), mgPoint_c(8, 2, 5), mgPoint_c(0, 2, 5), mgPoint_c(-8, 2, 5),
                        mgPoint_c(-8, 0, 5), mgPoint_c(-8, -2, 5)});
}

// The first segment splits the rectangle; the second cannot be equalised (three edges of
// 18, 1, 1 against four equal ones collide on one slot): the caller's arrays stay as they were
// and the rectangle is merged back to four edges.
TEST_F(SectionEqualiseTest, FailedSegmentMergesBackEarlierSegments) {
    const int rect = polygonSheet(rectangle(0.0));
    const int quad = polygonSheet({mgPoint_c(0, 0, 0), mgPoint_c(18, 0, 0), mgPoint_c(18, 1, 0), mgPoint_c(17, 1, 0)});
    ASSERT_TRUE(rect && quad);
    SectionLists rl, ql;
    rl.addPolygon(rect, rectangle(0.0), 4);
    ql.addPolygon(quad, {mgPoint_c(0, 0, 0), mgPoint_c(18, 0, 0), mgPoint_c(18, 1, 0), mgPoint_c(17, 1, 0)}, 4);
    SectionLists l;
    l.add({rl.edge(0, 0), rl.edge(0, 1), ql.edge(0, 0), ql.edge(0, 1), ql.edge(0, 2)},
          {rl.sense(0, 0), rl.sense(0, 1), ql.sense(0, 0), ql.sense(0, 1), ql.sense(0, 2)}, 7, mgPoint_c(8, -2, 0));
    std::vector<gcEdge_w*> lines;
    for (int k = 0; k < 7; ++k) lines.push_back(gcEdge_w::make(onCircle(k * 2 * kPi / 7, 30), onCircle((k + 1) * 2 * kPi / 7, 30)));
    l.add(lines, std::vector<int>(7, 1), 7, onCircle(0, 30));
    int aStarts[] = {0, 2, 5}, bStarts[] = {0, 3, 7};
    int* starts[] = {aStarts, bStarts};
    gcEdge_w** arrays[] = {l.edges[0], l.edges[1]};
    const std::vector<gcEdge_w*> before(l.edges[0], l.edges[0] + 7);
    const int live = liveWithGeometryTagged(l);
    int newCount = -1;
    EXPECT_EQ(gc_equaliseSectionEdgesBySegments(2, 2, l.counts.data(), l.edges.data(), l.senses.data(), starts,
                                                l.points.data(), &newCount),
              0);
    EXPECT_EQ(newCount, -1);
    EXPECT_EQ(l.edges[0], arrays[0]);
    EXPECT_EQ(l.edges[1], arrays[1]);
    EXPECT_EQ(std::vector<gcEdge_w*>(l.edges[0], l.edges[0] + 7), before);
    EXPECT_EQ(edgesOf(rect).size(), 4u);
    EXPECT_EQ(edgesOf(quad).size(), 4u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(l.edge(0, i)->isValid()) << i;
    EXPECT_EQ(edsps_live_entity_count(), live);
}
} // namespace
