// Bodies prepared for the host's IGES writer: faces that close on themselves or reach over their
// surface's seam are split on a copy (the source untouched, the volume kept), and faces come out
// as trimmed-surface arrays in the writer's layout.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "tests/support/bodyFixtures.h"
#include "edsps/ki.h"
#include "edsps/testSeam.h"
#include "edsps/tokens.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace zep::fixtures;

namespace {

constexpr double kPi = 3.14159265358979323846;

class IgesTest : public KernelSessionTest {};

std::vector<gcFace_w*> cylindricalFaces(int body) {
    std::vector<gcFace_w*> out;
    for (int f : facesOf(body))
        if (as<gcFace_w>(f)->isCylindrical()) out.push_back(as<gcFace_w>(f));
    return out;
}

double uSpan(gcFace_w* face) {
    double u[2] = {0, 0}, v[2] = {0, 0};
    int f = gc_tagOf(face), ifail = 0;
    gc_kernelCall([&] { ENPBEN(&f, u, v, &ifail); });
    EXPECT_EQ(ifail, 0);
    return std::fabs(u[1] - u[0]);
}

// The host's arrays for getTrimSurfRepArrays, with room for every face the tests use.
struct TrimArrays {
    int loopCap = 8, curveCap = 32, knotCap = 1024, ctrlCap = 2048, sampleCap = 20000;
    std::vector<int> perLoop = std::vector<int>(8), orders = std::vector<int>(32), periodic = std::vector<int>(32),
                     dims = std::vector<int>(32), counts = std::vector<int>(32);
    std::vector<double> knots = std::vector<double>(1024), ctrl = std::vector<double>(2048);
    std::vector<double> uKnots = std::vector<double>(36500), vKnots = std::vector<double>(36500),
                        net = std::vector<double>(456250), samples = std::vector<double>(20000);
    std::vector<gcEdge_w*> edges = std::vector<gcEdge_w*>(32);
    std::vector<gcTopEnt_w*> owners = std::vector<gcTopEnt_w*>(32);
    int nPieces = -1, piece = 1, nLoops = -1, nCurves = -1, surfDim = 0, uOrder = 0, vOrder = 0, uCount = 0,
        vCount = 0, uPeriodic = -1, vPeriodic = -1;

    int read(gcFace_w* face, int withSurface, int withSamples) {
        return face->getTrimSurfRepArrays(loopCap, curveCap, knotCap, ctrlCap, withSurface, 1e-5, perLoop.data(),
                                          orders.data(), periodic.data(), dims.data(), counts.data(), knots.data(),
                                          ctrl.data(), nPieces, piece, nLoops, nCurves, surfDim, uOrder, vOrder,
                                          uCount, vCount, uKnots.data(), vKnots.data(), net.data(), uPeriodic,
                                          vPeriodic, edges.data(), owners.data(), withSamples, sampleCap,
                                          samples.data(), 0);
    }
    // The samples of curve k: (u, v, du, dv) records.
    std::vector<std::vector<double>> samplesOf(int k) const {
        size_t at = 0;
        for (int i = 0; i < k; ++i) at += 1 + 4 * size_t(samples[at]);
        std::vector<std::vector<double>> out;
        for (int i = 0; i < int(samples[at]); ++i)
            out.push_back({samples[at + 1 + 4 * size_t(i)], samples[at + 2 + 4 * size_t(i)],
                           samples[at + 3 + 4 * size_t(i)], samples[at + 4 + 4 * size_t(i)]});
        return out;
    }
};

std::set<int> edgeTagsOf(gcFace_w* face) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    face->getEdges(&n, &edges);
    std::set<int> out;
    for (int i = 0; i < n; ++i) out.insert(gc_tagOf(edges[i]));
    gc_MemoryFree(edges);
    return out;
}

