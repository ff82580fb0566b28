// Topology walks on real bodies: loops, fins, shells and regions, their counts and links,
// winding loops and ring edges, face sense, and tags kept through the commit step.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace edspstest;

namespace {

std::vector<int> take(int n, int* arr) {
    std::vector<int> v(arr, arr + n);
    PK_MEMORY_free(arr);
    return v;
}

#define ARRAY_OF(call_prefix, entity)                                   \
    [&] {                                                               \
        int n_ = -1;                                                    \
        int* a_ = nullptr;                                              \
        EXPECT_EQ(0, call_prefix(entity, &n_, &a_));                    \
        return take(n_, a_);                                            \
    }()

std::vector<int> loopsOf(int face) { return ARRAY_OF(PK_FACE_ask_loops, face); }
std::vector<int> finsOf(int loop) { return ARRAY_OF(PK_LOOP_ask_fins, loop); }
std::vector<int> edgeFins(int edge) { return ARRAY_OF(PK_EDGE_ask_fins, edge); }
std::vector<int> bodyLoops(int body) { return ARRAY_OF(PK_BODY_ask_loops, body); }
std::vector<int> bodyFins(int body) { return ARRAY_OF(PK_BODY_ask_fins, body); }
std::vector<int> shellsOf(int body) { return ARRAY_OF(PK_BODY_ask_shells, body); }
std::vector<int> regionsOf(int body) { return ARRAY_OF(PK_BODY_ask_regions, body); }

int loopType(int loop) {
    int t = 0, ifail = -1;
    ENLOTY(&loop, &t, &ifail);
    EXPECT_EQ(0, ifail);
    return t;
}

// Start vertex of a fin as it runs (0 for a ring edge).
int finStart(int fin) {
    int edge = 0, positive = 0, v[2] = {0, 0};
    EXPECT_EQ(0, PK_FIN_ask_edge(fin, &edge));
    EXPECT_EQ(0, PK_FIN_is_positive(fin, &positive));
    EXPECT_EQ(0, PK_EDGE_ask_vertices(edge, v));
    return positive ? v[0] : v[1];
}
int finEnd(int fin) {
    int edge = 0, positive = 0, v[2] = {0, 0};
    EXPECT_EQ(0, PK_FIN_ask_edge(fin, &edge));
    EXPECT_EQ(0, PK_FIN_is_positive(fin, &positive));
    EXPECT_EQ(0, PK_EDGE_ask_vertices(edge, v));
    return positive ? v[1] : v[0];
}

struct Counts {
    int v, e, f, l, rings;
};
Counts countsOf(int body) {
    Counts c{int(vertices(body).size()), int(edges(body).size()), int(faces(body).size()),
             int(bodyLoops(body).size()), 0};
    for (int e : edges(body)) {
        int v[2] = {-1, -1};
        EXPECT_EQ(0, PK_EDGE_ask_vertices(e, v));
        if (v[0] == 0 && v[1] == 0) ++c.rings;
    }
    return c;
}
// Euler-Poincare with ring edges counted as carrying one vertex: V + R - E + 2F - L = 2(S - G).
int eulerLeft(const Counts& c) { return c.v + c.rings - c.e + 2 * c.f - c.l; }

// Every loop: fins chain end to start, each fin names its loop and face; every shown edge of
// a solid has one positive and one negative fin.
void checkLoopsAndFins(int body) {
    for (int face : faces(body))
        for (int loop : loopsOf(face)) {
            int lf = 0;
            EXPECT_EQ(0, PK_LOOP_ask_face(loop, &lf));
            EXPECT_EQ(face, lf);
            std::vector<int> fins = finsOf(loop);
            for (size_t i = 0; i < fins.size(); ++i) {
                int l = 0, next = 0, prev = 0;
                EXPECT_EQ(0, PK_FIN_ask_loop(fins[i], &l));
                EXPECT_EQ(loop, l);
                EXPECT_EQ(0, PK_FIN_ask_next_in_loop(fins[i], &next));
                EXPECT_EQ(fins[(i + 1) % fins.size()], next);
                EXPECT_EQ(0, PK_FIN_ask_previous_in_loop(next, &prev));
                EXPECT_EQ(fins[i], prev);
                EXPECT_EQ(finEnd(fins[i]), finStart(next)) << "fins do not chain in loop " << loop;
            }
        }
}

// Per face in kernel order: each loop's type and its fins' edge positions and senses, to tell
// two bodies' loops apart by what they are, not by their tags.
std::vector<int> loopLayout(int body) {
    std::vector<int> es = edges(body), out;
    for (int face : faces(body))
        for (int loop : loopsOf(face)) {
            out.push_back(loopType(loop));
            for (int fin : finsOf(loop)) {
                int edge = 0, positive = 0;
                EXPECT_EQ(0, PK_FIN_ask_edge(fin, &edge));
                EXPECT_EQ(0, PK_FIN_is_positive(fin, &positive));
                out.push_back(int(std::find(es.begin(), es.end(), edge) - es.begin()) * 2 + positive);
            }
            out.push_back(-1);
        }
    return out;
}

// Subtracts tool from body; the step must succeed.
void subtractTool(int body, int tool) {
    int nopts = 1, opt = edsps::BOOL_SUBTRACT, data = 0, results = 0, nres = 0, ifail = -1;
    BOPBYS(&body, &tool, &nopts, &opt, &data, &results, &nres, &ifail);
    ASSERT_EQ(0, ifail);
}

}  // namespace

