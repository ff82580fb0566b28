// Knitting family: the knitting pattern of a set of bodies (pairs of coincident laminar
// edges, the bodies to turn over, the isolated ones), knitting the paired bodies into one
// (Open CASCADE's sewing through the commit step) and splitting a body into its pieces.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsSewing.h"
#include "edsps/ki.h"

#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace edsps {

namespace {

// Finds which boundary edges of a set of bodies coincide, sews bodies into one, and breaks a body
// into its connected pieces. The search gathers each body's laminar edges, matches them by
// distance, and compares fin directions to tell which bodies must be turned over; it changes no
// body itself. Its two edge lists run in parallel, entry i of one belonging to entry i of the
// other, and the sewing call takes them in that form. Sewing and splitting build plain Open
// CASCADE shapes first and alter the session only through commit, so a failure while building
// leaves the bodies as they were.
constexpr double kMinKnitGap = 1e-6;

// A laminar edge: its one face in the body, and the direction its fin runs there.
struct Laminar {
    int tag = 0;
    int body = 0;
    TopoDS_Edge edge;
    // The edge's own stretch of the curve; the curve may run on beyond it, so every evaluation and
    // projection stays between these two parameters.
    double first = 0.0, last = 0.0;
    // Comes with the edge's location applied, so curves of different bodies can be measured
    // against each other directly.
    Handle(Geom_Curve) curve;
    bool finForward = true;  // the fin runs with the edge's curve
    double tolerance = 0.0;
};

// Maps every edge to the faces that use it and keeps those whose entries are all the same face.
// Edges without a face, degenerated edges and edges without a 3D curve are dropped, since there is
// nothing to measure on them. The result follows the order of the body's edge tags, which in turn
// settles the order of the pairs.
std::vector<Laminar> laminarEdges(int bodyTag) {
    const BodyData& b = needBody(bodyTag);
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndAncestors(b.shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
    std::vector<Laminar> out;
    for (int e : b.edges) {
        const TopoDS_Edge& edge = TopoDS::Edge(need(e).shape);
        const TopTools_ListOfShape* faces = facesOf.Seek(edge);
        if (faces == nullptr || faces->IsEmpty()) continue;
        TopoDS_Shape face = faces->First();
        bool single = true;
        for (TopTools_ListOfShape::Iterator it(*faces); it.More(); it.Next())
            if (!it.Value().IsSame(face)) single = false;
        if (!single || BRep_Tool::Degenerated(edge)) continue;
        Laminar l;
        l.tag = e;
        l.body = bodyTag;
        l.edge = edge;
        l.curve = BRep_Tool::Curve(edge, l.first, l.last);
        if (l.curve.IsNull()) continue;
        // The fin's direction: the edge as the face, as the body holds it, uses it.
        for (TopExp_Explorer ex(b.shape, TopAbs_FACE); ex.More(); ex.Next()) {
            if (!ex.Current().IsSame(face)) continue;
            for (TopExp_Explorer ee(ex.Current(), TopAbs_EDGE); ee.More(); ee.Next())
                if (ee.Current().IsSame(edge)) {
                    // The explorer composes the orientations of body, shell and face onto the
                    // edge. The orientation of the stored edge shape alone would miss a reversed
                    // face, and finsOpposite would then judge the pair the wrong way round.
                    l.finForward = ee.Current().Orientation() != TopAbs_REVERSED;
                    break;
                }
            break;
        }
        l.tolerance = BRep_Tool::Tolerance(edge);
        out.push_back(l);
    }
    return out;
}

// Gives the parameter t on the edge nearest to p and the distance d there.
bool closestOn(const Laminar& l, const gp_Pnt& p, double& t, double& d) {
    GeomAPI_ProjectPointOnCurve proj(p, l.curve, l.first, l.last);
    double best = 1e300, bt = l.first;
    if (proj.NbPoints() > 0) best = proj.LowerDistance(), bt = proj.LowerDistanceParameter();
    // A projection yields only perpendicular feet, and a point beyond the end of the edge may have
    // none. The two end points are therefore tried as well, and the nearer candidate wins.
    for (double end : {l.first, l.last}) {
        double de = l.curve->Value(end).Distance(p);
        if (de < best) best = de, bt = end;
    }
    t = bt;
    d = best;
    return best < 1e299;
}

// The largest distance of a from b when the two edges coincide within tol, else -1.
double coincidence(const Laminar& a, const Laminar& b, double tol) {
    TopoDS_Vertex a1, a2, b1, b2;
    TopExp::Vertices(a.edge, a1, a2);
    TopExp::Vertices(b.edge, b1, b2);
    if (a1.IsNull() || a2.IsNull() || b1.IsNull() || b2.IsNull()) return -1.0;
    gp_Pnt pa1 = BRep_Tool::Pnt(a1), pa2 = BRep_Tool::Pnt(a2), pb1 = BRep_Tool::Pnt(b1), pb2 = BRep_Tool::Pnt(b2);
    // The edges may run the same way or against each other, so both matchings of the end points
    // are measured and the better one counts.
    double same = std::max(pa1.Distance(pb1), pa2.Distance(pb2));
    double crossed = std::max(pa1.Distance(pb2), pa2.Distance(pb1));
    double worst = std::min(same, crossed);
    // The cheap end point test comes first and spares most unrelated edges the projections below.
    if (worst > tol) return -1.0;
    // Ends alone cannot tell an arc from its chord, so five inner points of a are projected onto
    // b. For a range of 0 to 6 they lie at 1, 2, 3, 4 and 5; a single one farther off than tol
    // rejects the pair.
    for (int k = 1; k <= 5; ++k) {
        double t = a.first + (a.last - a.first) * k / 6.0, tb = 0.0, d = 0.0;
        if (!closestOn(b, a.curve->Value(t), tb, d) || d > tol) return -1.0;
        worst = std::max(worst, d);
    }
    return worst;
}

// Whether the fins of a pair run opposite ways (the faces then lie on one side).
bool finsOpposite(const Laminar& a, const Laminar& b) {
    // The tangents are compared at the middle of a and at the nearest point of b, because the two
    // curves may be parametrized differently or run in opposite directions. Each tangent is turned
    // to follow its fin before the dot product is taken.
    double t = 0.5 * (a.first + a.last), tb = 0.0, d = 0.0;
    gp_Pnt p;
    gp_Vec da, db;
    a.curve->D1(t, p, da);
    closestOn(b, p, tb, d);
    gp_Pnt q;
    b.curve->D1(tb, q, db);
    if (!a.finForward) da.Reverse();
    if (!b.finForward) db.Reverse();
    return da.Dot(db) < 0.0;
}

struct Pair {
    Laminar a, b;
    double gap = 0.0;
};

// Matches greedily: each edge takes the first later edge that coincides with it, and both are then
// marked used, so an edge appears in at most one pair. Both edges may belong to the same body.
std::vector<Pair> findPairs(const std::vector<int>& bodies) {
    std::vector<Laminar> all;
    for (int b : bodies) {
        std::vector<Laminar> l = laminarEdges(b);
        all.insert(all.end(), l.begin(), l.end());
    }
    std::vector<char> used(all.size(), 0);
    std::vector<Pair> pairs;
    for (size_t i = 0; i < all.size(); ++i) {
        if (used[i]) continue;
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (used[j]) continue;
            // The limit is the sum of both edge tolerances, but never below kMinKnitGap. Two edges
            // of tolerance 1e-7 sum to 2e-7 and are compared at 1e-6; two of 1e-5 are compared at
            // 2e-5.
            double tol = std::max(kMinKnitGap, all[i].tolerance + all[j].tolerance);
            double gap = coincidence(all[i], all[j], tol);
            if (gap < 0.0) continue;
            used[i] = used[j] = 1;
            pairs.push_back({all[i], all[j], gap});
            break;
        }
    }
    return pairs;
}

// The body's edges left without a partner: those one face uses once, in kernel order.
std::vector<int> freeEdges(int bodyTag) {
    const BodyData& b = needBody(bodyTag);
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndAncestors(b.shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
    std::vector<int> out;
    for (int e : b.edges) {
        const TopTools_ListOfShape* faces = facesOf.Seek(need(e).shape);
        // The list holds one entry per use, so an edge that a single face uses twice, such as the
        // seam of a cylinder, has two entries and is not free.
        if (faces != nullptr && faces->Extent() == 1) out.push_back(e);
    }
    return out;
}

// A list tag of 0 stands for an empty list, while any other tag must name a tag list. The tags are
// returned as a copy, so later changes to the list do not reach the caller.
std::vector<int> tagsOfList(int list) {
    std::vector<int> out;
    if (list == 0) return out;
    const ListData& l = needList(list, LIST_TYPE_TAG);
    return l.ints;
}

}  // namespace

}  // namespace edsps