mgPoint_c surfacePoint(gcFace_w* face, double u, double v) {
    int s = gc_tagOf(face->getSurface()), zero = 0, ifail = 0;
    double p[3] = {};
    gc_kernelCall([&] { ENPOPS(&s, &u, &v, &zero, &zero, &zero, &zero, p, &ifail); });
    EXPECT_EQ(ifail, 0);
    return mgPoint_c(p[0], p[1], p[2]);
}

} // namespace

// A full cylinder: its side closes on itself in u (the caps do not). The copy for export has
// the side in two faces of half a turn each, neither closing on itself; the volume is the
// same and the source keeps its three faces. Nothing else is left behind.
TEST_F(IgesTest, CopyForIgesSplitsAFullCylinder) {
    const int cyl = cylinder(5.0, 20.0);
    const std::vector<gcFace_w*> sides = cylindricalFaces(cyl);
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(sides[0]->isUClosedPeriodic(), 1);
    EXPECT_EQ(sides[0]->isVClosedPeriodic(), 0);
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->isPlanar()) {
            EXPECT_EQ(as<gcFace_w>(f)->isUClosedPeriodic(), 0);
        }
    const int live = edsps_live_entity_count();

    gcBody_w* copy = body(cyl)->copyForIges();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(facesOf(cyl).size(), 3u);
    EXPECT_EQ(facesOf(gc_tagOf(copy)).size(), 4u);
    const std::vector<gcFace_w*> halves = cylindricalFaces(gc_tagOf(copy));
    ASSERT_EQ(halves.size(), 2u);
    for (gcFace_w* h : halves) {
        EXPECT_EQ(h->isUClosedPeriodic(), 0);
        EXPECT_EQ(h->straddlesSurfaceSeam(nullptr, nullptr, nullptr, nullptr), gcFaceWithinSeam);
        EXPECT_NEAR(uSpan(h), kPi, 1e-9);
    }
    EXPECT_EQ(copy->check(), 0);
    EXPECT_NEAR(volumeOf(copy), kPi * 25.0 * 20.0, 1e-6);
    EXPECT_NEAR(volumeOf(cyl), volumeOf(copy), 1e-9);
    copy->destroy();
    EXPECT_EQ(edsps_live_entity_count(), live);
}

// A ring (a disc turned a full turn about an axis beside it): one face closed round both its
// directions, which the kernel stand-in cannot split (its splitter goes wrong there, and the
// scribe refuses rather than hand back a bad body). The copy keeps the face whole and valid,
// with the volume 2 pi^2 R r^2; the source is untouched.
TEST_F(IgesTest, AFaceThatCannotBeSplitStaysWhole) {
    double centre[3] = {10, 0, 0}, normal[3] = {0, 1, 0}, radius = 2, start[3] = {12, 0, 0};
    int circle = 0, ring = 0, edges = 0, faces = 0, ifail = 0;
    gc_kernelCall([&] { CRCICU(centre, normal, &radius, &circle, &ifail); });
    ASSERT_EQ(ifail, 0);
    double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, turn = 2 * kPi;
    gc_kernelCall([&] { CRMINO(origin, &ring, &ifail); });
    gc_kernelCall([&] { SCRIBE(&ring, &circle, start, start, &edges, &faces, &ifail); });
    ASSERT_EQ(ifail, 0);
    int lateral = 0, sources = 0, count = 0, state = 0;
    gc_kernelCall([&] { SWIENT(&ring, origin, axis, &turn, &lateral, &sources, &count, &state, &ifail); });
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(state, edsps::SWEEP_OK);
    for (int list : {edges, faces, lateral, sources}) deleteEntity(list);
    deleteEntity(circle);
    ASSERT_EQ(facesOf(ring).size(), 1u);
    gcFace_w* whole = as<gcFace_w>(facesOf(ring)[0]);
    EXPECT_EQ(whole->isUClosedPeriodic(), 1);
    const double volume = 2 * kPi * kPi * 10.0 * 4.0;
    const int live = edsps_live_entity_count();

    gcBody_w* copy = body(ring)->copyForIges();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(facesOf(gc_tagOf(copy)).size(), 1u);
    EXPECT_EQ(copy->check(), 0);
    EXPECT_NEAR(volumeOf(copy), volume, 1e-6);
    EXPECT_EQ(facesOf(ring).size(), 1u);
    copy->destroy();
    EXPECT_EQ(edsps_live_entity_count(), live);
}