class TopologyTest : public RecordedSessionTest {};

TEST_F(TopologyTest, BlockWalkCountsLinksAndEuler) {
    int body = makeBox(0, 0, 0, 2, 3, 4);
    Counts c = countsOf(body);
    EXPECT_EQ(8, c.v);
    EXPECT_EQ(12, c.e);
    EXPECT_EQ(6, c.f);
    EXPECT_EQ(6, c.l);
    EXPECT_EQ(2, eulerLeft(c));
    EXPECT_EQ(24u, bodyFins(body).size());
    for (int face : faces(body)) {
        std::vector<int> l = loopsOf(face);
        ASSERT_EQ(1u, l.size());
        EXPECT_EQ(edsps::LOOP_TYPE_OUTER, loopType(l[0]));
        EXPECT_EQ(4u, finsOf(l[0]).size());
        int first = 0;
        EXPECT_EQ(0, PK_FACE_ask_first_loop(face, &first));
        EXPECT_EQ(l[0], first);
    }
    for (int e : edges(body)) {
        std::vector<int> fins = edgeFins(e);
        ASSERT_EQ(2u, fins.size());
        int p0 = 0, p1 = 0, partner = 0;
        PK_FIN_is_positive(fins[0], &p0);
        PK_FIN_is_positive(fins[1], &p1);
        EXPECT_NE(p0, p1) << "an edge between two faces is used once each way";
        EXPECT_EQ(0, PK_FIN_ask_next_of_edge(fins[0], &partner));
        EXPECT_EQ(fins[1], partner);
        PK_EDGE_type_t type{};
        EXPECT_EQ(0, PK_EDGE_ask_type(e, &type));
        EXPECT_EQ(2, type.n_fins);
        EXPECT_EQ(2, type.n_faces);
        EXPECT_EQ(edsps::EDGE_TYPE_ACCURATE, type.precision);
        int left = 0, right = 0, ifail = -1;
        BLEENQ(&e, &left, &right, nullptr, nullptr, nullptr, nullptr, &ifail);
        EXPECT_EQ(0, ifail);
        EXPECT_NE(0, left);
        EXPECT_NE(left, right);
    }
    checkLoopsAndFins(body);

    // Regions: the outer void, then the solid; shells: the solid side, then the void side.
    std::vector<int> regions = regionsOf(body), shells = shellsOf(body);
    ASSERT_EQ(2u, regions.size());
    ASSERT_EQ(2u, shells.size());
    int solid0 = -1, solid1 = -1, sign0 = 0, sign1 = 0, owner = 0;
    PK_REGION_is_solid(regions[0], &solid0);
    PK_REGION_is_solid(regions[1], &solid1);
    EXPECT_EQ(0, solid0);
    EXPECT_EQ(1, solid1);
    PK_SHELL_find_sign(shells[0], &sign0);
    PK_SHELL_find_sign(shells[1], &sign1);
    EXPECT_EQ(edsps::SHELL_SIGN_POSITIVE, sign0);
    EXPECT_EQ(edsps::SHELL_SIGN_NEGATIVE, sign1);
    EXPECT_EQ(0, PK_SHELL_ask_body(shells[0], &owner));
    EXPECT_EQ(body, owner);
    EXPECT_EQ(0, PK_REGION_ask_body(regions[1], &owner));
    EXPECT_EQ(body, owner);
    int n = 0, *sf = nullptr, *orients = nullptr;
    EXPECT_EQ(0, PK_SHELL_ask_oriented_faces(shells[0], &n, &sf, &orients));
    EXPECT_EQ(6, n);
    EXPECT_EQ(6, std::count(orients, orients + n, 1));
    PK_MEMORY_free(sf);
    PK_MEMORY_free(orients);
    int list = 0, ifail = -1, cls = edsps::CLASS_EDGE;
    IDCOEN(&shells[0], &cls, &list, &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_EQ(edges(body), listItems(list));
    // A face's shells: the void side in front, the solid behind.
    int front = 0, back = 0;
    EXPECT_EQ(0, PK_FACE_ask_shells(faces(body)[0], &front, &back));
    EXPECT_EQ(shells[1], front);
    EXPECT_EQ(shells[0], back);
}

TEST_F(TopologyTest, CylinderShowsRingEdgesAndWindingLoops) {
    int body = makeCylinder(0, 0, 0, 1, 2);
    Counts c = countsOf(body);
    EXPECT_EQ(0, c.v);
    EXPECT_EQ(2, c.e);
    EXPECT_EQ(2, c.rings);
    EXPECT_EQ(3, c.f);
    EXPECT_EQ(4, c.l);
    EXPECT_EQ(2, eulerLeft(c));
    int windingFaces = 0;
    for (int face : faces(body)) {
        std::vector<int> l = loopsOf(face);
        if (l.size() == 2) {
            ++windingFaces;
            for (int loop : l) {
                EXPECT_EQ(edsps::LOOP_TYPE_WINDING, loopType(loop));
                EXPECT_EQ(1u, finsOf(loop).size());
                int nv = -1;
                EXPECT_EQ(0, PK_LOOP_ask_vertices(loop, &nv, nullptr));
                EXPECT_EQ(0, nv) << "a ring edge's loop has no vertex";
            }
        } else {
            ASSERT_EQ(1u, l.size());
            EXPECT_EQ(edsps::LOOP_TYPE_OUTER, loopType(l[0]));
        }
    }
    EXPECT_EQ(1, windingFaces);
    checkLoopsAndFins(body);
    for (int e : edges(body)) EXPECT_EQ(2u, edgeFins(e).size());
}

TEST_F(TopologyTest, BlockWithHoleAndTagsKeptThroughBoolean) {
    int body = makeBox(0, 0, 0, 4, 4, 2);
    // Derive before the change, so the commit has tags to keep.
    std::vector<int> finsBefore = bodyFins(body), shellsBefore = shellsOf(body), regionsBefore = regionsOf(body);
    std::vector<int> loopsBefore = bodyLoops(body);
    int tool = makeCylinder(0, 0, -2, 0.5, 4);
    std::vector<int> toolFins = bodyFins(tool);
    int nopts = 1, opt = edsps::BOOL_SUBTRACT, data = 0, results = 0, nres = 0, ifail = -1;
    BOPBYS(&body, &tool, &nopts, &opt, &data, &results, &nres, &ifail);
    ASSERT_EQ(0, ifail);

    Counts c = countsOf(body);
    EXPECT_EQ(8, c.v);
    EXPECT_EQ(14, c.e);
    EXPECT_EQ(7, c.f);
    EXPECT_EQ(10, c.l);  // 6 outer, 2 holes, 2 winding
    EXPECT_EQ(0, eulerLeft(c)) << "genus one";
    int holes = 0, winding = 0;
    for (int loop : bodyLoops(body)) {
        int t = loopType(loop);
        holes += t == edsps::LOOP_TYPE_HOLE;
        winding += t == edsps::LOOP_TYPE_WINDING;
    }
    EXPECT_EQ(2, holes);
    EXPECT_EQ(2, winding);
    checkLoopsAndFins(body);

    // The block's fins and loops of the four side faces, its shells and regions keep their tags.
    std::vector<int> finsAfter = bodyFins(body), loopsAfter = bodyLoops(body);
    int keptFins = 0;
    for (int f : finsBefore) keptFins += std::count(finsAfter.begin(), finsAfter.end(), f) ? 1 : 0;
    EXPECT_EQ(24, keptFins) << "every fin of the block survives: its edges and faces do";
    int keptLoops = 0;
    for (int l : loopsBefore) keptLoops += std::count(loopsAfter.begin(), loopsAfter.end(), l) ? 1 : 0;
    EXPECT_EQ(6, keptLoops);
    EXPECT_EQ(shellsBefore, shellsOf(body));
    EXPECT_EQ(regionsBefore, regionsOf(body));
    // The tool's fins on its circular edges move with the edges into the body; the rest die.
    for (int f : toolFins) {
        if (!alive(f)) continue;
        int b = 0;
        EXPECT_EQ(0, PK_FIN_ask_body(f, &b));
        EXPECT_EQ(body, b);
    }
    EXPECT_FALSE(alive(tool));
}

// Holes cut one at a time into a derived plate: the faces no cut touches keep their loops and
// fins, links and all, and each step leaves the same loops and fins a derivation from scratch
// gives the same body.
TEST_F(TopologyTest, SuccessiveCutsRederiveOnlyTouchedFaces) {
    auto cutHoles = [](int body, int from, int to) {
        for (int i = from; i < to; ++i) {
            int tool = makeCylinder(-3.0 + 1.5 * i, 0, -1, 0.4, 3);
            int nopts = 1, opt = edsps::BOOL_SUBTRACT, data = 0, results = 0, nres = 0, ifail = -1;
            BOPBYS(&body, &tool, &nopts, &opt, &data, &results, &nres, &ifail);
            ASSERT_EQ(0, ifail);
        }
    };
    int body = makeBox(0, 0, 0, 10, 4, 1);
    std::vector<int> sides;  // the four side faces: no hole reaches them
    for (int face : faces(body)) {
        std::vector<double> b = box(face);
        if (b[5] - b[2] > 0.5) sides.push_back(face);
    }
    ASSERT_EQ(4u, sides.size());
    std::vector<std::vector<int>> sideLoops, sideFins;
    for (int f : sides) {
        sideLoops.push_back(loopsOf(f));
        sideFins.push_back(finsOf(sideLoops.back().front()));
    }
    for (int k = 1; k <= 4; ++k) {
        ASSERT_NO_FATAL_FAILURE(cutHoles(body, k - 1, k));
        checkLoopsAndFins(body);
        Counts c = countsOf(body);
        EXPECT_EQ(2 - 2 * k, eulerLeft(c)) << "genus " << k;
        for (size_t i = 0; i < sides.size(); ++i) {
            EXPECT_EQ(sideLoops[i], loopsOf(sides[i]));
            EXPECT_EQ(sideFins[i], finsOf(sideLoops[i].front()));
        }
    }
    int fresh = makeBox(0, 0, 0, 10, 4, 1);
    ASSERT_NO_FATAL_FAILURE(cutHoles(fresh, 0, 4));
    EXPECT_EQ(loopLayout(fresh), loopLayout(body));
    EXPECT_EQ(shellsOf(body).size(), shellsOf(fresh).size());
    EXPECT_EQ(regionsOf(body).size(), regionsOf(fresh).size());
}

// The plate's top and bottom faces change at every cut and carry every hole: each cut takes over
// the loops of the holes (and the outline) it left alone, fins and all, and plans only what it
// made; a notch through the outline gives a new outer loop while the hole loops stay. The end
// state is what a plate cut the same way and derived once at the end holds.
TEST_F(TopologyTest, SuccessiveCutsKeepTheLoopsOfWhatTheyLeftAlone) {
    struct Step {
        bool notch;  // a block through the plate's end, else a hole
        double x;
    };
    const Step steps[] = {{false, -3}, {false, -1.5}, {false, 0}, {true, 5}, {false, 1.5}, {false, 3}};
    auto tool = [](const Step& s) { return s.notch ? makeBox(s.x, 0, 0, 1, 1, 3) : makeCylinder(s.x, 0, -1, 0.4, 3); };
    int body = makeBox(0, 0, 0, 10, 4, 1);
    std::vector<int> caps;  // the top and bottom faces
    for (int face : faces(body)) {
        std::vector<double> b = box(face);
        if (b[5] - b[2] < 0.5) caps.push_back(face);
    }
    ASSERT_EQ(2u, caps.size());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.notch ? "notch" : "hole at x = " + std::to_string(step.x));
        std::vector<std::vector<int>> loopsBefore, finsBefore;  // per cap; per cap loop
        for (int cap : caps) loopsBefore.push_back(loopsOf(cap));
        for (const std::vector<int>& ls : loopsBefore)
            for (int l : ls) finsBefore.push_back(finsOf(l));
        ASSERT_NO_FATAL_FAILURE(subtractTool(body, tool(step)));
        checkLoopsAndFins(body);
        size_t k = 0;
        for (size_t c = 0; c < caps.size(); ++c) {
            std::vector<int> now = loopsOf(caps[c]);
            EXPECT_EQ(loopsBefore[c].size() + 1, now.size() + (step.notch ? 1 : 0));
            ASSERT_FALSE(now.empty());
            EXPECT_EQ(edsps::LOOP_TYPE_OUTER, loopType(now.front()));
            for (size_t i = 1; i < now.size(); ++i) EXPECT_EQ(edsps::LOOP_TYPE_HOLE, loopType(now[i]));
            for (size_t i = 0; i < loopsBefore[c].size(); ++i, ++k) {
                // Every loop keeps its tag; the outline planned again after the notch keeps it
                // through the fins it shares with the old one.
                const int loop = loopsBefore[c][i];
                ASSERT_EQ(1, std::count(now.begin(), now.end(), loop)) << "loop " << i << " of cap " << c;
                if (i == 0 && step.notch)
                    EXPECT_NE(finsBefore[k], finsOf(loop));
                else
                    EXPECT_EQ(finsBefore[k], finsOf(loop)) << "loop " << i << " of cap " << c;
            }
        }
    }
    int fresh = makeBox(0, 0, 0, 10, 4, 1);
    for (const Step& step : steps) ASSERT_NO_FATAL_FAILURE(subtractTool(fresh, tool(step)));
    EXPECT_EQ(loopLayout(fresh), loopLayout(body));
    EXPECT_EQ(shellsOf(body).size(), shellsOf(fresh).size());
    EXPECT_EQ(regionsOf(body).size(), regionsOf(fresh).size());
}

