// Wire bodies built edge by edge (skipped entries, identities carried over, a failing scribe that
// takes the partial wire and the remaining sources with it) and the glyphs built on them: the
// arrow outline in its frame and the three-armed point cross.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "edsps/tokens.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mathgeom/suDynArray.h"
#include "modelling/gcGlyph.h"
#include "tests/support/bodyFixtures.h"
#include "tests/support/pointChecks.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using namespace zep::fixtures;
using zep::checks::near;

namespace {

class GlyphTest : public KernelSessionTest {};

double distance(const mgPoint_c& a, const mgPoint_c& b) { return (a - b).len(); }

// True when some edge of the body runs between the two points (either way round).
bool hasEdgeBetween(int bodyTag, const mgPoint_c& a, const mgPoint_c& b) {
    for (int e : edgesOf(bodyTag)) {
        mgPoint_c s, t;
        as<gcEdge_w>(e)->getEndPts(&s, &t);
        if ((near(s, a, 1e-7) && near(t, b, 1e-7)) || (near(s, b, 1e-7) && near(t, a, 1e-7))) return true;
    }
    return false;
}

// Edges 0-1, 1-2 and 2-0 of a right triangle in z = 0, then two edges off it.
std::vector<gcEdge_w*> triangleThenTail() {
    const mgPoint_c p[] = {mgPoint_c(0, 0, 0), mgPoint_c(10, 0, 0), mgPoint_c(0, 10, 0), mgPoint_c(0, 0, 10),
                           mgPoint_c(5, 5, 10)};
    return {gcEdge_w::make(p[0], p[1]), gcEdge_w::make(p[1], p[2]), gcEdge_w::make(p[2], p[0]),
            gcEdge_w::make(p[0], p[3]), gcEdge_w::make(p[3], p[4])};
}

TEST_F(GlyphTest, EwireSkipsNullEntriesAndCarriesIdentities) {
    gcEdge_w* first = gcEdge_w::make(mgPoint_c(0, 0, 0), mgPoint_c(10, 0, 0));
    gcEdge_w* second = gcEdge_w::make(mgPoint_c(10, 0, 0), mgPoint_c(10, 10, 5));
    ASSERT_TRUE(first && second);
    first->assignId(41);
    second->assignId(42);
    gcEdge_w* edges[3] = {first, nullptr, second};
    gcEdge_w* made[3] = {first, first, first};  // overwritten, null entries included
    int index = 7, kind = 7;
    gcBody_w* wire = gcBody_w::makeEwire(3, edges, made, 0, &index, &kind, 1);
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(index, -2);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(bodyType(wire->tag()), edsps::BODY_TYPE_WIRE);
    EXPECT_EQ(edgesOf(wire->tag()).size(), 2u);
    ASSERT_TRUE(made[0] && made[2]);
    EXPECT_EQ(made[1], nullptr);
    EXPECT_EQ(made[0]->getBody(), wire);
    EXPECT_EQ(made[0]->getId(), 41u);
    EXPECT_EQ(made[2]->getId(), 42u);
    // Without delete-sources the sources stay, and parameter 18 is back as it was.
    EXPECT_TRUE(alive(first->tag()) && alive(second->tag()));
    EXPECT_EQ(interfaceParameter(18), 0);
    wire->destroy(0);
    first->destroy();
    second->destroy();
}

// The triangle closes into a sheet, so the fourth edge cannot be scribed onto it: the wire and
// every source still held (the fourth and fifth, the first three were used up) are gone.
TEST_F(GlyphTest, EwireFailureDeletesWireAndRemainingSources) {
    const int live = edsps_live_entity_count();
    std::vector<gcEdge_w*> edges = triangleThenTail();
    std::vector<int> tags;
    for (gcEdge_w* e : edges) {
        ASSERT_NE(e, nullptr);
        tags.push_back(e->tag());
    }
    int index = 0, kind = 0;
    EXPECT_EQ(gcBody_w::makeEwire(5, edges.data(), nullptr, 1, &index, &kind, 0), nullptr);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(kind, 3);
    for (int t : tags) EXPECT_FALSE(alive(t));
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(GlyphTest, EwireOfNoEdgesIsTheMinimumBody) {
    int index = 0, kind = 5;
    gcBody_w* body = gcBody_w::makeEwire(0, nullptr, nullptr, 0, &index, &kind, 0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(bodyType(body->tag()), edsps::BODY_TYPE_MINIMUM);
    EXPECT_EQ(index, -2);
    EXPECT_EQ(kind, 0);
    body->destroy(0);
}

// The outline in the frame: the length 50 / scale, the tip on the point when asked, the side
// across the direction and the frame's z axis (any normal when they are parallel), and seven
// edges joining the points in order; the sources are used up.
TEST_F(GlyphTest, ArrowOutline) {
    struct Case {
        const char* name;
        mgXform_c frame;
        mgUnitVector_c direction;
        int tipAtPoint;
        double length;
    } cases[] = {
        {"plain", mgXform_c(), mgUnitVector_c(1, 0, 0), 0, 50.0},
        {"scale 2, tip on point", mg_ScaleXform(2.0), mgUnitVector_c(1, 1, 0), 1, 25.0},
        {"along the frame's z", mgXform_c(), mgUnitVector_c(0, 0, 1), 0, 50.0},
        {"turned frame", mg_RotateXform(0.5, mgVector_c(1, 0, 0)), mgUnitVector_c(0, 1, 2), 1, 50.0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int live = edsps_live_entity_count();
        mgPoint_c point(3, -4, 5);
        suDynamicArray<mgPoint_c> pts;
        gcBody_w* arrow = gc_makeArrow(c.frame, &point, &c.direction, c.tipAtPoint, &pts);
        ASSERT_NE(arrow, nullptr);
        ASSERT_EQ(pts.getSize(), 7);
        const mgPoint_c base = c.tipAtPoint ? point - c.length * c.direction : point;
        EXPECT_TRUE(near(pts[3], base + c.length * c.direction, 1e-9));
        if (c.tipAtPoint) {
            EXPECT_TRUE(near(pts[3], point, 1e-9));
        }
        mgUnitVector_c z;
        c.frame.getZAxis(&z);
        const mgVector_c side = (pts[0] - pts[6]) * (1.0 / (0.2 * c.length));
        EXPECT_NEAR(side.len(), 1.0, 1e-9);
        EXPECT_NEAR(side % c.direction, 0.0, 1e-9);
        if (!(mgVector_c(c.direction) * z).isNull()) {
            EXPECT_NEAR(side % z, 0.0, 1e-9);
        }
        EXPECT_TRUE(near(pts[0] - base, 0.1 * c.length * side, 1e-9));
        EXPECT_NEAR(distance(pts[2], pts[4]), 0.6 * c.length, 1e-9);
        EXPECT_NEAR(distance(pts[1], pts[5]), 0.2 * c.length, 1e-9);
        EXPECT_TRUE(near(pts[2] - base, 0.7 * c.length * c.direction + 0.3 * c.length * side, 1e-9));
        EXPECT_EQ(bodyType(arrow->tag()), edsps::BODY_TYPE_WIRE) << "a closed wire, not a sheet";
        EXPECT_EQ(verticesOf(arrow->tag()).size(), 7u);
        EXPECT_EQ(interfaceParameter(18), 0);
        ASSERT_EQ(edgesOf(arrow->tag()).size(), 7u);
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(hasEdgeBetween(arrow->tag(), pts[i], pts[(i + 1) % 7])) << i;
        arrow->destroy(0);
        EXPECT_EQ(edsps_live_entity_count(), live);
    }
}

TEST_F(GlyphTest, ArrowRefusesDegenerateFrameAndMissingInput) {
    const int live = edsps_live_entity_count();
    mgPoint_c point(0, 0, 0);
    mgUnitVector_c direction(1, 0, 0);
    suDynamicArray<mgPoint_c> pts;
    mgXform_c flat = mg_ScaleXform(0.0);
    EXPECT_EQ(gc_makeArrow(flat, &point, &direction, 0, &pts), nullptr);
    EXPECT_EQ(gc_makeArrow(mgXform_c(), nullptr, &direction, 0, &pts), nullptr);
    EXPECT_EQ(gc_makeArrow(mgXform_c(), &point, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(pts.getSize(), 0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(GlyphTest, PointCrossHasThreeArmsThroughThePoint) {
    const int live = edsps_live_entity_count();
    const mgPoint_c p(1, 2, 3);
    gcBody_w* cross = gc_makePoint(p, 1.0);
    ASSERT_NE(cross, nullptr);
    const std::vector<int> edges = edgesOf(cross->tag());
    ASSERT_EQ(edges.size(), 3u);
    const mgVector_c axes[] = {mgVector_c(1, 0, 0), mgVector_c(0, 1, 0), mgVector_c(0, 0, 1)};
    for (const mgVector_c& a : axes) EXPECT_TRUE(hasEdgeBetween(cross->tag(), p - a, p + a));
    for (int e : edges) {
        double length = 0.0;
        int fault = 0;
        ASSERT_TRUE(as<gcEdge_w>(e)->getLength(&length, 1e-9, &fault));
        EXPECT_NEAR(length, 2.0, 1e-9);
        EXPECT_EQ(as<gcEdge_w>(e)->getBody(), cross);
    }
    cross->destroy(0);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

} // namespace