// The isolines themselves: along the seam of the full side nothing is made (0); across the
// middle the side splits (1) with one new face and one new edge.
TEST_F(IgesTest, IsolinesSplitOnlyAcrossTheFace) {
    const int cyl = cylinder(5.0, 20.0);
    gcFace_w* side = cylindricalFaces(cyl)[0];
    gcEntityList_c faces, edges;
    EXPECT_EQ(side->scribeUIsoline(0.0, faces, &edges), 0);
    EXPECT_EQ(faces.count(), 0);
    EXPECT_EQ(edges.count(), 0);
    EXPECT_EQ(side->scribeUIsoline(kPi, faces, &edges), 1);
    EXPECT_EQ(faces.count(), 1);
    EXPECT_EQ(edges.count(), 1);
    EXPECT_EQ(facesOf(cyl).size(), 4u);
    // A v-isoline round one half: the half splits into a lower and an upper band.
    gcEntityList_c* none = nullptr;
    EXPECT_EQ(side->scribeVIsoline(10.0, *none, nullptr, 0), 1);
    EXPECT_EQ(facesOf(cyl).size(), 5u);
    EXPECT_EQ(body(cyl)->check(), 0);
    EXPECT_NEAR(volumeOf(cyl), kPi * 25.0 * 20.0, 1e-6);
}

// FaceForIges with the side and a cap: the side's new piece, then the side, then the cap, all
// faces of the copy; the source body is not changed.
TEST_F(IgesTest, FaceForIgesListsThePiecesBeforeEachFace) {
    const int cyl = cylinder(5.0, 20.0);
    gcFace_w* side = cylindricalFaces(cyl)[0];
    gcFace_w* cap = nullptr;
    for (int f : facesOf(cyl))
        if (as<gcFace_w>(f)->isPlanar() && !cap) cap = as<gcFace_w>(f);
    gcEntityList_c chosen, out;
    chosen.add(side);
    chosen.add(cap);
    gcBody_w* copy = body(cyl)->FaceForIges(&chosen, out);
    ASSERT_NE(copy, nullptr);
    const std::vector<int> copyFaces = facesOf(gc_tagOf(copy));
    ASSERT_EQ(out.count(), 3);
    const std::vector<int> sourceFaces = facesOf(cyl);
    const size_t sideAt = size_t(std::find(sourceFaces.begin(), sourceFaces.end(), gc_tagOf(side)) - sourceFaces.begin());
    const size_t capAt = size_t(std::find(sourceFaces.begin(), sourceFaces.end(), gc_tagOf(cap)) - sourceFaces.begin());
    EXPECT_EQ(gc_tagOf(out.getAt(1)), copyFaces[sideAt]);
    EXPECT_EQ(gc_tagOf(out.getAt(2)), copyFaces[capAt]);
    EXPECT_TRUE(static_cast<gcFace_w*>(out.getAt(0))->isCylindrical());
    EXPECT_NE(out.getAt(0), out.getAt(1));
    for (int i = 0; i < out.count(); ++i)
        EXPECT_NE(std::find(copyFaces.begin(), copyFaces.end(), gc_tagOf(out.getAt(i))), copyFaces.end()) << i;
    EXPECT_EQ(facesOf(cyl).size(), 3u);
    copy->destroy();
}