TEST_F(TopologyTest, ImprintSplitsKeepOtherTagsAndDeleteKillsAll) {
    int body = makeBox(0, 0, 0, 2, 2, 2);
    std::vector<int> loopsBefore = bodyLoops(body), finsBefore = bodyFins(body);
    double p[3] = {0, 0, 0.5}, nrm[3] = {0, 0, 1};
    int plane = 0, ifail = -1;
    CRPLSU(p, nrm, &plane, &ifail);
    ASSERT_EQ(0, ifail);
    int n = 0, *newEdges = nullptr;
    ASSERT_EQ(0, PK_BODY_imprint_plane(body, plane, 0.0, &n, &newEdges));
    PK_MEMORY_free(newEdges);
    EXPECT_EQ(4, n);
    EXPECT_EQ(10u, faces(body).size());
    std::vector<int> loopsAfter = bodyLoops(body);
    EXPECT_EQ(10u, loopsAfter.size());
    for (int l : loopsBefore) EXPECT_TRUE(alive(l)) << "each face keeps its loop on the kept piece";
    checkLoopsAndFins(body);
    Counts c = countsOf(body);
    EXPECT_EQ(2, eulerLeft(c));

    std::vector<int> derived = bodyLoops(body);
    std::vector<int> more = bodyFins(body), sh = shellsOf(body), rg = regionsOf(body);
    derived.insert(derived.end(), more.begin(), more.end());
    derived.insert(derived.end(), sh.begin(), sh.end());
    derived.insert(derived.end(), rg.begin(), rg.end());
    int d = derived.front();
    DELENT(&d, &ifail);
    EXPECT_EQ(edsps::FAULT_IN_USE, ifail) << "a loop goes only with its body";
    DELENT(&body, &ifail);
    ASSERT_EQ(0, ifail);
    for (int t : derived) EXPECT_FALSE(alive(t));
    (void)finsBefore;
}