using namespace edsps;

extern "C" {

// Treats the bodies as a graph whose links are the pairs, and walks it to give each body a state:
// 0 to stay, 1 to be turned over. The faults for no pairs and for contradictory orientation are
// both raised before any output list is touched.
void CRKNPA(const int* bodyList, int* firstEdges, int* secondEdges, int* npairs, int* reverseList, int* nreverse,
            int* isolatedList, int* nisolated, int* ifail) {
    kiCall("CRKNPA", ifail, [&] {
        std::vector<int> bodies = tagsOfList(needArg(bodyList));
        if (firstEdges == nullptr || secondEdges == nullptr || npairs == nullptr || reverseList == nullptr ||
            nreverse == nullptr || isolatedList == nullptr || nisolated == nullptr)
            fail(FAULT_NULL_ARGUMENT);
        // A body listed twice would have its edges gathered twice, and each would pair with itself
        // at distance zero.
        std::vector<int> unique;
        for (int b : bodies) {
            needKind(b, Kind::Body);
            if (std::find(unique.begin(), unique.end(), b) == unique.end()) unique.push_back(b);
        }
        std::vector<Pair> pairs = findPairs(unique);
        if (pairs.empty()) fail(FAULT_KNIT_NOTHING);

        // Orientation: every connected set runs the way of its first body in the list.
        std::map<int, int> flip;  // body -> 0 / 1, absent: not reached yet
        std::map<int, std::vector<std::pair<int, bool>>> links;  // body -> (other, must differ)
        for (const Pair& p : pairs) {
            // Faces that agree in orientation run along their common edge in opposite directions.
            // Fins running the same way mean that exactly one of the two bodies has to be turned.
            bool differ = !finsOpposite(p.a, p.b);
            if (p.a.body == p.b.body) {
                // Turning a body turns both of its fins together, so a mismatch inside one body
                // cannot be cured by reversal.
                if (differ) fail(FAULT_KNIT_ORIENTATION);
                continue;
            }
            links[p.a.body].push_back({p.b.body, differ});
            links[p.b.body].push_back({p.a.body, differ});
        }
        // Each pass settles one connected set. Bodies without a link to another body are skipped
        // and stay absent from flip, so they are never listed for reversal.
        for (int start : unique) {
            if (flip.count(start) || !links.count(start)) continue;
            flip[start] = 0;
            std::vector<int> stack{start};
            while (!stack.empty()) {
                int b = stack.back();
                stack.pop_back();
                for (auto& [other, differ] : links[b]) {
                    // The wanted state is this body's own state, switched when the link demands a
                    // difference. If A is 0 and A-B must differ, B becomes 1; if B-C must agree, C
                    // becomes 1 too.
                    int want = flip[b] ^ (differ ? 1 : 0);
                    auto it = flip.find(other);
                    if (it == flip.end()) {
                        flip[other] = want;
                        stack.push_back(other);
                    } else if (it->second != want) {
                        // A body reached by two routes must get the same state from both. In the
                        // example of A, B and C, a link saying that A and C agree would end here.
                        fail(FAULT_KNIT_ORIENTATION);
                    }
                }
            }
        }
        std::vector<int> paired;
        for (const Pair& p : pairs) paired.push_back(p.a.body), paired.push_back(p.b.body);

        ListData& first = outputList(firstEdges, LIST_TYPE_TAG);
        ListData& second = outputList(secondEdges, LIST_TYPE_TAG);
        for (const Pair& p : pairs) first.ints.push_back(p.a.tag), second.ints.push_back(p.b.tag);
        *npairs = int(pairs.size());
        ListData& rev = outputList(reverseList, LIST_TYPE_TAG);
        ListData& iso = outputList(isolatedList, LIST_TYPE_TAG);
        for (int b : unique) {
            auto it = flip.find(b);
            if (it != flip.end() && it->second == 1) rev.ints.push_back(b);
            if (std::find(paired.begin(), paired.end(), b) == paired.end()) iso.ints.push_back(b);
        }
        *nreverse = int(rev.ints.size());
        *nisolated = int(iso.ints.size());
    });
}

// Sews all faces of the target and of the bodies owning the listed edges, and commits the result
// under the target's tag with the other bodies consumed. The unknitted list and its count are
// optional outputs and may be null.
void KNITEN(const int* option, const int* target, const int* firstEdges, const int* secondEdges, const int* flag,
            int* kind, int* unknittedList, int* nunknitted, int* ifail) {
    kiCall("KNITEN", ifail, [&] {
        int opt = needArg(option);
        int targetTag = needArg(target);
        if (opt != KNIT_SOLID_OPTION && opt != KNIT_SHEET_OPTION) fail(FAULT_BAD_VALUE);
        if (needArg(flag) != 1) fail(FAULT_BAD_VALUE);
        // Bound before any work, so that a missing argument is found before the commit and not
        // after it.
        int& kindOut = needArg(kind);
        needKind(targetTag, Kind::Body);
        std::vector<int> a = tagsOfList(needArg(firstEdges)), b = tagsOfList(needArg(secondEdges));
        if (a.size() != b.size()) fail(FAULT_BAD_VALUE);

        // The bodies taking part: the target first, then the owners of the edges in order.
        std::vector<int> bodies{targetTag};
        for (const std::vector<int>* l : {&a, &b})
            for (int e : *l) {
                int owner = needKind(e, Kind::Edge).body;
                if (std::find(bodies.begin(), bodies.end(), owner) == bodies.end()) bodies.push_back(owner);
            }
        double gap = 0.0;
        for (size_t i = 0; i < a.size(); ++i) {
            const TopoDS_Edge& ea = TopoDS::Edge(need(a[i]).shape);
            const TopoDS_Edge& eb = TopoDS::Edge(need(b[i]).shape);
            // The gap grows to the worst case over all pairs: the summed edge tolerances or the
            // distance of the matched end points, whichever is larger.
            gap = std::max({gap, BRep_Tool::Tolerance(ea) + BRep_Tool::Tolerance(eb)});
            TopoDS_Vertex a1, a2, b1, b2;
            TopExp::Vertices(ea, a1, a2);
            TopExp::Vertices(eb, b1, b2);
            if (!a1.IsNull() && !b1.IsNull() && !a2.IsNull() && !b2.IsNull()) {
                gp_Pnt p1 = BRep_Tool::Pnt(a1), p2 = BRep_Tool::Pnt(a2), q1 = BRep_Tool::Pnt(b1),
                       q2 = BRep_Tool::Pnt(b2);
                gap = std::max(gap, std::min(std::max(p1.Distance(q1), p2.Distance(q2)),
                                             std::max(p1.Distance(q2), p2.Distance(q1))));
            }
        }
        // Doubling leaves room above the measured gap. Tolerances of 1e-7 with ends 3e-6 apart
        // give a gap of 3e-6 and a sewing tolerance of 6e-6; with no pairs the gap is 0 and
        // kMinKnitGap applies.
        BRepBuilderAPI_Sewing sewing(std::max(kMinKnitGap, 2.0 * gap));
        // The edge lists decide only the bodies and the tolerance. Every face goes in, so sewing
        // may join any boundaries within tolerance, listed or not.
        for (int body : bodies)
            for (int f : needBody(body).faces) sewing.Add(need(f).shape);
        sewing.Perform();
        TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull()) fail(FAULT_ALGORITHM);

        // The pieces as shells; one closed shell becomes a solid.
        std::vector<TopoDS_Shell> shells = sewnShells(sewn);
        if (shells.empty()) fail(FAULT_ALGORITHM);
        TopoDS_Shape result;
        // Stays false when several shells remain; they are committed together as a sheet body.
        bool solid = false;
        if (shells.size() == 1) {
            solid = shellIsClosed(shells[0]);
            result = solid ? solidOfClosedShell(shells[0]) : TopoDS_Shape(shells[0]);
        } else {
            BRep_Builder bb;
            TopoDS_Compound c;
            bb.MakeCompound(c);
            for (const TopoDS_Shell& sh : shells) bb.Add(c, sh);
            result = c;
        }

        // A bad output list must fail the call before the bodies change.
        if (unknittedList != nullptr && *unknittedList != 0) needList(*unknittedList, LIST_TYPE_TAG);

        SewingHistory history(sewing);
        CommitRequest request;
        request.body = targetTag;
        // The target sits at index 0 and survives, so the consumed bodies start at index 1.
        request.consumed.assign(bodies.begin() + 1, bodies.end());
        request.lumps = {result};
        request.history = &history;
        request.resultType = solid ? BODY_TYPE_SOLID : BODY_TYPE_SHEET;
        commit(request);

        kindOut = solid ? KNIT_RESULT_SOLID : KNIT_RESULT_SHEET;
        // Must follow the commit, so that the edges are those of the knitted body.
        std::vector<int> loose = freeEdges(targetTag);
        if (unknittedList != nullptr) {
            ListData& l = outputList(unknittedList, LIST_TYPE_TAG);
            l.ints.insert(l.ints.end(), loose.begin(), loose.end());
        }
        if (nunknitted != nullptr) *nunknitted = int(loose.size());
    });
}