// A block's planar face: one loop of four order-2 curves, order + count knots each, two
// samples each (2.01 stored) running along the face's edges; the four edges the face has;
// the plane as a 2 x 2 B-surface. Nothing is left behind.
TEST_F(IgesTest, TrimmedArraysOfABlockFace) {
    const int blk = block(10.0, 20.0, 30.0);
    gcFace_w* top = as<gcFace_w>(flatFaceAt(blk, 2, 15.0));
    ASSERT_NE(top, nullptr);
    // The first read derives the body's loops, fins and vertex points, which live on with it.
    ASSERT_EQ(TrimArrays().read(top, 1, 1), 1);
    const int live = edsps_live_entity_count();
    TrimArrays a;
    ASSERT_EQ(a.read(top, 1, 1), 1);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_EQ(a.nPieces, 1);
    EXPECT_EQ(a.piece, 1);
    ASSERT_EQ(a.nLoops, 1);
    ASSERT_EQ(a.nCurves, 4);
    EXPECT_EQ(a.perLoop[0], 4);
    EXPECT_EQ(a.surfDim, 3);
    EXPECT_EQ(a.uOrder, 2);
    EXPECT_EQ(a.vOrder, 2);
    EXPECT_EQ(a.uCount * a.vCount, 4);
    std::set<int> listed;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.orders[size_t(k)], 2) << k;
        EXPECT_EQ(a.counts[size_t(k)], 2) << k;
        EXPECT_EQ(a.dims[size_t(k)], 2) << k;
        EXPECT_EQ(a.periodic[size_t(k)], 0) << k;
        ASSERT_NE(a.edges[size_t(k)], nullptr) << k;
        EXPECT_EQ(a.owners[size_t(k)], a.edges[size_t(k)]) << k;
        listed.insert(gc_tagOf(a.edges[size_t(k)]));
        const std::vector<std::vector<double>> s = a.samplesOf(k);
        ASSERT_EQ(s.size(), 2u) << k;
        for (const std::vector<double>& rec : s) {
            const mgPoint_c p = surfacePoint(top, rec[0], rec[1]);
            EXPECT_TRUE(a.edges[size_t(k)]->isPointOn(p, 1e-7)) << k;
        }
    }
    EXPECT_NEAR(a.samples[0], 2.01, 1e-12);
    EXPECT_EQ(listed, edgeTagsOf(top));
    // Consecutive curves meet end to start in parameter space.
    for (int k = 0; k < 4; ++k) {
        const std::vector<double> end = a.samplesOf(k).back(), next = a.samplesOf((k + 1) % 4).front();
        EXPECT_NEAR(end[0], next[0], 1e-9) << k;
        EXPECT_NEAR(end[1], next[1], 1e-9) << k;
    }
}

// A face with a hole gives two loops, the edges listed in the curves' order; a half-cylinder
// face of the split copy comes out as one loop of four curves on its B-surface.
TEST_F(IgesTest, TrimmedArraysOfAHoledFaceAndACylinder) {
    const int holed = blockWithHole();
    gcFace_w* top = as<gcFace_w>(flatFaceAt(holed, 2, 5.0));
    ASSERT_NE(top, nullptr);
    TrimArrays a;
    ASSERT_EQ(a.read(top, 0, 0), 1);
    ASSERT_EQ(a.nLoops, 2);
    EXPECT_EQ(a.perLoop[0] + a.perLoop[1], a.nCurves);
    std::set<int> listed;
    for (int k = 0; k < a.nCurves; ++k) {
        ASSERT_NE(a.edges[size_t(k)], nullptr);
        listed.insert(gc_tagOf(a.edges[size_t(k)]));
    }
    EXPECT_EQ(listed, edgeTagsOf(top));
    EXPECT_EQ(a.perLoop[0], 4) << "the outer loop first";

    const int cyl = cylinder(5.0, 20.0);
    gcBody_w* copy = body(cyl)->copyForIges();
    ASSERT_NE(copy, nullptr);
    for (gcFace_w* half : cylindricalFaces(gc_tagOf(copy))) ASSERT_EQ(TrimArrays().read(half, 1, 1), 1);
    int live = edsps_live_entity_count();
    for (gcFace_w* half : cylindricalFaces(gc_tagOf(copy))) {
        TrimArrays c;
        ASSERT_EQ(c.read(half, 1, 1), 1);
        EXPECT_EQ(edsps_live_entity_count(), live);
        ASSERT_EQ(c.nLoops, 1);
        ASSERT_EQ(c.nCurves, 4);
        EXPECT_GE(c.surfDim, 3);
        for (int k = 0; k < 4; ++k) {
            ASSERT_NE(c.edges[size_t(k)], nullptr) << k;
            for (const std::vector<double>& rec : c.samplesOf(k)) {
                const mgPoint_c p = surfacePoint(half, rec[0], rec[1]);
                EXPECT_TRUE(c.edges[size_t(k)]->isPointOn(p, 1e-6)) << k;
            }
        }
        live = edsps_live_entity_count();  // the checks above made the surface's own entities
    }
    copy->destroy();
}