TEST_F(TopologyTest, FaceSenseOrientedEdgesAndContainment) {
    int body = makeBox(1, 1, 1, 2, 2, 2);
    for (int face : faces(body)) {
        int surf = 0, sense = -1, ifail = -1;
        IDSOFF(&face, &surf, &sense, &ifail);
        ASSERT_EQ(0, ifail);
        double out[12];  // S, Su, Sv, Suv
        ASSERT_EQ(0, PK_SURF_eval(surf, 0.0, 0.0, 1, 1, out));
        // normal = du x dv, corrected by the sense, points away from the centre.
        double du[3] = {out[3], out[4], out[5]}, dv[3] = {out[6], out[7], out[8]};
        double nn[3] = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2], du[0] * dv[1] - du[1] * dv[0]};
        double dot = 0;
        for (int i = 0; i < 3; ++i) dot += nn[i] * (out[i] - 1.0);
        EXPECT_GT(sense == 1 ? -dot : dot, 0.0) << "face " << face;
    }
    // Around a corner of the block: three edges, each sense saying whether it ends there.
    int corner = vertices(body)[0];
    int n = 0, *es = nullptr, *senses = nullptr;
    ASSERT_EQ(0, PK_VERTEX_ask_oriented_edges(corner, &n, &es, &senses));
    ASSERT_EQ(3, n);
    for (int i = 0; i < n; ++i) {
        int v[2];
        PK_EDGE_ask_vertices(es[i], v);
        EXPECT_EQ(senses[i] ? v[1] : v[0], corner);
    }
    PK_MEMORY_free(es);
    PK_MEMORY_free(senses);
    int nf = 0;
    EXPECT_EQ(0, PK_VERTEX_ask_faces(corner, &nf, nullptr));
    EXPECT_EQ(3, nf);

    struct Case {
        double x, y, z;
        int expected;
    } cases[] = {{1, 1, 1, edsps::CONTAINMENT_INSIDE},
                 {5, 1, 1, edsps::CONTAINMENT_OUTSIDE},
                 {2, 1, 1, edsps::CONTAINMENT_BOUNDARY}};
    for (const Case& k : cases) {
        PK_POINT_sf_t sf{{k.x, k.y, k.z}};
        int pt = 0, result = 0, ifail = -1;
        ASSERT_EQ(0, PK_POINT_create(&sf, &pt));
        ENCONT(&pt, &body, &result, &ifail);
        EXPECT_EQ(0, ifail);
        EXPECT_EQ(k.expected, result) << k.x << " " << k.y << " " << k.z;
    }
}