// Returns the body's own tag first, followed by those of the new bodies. A body in one piece is
// not committed at all and yields a list of just itself with a count of 1.
void SPLTEN(const int* body, int* bodyList, int* count, int* ifail) {
    kiCall("SPLTEN", ifail, [&] {
        int bodyTag = needArg(body);
        BodyData& bd = needBody(bodyTag);
        BRep_Builder bb;
        std::vector<TopoDS_Shape> pieces;
        if (TopExp_Explorer(bd.shape, TopAbs_SOLID).More()) {
            for (TopExp_Explorer ex(bd.shape, TopAbs_SOLID); ex.More(); ex.Next()) pieces.push_back(ex.Current());
        } else if (!bd.faces.empty()) {
            // Faces connected across shared edges form one piece.
            std::vector<TopoDS_Shape> faces;
            for (TopExp_Explorer ex(bd.shape, TopAbs_FACE); ex.More(); ex.Next()) faces.push_back(ex.Current());
            std::vector<int> group(faces.size());
            for (size_t i = 0; i < group.size(); ++i) group[i] = int(i);
            // Union-find lookup: follows the group entries to the one that points to itself and
            // shortens the path on the way back.
            std::function<int(int)> root = [&](int i) { return group[size_t(i)] == i ? i : group[size_t(i)] = root(group[size_t(i)]); };
            TopTools_IndexedDataMapOfShapeListOfShape facesOf;
            TopExp::MapShapesAndAncestors(bd.shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
            auto indexOf = [&](const TopoDS_Shape& f) {
                for (size_t i = 0; i < faces.size(); ++i)
                    if (faces[i].IsSame(f)) return int(i);
                return -1;
            };
            // All faces around an edge join the group of the first one. With edges shared by faces
            // 0-1 and 1-2, group[1] becomes 0 and then group[2] becomes root(1), which is 0, so
            // the three form one piece.
            for (int i = 1; i <= facesOf.Extent(); ++i) {
                int firstFace = -1;
                for (TopTools_ListOfShape::Iterator it(facesOf(i)); it.More(); it.Next()) {
                    int k = indexOf(it.Value());
                    if (k < 0) continue;
                    if (firstFace < 0)
                        firstFace = k;
                    else
                        group[size_t(root(k))] = root(firstFace);
                }
            }
            // Roots are collected in face order, so the pieces come out in the order of their
            // first faces.
            std::vector<int> roots;
            for (size_t i = 0; i < faces.size(); ++i)
                if (std::find(roots.begin(), roots.end(), root(int(i))) == roots.end()) roots.push_back(root(int(i)));
            for (int r : roots) {
                TopoDS_Shell sh;
                bb.MakeShell(sh);
                for (size_t i = 0; i < faces.size(); ++i)
                    if (root(int(i)) == r) bb.Add(sh, faces[i]);
                sh.Closed(false);
                pieces.push_back(sh);
            }
        }
        std::vector<int> result{bodyTag};
        if (pieces.size() > 1) {
            // The piece holding the body's first face keeps the body's tag.
            const TopoDS_Shape& firstFace = need(bd.faces.front()).shape;
            for (size_t i = 0; i < pieces.size(); ++i) {
                bool holds = false;
                for (TopExp_Explorer ex(pieces[i], TopAbs_FACE); ex.More() && !holds; ex.Next())
                    holds = ex.Current().IsSame(firstFace);
                if (holds) {
                    // Moves piece i to the front and keeps the order of the others: P0, P1, P2
                    // with i = 2 becomes P2, P0, P1.
                    std::rotate(pieces.begin(), pieces.begin() + long(i), pieces.begin() + long(i) + 1);
                    break;
                }
            }
            CommitRequest request;
            request.body = bodyTag;
            request.lumps = pieces;
            result = commit(request);
        }
        if (bodyList != nullptr) {
            ListData& l = outputList(bodyList, LIST_TYPE_TAG);
            l.ints.insert(l.ints.end(), result.begin(), result.end());
        }
        if (count != nullptr) *count = int(result.size());
    });
}

}  // extern "C"