// Refusals: one curve fewer than the face has, too few knots, a sample array too small for the
// first curve's samples: 0, and nothing left behind. A piece number the kernel did not give
// comes back as 1.
TEST_F(IgesTest, TrimmedArraysRefuseShortArrays) {
    const int blk = block();
    gcFace_w* top = as<gcFace_w>(flatFaceAt(blk, 2, 15.0));
    ASSERT_EQ(TrimArrays().read(top, 1, 1), 1);
    const int live = edsps_live_entity_count();
    struct Case {
        const char* name;
        int curves, knots, samples;
    } cases[] = {{"curves", 3, 1024, 20000}, {"knots", 32, 15, 20000}, {"samples", 32, 1024, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrimArrays a;
        a.curveCap = c.curves;
        a.knotCap = c.knots;
        a.sampleCap = c.samples;
        a.samples[0] = -7.0;
        EXPECT_EQ(a.read(top, 0, 1), 0);
        EXPECT_EQ(a.samples[0], -7.0) << "no samples written";
        EXPECT_EQ(edsps_live_entity_count(), live);
    }
    TrimArrays a;
    a.piece = 5;
    ASSERT_EQ(a.read(top, 0, 0), 1);
    EXPECT_EQ(a.piece, 1);
    EXPECT_EQ(edsps_live_entity_count(), live);
}



// A null or dead face and a null body give the failure values and leave nothing behind.
TEST_F(IgesTest, NullAndDeadEntitiesGiveTheFailureValues) {
    const int dead = deadFaceTag();
    const int deadBody = block();
    deleteEntity(deadBody);
    const int live = edsps_live_entity_count();
    for (int tag : {0, dead}) {
        SCOPED_TRACE(tag);
        gcFace_w* f = as<gcFace_w>(tag);
        EXPECT_EQ(f->isUClosedPeriodic(), 0);
        EXPECT_EQ(f->isVClosedPeriodic(), 0);
        EXPECT_EQ(f->straddlesSurfaceSeam(nullptr, nullptr, nullptr, nullptr), gcFaceWithinSeam);
        gcEntityList_c faces;
        EXPECT_EQ(f->scribeUIsoline(1.0, faces, nullptr), 0);
        EXPECT_EQ(f->scribeVIsoline(1.0, faces, nullptr, 1), 0);
        EXPECT_EQ(faces.count(), 0);
        TrimArrays a;
        EXPECT_EQ(a.read(f, 1, 1), 0);
    }
    for (int tag : std::vector<int>{0, deadBody}) {
        gcEntityList_c out;
        EXPECT_EQ(body(tag)->copyForIges(), nullptr);
        EXPECT_EQ(body(tag)->FaceForIges(nullptr, out), nullptr);
    }
    EXPECT_EQ(edsps_live_entity_count(), live);
}