TEST_F(TopologyTest, NegateKeepsTagsAndFlipsSenseMergeOfCleanBodyRefuses) {
    int body = makeBox(0, 0, 0, 1, 1, 1);
    std::vector<int> fs = faces(body), fins = bodyFins(body);
    std::vector<int> senses;
    for (int f : fs) {
        int s = 0, sense = 0, ifail = 0;
        IDSOFF(&f, &s, &sense, &ifail);
        senses.push_back(sense);
    }
    int ifail = -1;
    NEGENT(&body, &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_EQ(fs, faces(body));
    for (size_t i = 0; i < fs.size(); ++i) {
        int s = 0, sense = 0;
        IDSOFF(&fs[i], &s, &sense, &ifail);
        EXPECT_EQ(1 - senses[i], sense);
    }
    EXPECT_EQ(fins.size(), bodyFins(body).size());
    checkLoopsAndFins(body);
    MERGEN(&body, &ifail);
    EXPECT_EQ(edsps::FAULT_NOTHING_MERGED, ifail);
}

TEST_F(TopologyTest, SmallBodiesAndBadInput) {
    double origin[3] = {1, 2, 3};
    int minimum = 0, ifail = -1, type = 0;
    CRMINO(origin, &minimum, &ifail);
    ASSERT_EQ(0, ifail);
    ENBYTY(&minimum, &type, &ifail);
    EXPECT_EQ(edsps::BODY_TYPE_MINIMUM, type);
    EXPECT_EQ(1u, vertices(minimum).size());
    EXPECT_EQ(1u, regionsOf(minimum).size());
    std::vector<int> sh = shellsOf(minimum);
    ASSERT_EQ(1u, sh.size());
    int sign = 0;
    PK_SHELL_find_sign(sh[0], &sign);
    EXPECT_EQ(edsps::SHELL_SIGN_MIXED, sign);
    EXPECT_TRUE(bodyFins(minimum).empty());

    int block = makeBox(0, 0, 0, 1, 1, 1);
    int face = faces(block)[0], edge = edges(block)[0];
    int out = 0, n = 0;
    struct Case {
        const char* what;
        int rc;
        int expected;
    } cases[] = {
        {"loop of a face tag", PK_LOOP_ask_face(face, &out), edsps::FAULT_WRONG_CLASS},
        {"fin of an edge tag", PK_FIN_ask_edge(edge, &out), edsps::FAULT_WRONG_CLASS},
        {"loops of an edge", PK_FACE_ask_loops(edge, &n, nullptr), edsps::FAULT_WRONG_CLASS},
        {"dead tag", PK_SHELL_ask_body(999999, &out), edsps::FAULT_NOT_AN_ENTITY},
        {"tag 0", PK_EDGE_ask_fins(0, &n, nullptr), edsps::FAULT_NOT_AN_ENTITY},
        {"null output", PK_FACE_ask_first_loop(face, nullptr), edsps::FAULT_NULL_ARGUMENT},
        {"fins of a face", PK_EDGE_ask_first_fin(face, &out), edsps::FAULT_WRONG_CLASS},
    };
    for (const Case& k : cases) EXPECT_EQ(k.expected, k.rc) << k.what;
    int loopType = 0;
    ENLOTY(&face, &loopType, &ifail);
    EXPECT_EQ(edsps::FAULT_WRONG_CLASS, ifail);
    int found = -1;
    int ident = 0;
    PK_ENTITY_ask_identifier(edge, &ident);
    EXPECT_EQ(0, PK_PART_find_entity_by_ident(block, edsps::CLASS_EDGE, ident, &found));
    EXPECT_EQ(edge, found);
    EXPECT_EQ(0, PK_PART_find_entity_by_ident(block, edsps::CLASS_FACE, 999, &found));
    EXPECT_EQ(0, found);
}
