// Loops, fins, shells and regions: derived from a body's shape the first time they are asked
// for, then re-derived by every commit so that their tags follow the body through changes. A
// commit plans again only the loops of the faces it touched (a face of another shape, or one
// whose edges changed tags); the other faces keep their loop and fin entities as they are, and so
// does each loop of a touched face whose wire still holds the same edge uses (a plate's face that
// gains a hole keeps the loops of its earlier holes), so a commit costs what changed plus one
// walk of the body's shells and of the touched faces' wires.
//  - a face's loops come from its wires with seam and degenerate edges taken out: the rest of
//    a wire is chained end to start into loops (a full cylindrical face gives two winding
//    loops); a degenerate edge gives an isolated loop holding its vertex;
//  - a fin is an edge's use by a loop, positive when it runs with the edge;
//  - regions: the outer void first, then one solid region per solid, then one void region per
//    cavity; each solid's shell gives a shell on the solid side and one on the void side;
//    faces and edges outside solids give open shells of the outer void.
#include "edspsCore.h"

#include <BRepClass3d.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace edsps {

namespace {

// A derived entity before it gets a tag.
struct FinPlan {
    TopoDS_Shape edgeUse;  // the edge as the loop uses it
    int edge = 0;
    bool positive = true;
    TopoDS_Shape start, end;
    int tag = 0;
};
struct LoopPlan {
    int face = 0;
    std::vector<size_t> fins;  // indices into the fin plans
    int vertex = 0;            // isolated loop
    int type = LOOP_TYPE_HOLE;
    int tag = 0;
    bool kept = false;  // an untouched face's loop: its entity and fins stay as they are
};
struct ShellPlan {
    TopoDS_Shape shape;
    std::vector<int> members;  // faces, else edges, else a vertex
    std::vector<char> orients;
    int sign = SHELL_SIGN_MIXED;
    bool solidSide = false;
    size_t region = 0;
    int tag = 0;
};
struct RegionPlan {
    bool solid = false;
    std::vector<size_t> shells;
    int tag = 0;
};

// A seam is used twice by the face: an edge with two p-curves that parts two faces on one
// closed surface (a periodic face split along its seam) is a plain boundary of each.
bool isSeam(const TopoDS_Edge& e, const TopoDS_Face& f) {
    if (!BRep_Tool::IsClosed(e, f)) return false;
    int uses = 0;
    for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More() && uses < 2; ex.Next())
        if (ex.Current().IsSame(e)) ++uses;
    return uses >= 2;
}

// Travel of a loop's p-curves in u and v, to tell loops that wind round a periodic surface.
void uvTravel(const std::vector<TopoDS_Edge>& uses, const TopoDS_Face& face, double& du, double& dv) {
    du = dv = 0.0;
    for (const TopoDS_Edge& e : uses) {
        double f, l;
        Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, face, f, l);
        if (c.IsNull()) continue;
        gp_Pnt2d a = c->Value(f), b = c->Value(l);
        if (e.Orientation() == TopAbs_REVERSED) std::swap(a, b);
        du += b.X() - a.X();
        dv += b.Y() - a.Y();
    }
}

// A wire's edges in TopExp_Explorer's order (its children, and the edges inside any child that
// is not an edge), without an explorer's set-up for every wire of a face with many holes.
void edgesInOrder(const TopoDS_Shape& wire, std::vector<TopoDS_Edge>& out) {
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        if (it.Value().ShapeType() == TopAbs_EDGE)
            out.push_back(TopoDS::Edge(it.Value()));
        else
            for (TopExp_Explorer x(it.Value(), TopAbs_EDGE); x.More(); x.Next()) out.push_back(TopoDS::Edge(x.Current()));
    }
}

struct Planner {
    int body;
    const BodyData& b;
    std::vector<FinPlan> fins;
    std::vector<LoopPlan> loops;
    std::vector<ShellPlan> shells;
    std::vector<RegionPlan> regions;
    std::vector<TopoDS_Edge> wireEdges;  // scratch for planFace

    Planner(int bodyTag, const BodyData& data) : body(bodyTag), b(data) {}

    int tagOf(const TopoDS_Shape& s) const {
        const int* t = b.tagOf.Seek(s);
        return t == nullptr ? 0 : *t;
    }

    // The loops of a face the commit left as it was, taken over with their fins.
    void keepFace(const DerivedSnapshot::OldFace& old, const DerivedSnapshot& before) {
        for (size_t i = 0; i < old.loopCount; ++i) {
            LoopPlan lp;
            lp.tag = before.loops[old.firstLoop + i];
            lp.kept = true;
            loops.push_back(lp);
        }
    }

    // wireLoops, when given, holds per wire of the face (in explorer order) the old loop it
    // repeats exactly, taken over as it is, or 0 for a wire planned here; outerWire the wire known
    // to be the outer one, or -1.
    void planFace(int faceTag, const std::vector<int>* wireLoops = nullptr, int outerWire = -1) {
        const TopoDS_Face face = TopoDS::Face(need(faceTag).shape);
        Handle(Geom_Surface) surf = BRep_Tool::Surface(face);
        auto keptLoopOf = [&](size_t wire) {
            return wireLoops != nullptr && wire < wireLoops->size() ? (*wireLoops)[wire] : 0;
        };
        // A kept outer loop is still the outer one (same edges, same senses on the same surface),
        // so the wires need no comparing of their extents.
        bool keptOuter = false;
        if (wireLoops != nullptr)
            for (int l : *wireLoops) keptOuter = keptOuter || (l != 0 && need(l).links->type == LOOP_TYPE_OUTER);
        const bool outerKnown = keptOuter || outerWire >= 0;
        const TopoDS_Wire outer =
            outerKnown ? TopoDS_Wire() : BRepTools::OuterWire(TopoDS::Face(face.Oriented(TopAbs_FORWARD)));
        std::vector<LoopPlan> faceLoops;
        std::vector<char> fromOuter;
        bool anyWinding = false;
        size_t wireIndex = 0;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next(), ++wireIndex) {
            if (int kept = keptLoopOf(wireIndex)) {
                LoopPlan lp;
                lp.face = faceTag;
                lp.tag = kept;
                lp.kept = true;
                lp.type = need(kept).links->type;
                faceLoops.push_back(lp);
                fromOuter.push_back(0);
                continue;
            }
            std::vector<TopoDS_Edge> uses;
            wireEdges.clear();
            edgesInOrder(w.Current(), wireEdges);
            for (const TopoDS_Edge& e : wireEdges) {
                if (BRep_Tool::Degenerated(e)) {
                    TopoDS_Vertex v = TopExp::FirstVertex(e);
                    int vt = tagOf(v);
                    bool seen = false;
                    for (const LoopPlan& lp : faceLoops) seen = seen || (lp.fins.empty() && lp.vertex == vt);
                    if (vt != 0 && !seen) {
                        LoopPlan lp;
                        lp.face = faceTag;
                        lp.vertex = vt;
                        lp.type = LOOP_TYPE_ISOLATED;
                        faceLoops.push_back(lp);
                        fromOuter.push_back(0);
                    }
                    continue;
                }
                if (isSeam(e, face) || tagOf(e) == 0) continue;
                uses.push_back(e);
            }
            bool isOuter = outerKnown ? int(wireIndex) == outerWire : w.Current().IsSame(outer);
            // Chain the uses end to start: from the first unused, the next is the first use
            // (in wire order after the current one) that starts where the current ends.
            std::vector<char> used(uses.size(), 0);
            for (size_t first = 0; first < uses.size(); ++first) {
                if (used[first]) continue;
                std::vector<size_t> chain{first};
                used[first] = 1;
                TopoDS_Vertex start = TopExp::FirstVertex(uses[first], true);
                TopoDS_Vertex end = TopExp::LastVertex(uses[first], true);
                size_t cur = first;
                while (!end.IsSame(start)) {
                    size_t next = uses.size();
                    for (size_t k = 1; k <= uses.size(); ++k) {
                        size_t i = (cur + k) % uses.size();
                        if (!used[i] && TopExp::FirstVertex(uses[i], true).IsSame(end)) {
                            next = i;
                            break;
                        }
                    }
                    if (next == uses.size()) break;  // an open chain: the loop ends here
                    used[next] = 1;
                    chain.push_back(next);
                    end = TopExp::LastVertex(uses[next], true);
                    cur = next;
                }
                LoopPlan lp;
                lp.face = faceTag;
                std::vector<TopoDS_Edge> loopUses;
                for (size_t i : chain) {
                    FinPlan fp;
                    fp.edgeUse = uses[i];
                    fp.edge = tagOf(uses[i]);
                    fp.positive = uses[i].Orientation() != TopAbs_REVERSED;
                    fp.start = TopExp::FirstVertex(uses[i], true);
                    fp.end = TopExp::LastVertex(uses[i], true);
                    lp.fins.push_back(fins.size());
                    fins.push_back(fp);
                    loopUses.push_back(uses[i]);
                }
                double du = 0.0, dv = 0.0;
                if (!surf.IsNull() && (surf->IsUPeriodic() || surf->IsVPeriodic())) uvTravel(loopUses, face, du, dv);
                bool winding = (!surf.IsNull() && surf->IsUPeriodic() && std::fabs(du) > 0.5 * surf->UPeriod()) ||
                               (!surf.IsNull() && surf->IsVPeriodic() && std::fabs(dv) > 0.5 * surf->VPeriod());
                lp.type = winding ? LOOP_TYPE_WINDING : LOOP_TYPE_HOLE;
                anyWinding = anyWinding || winding;
                faceLoops.push_back(lp);
                fromOuter.push_back(isOuter ? 1 : 0);
            }
        }
        // The outer loop: the first plain loop of the outer wire, unless loops wind round.
        if (!anyWinding)
            for (size_t i = 0; i < faceLoops.size(); ++i)
                if (fromOuter[i] && faceLoops[i].type == LOOP_TYPE_HOLE) {
                    faceLoops[i].type = LOOP_TYPE_OUTER;
                    break;
                }
        // The outer loop first, the others in wire order.
        std::stable_sort(faceLoops.begin(), faceLoops.end(), [](const LoopPlan& a, const LoopPlan& c) {
            return (a.type == LOOP_TYPE_OUTER) > (c.type == LOOP_TYPE_OUTER);
        });
        for (LoopPlan& lp : faceLoops) loops.push_back(lp);
    }

    ShellPlan shellOf(const TopoDS_Shape& sh, bool solidSide, int sign, size_t region) {
        ShellPlan p;
        p.shape = sh;
        p.solidSide = solidSide;
        p.sign = sign;
        p.region = region;
        TopTools_IndexedMapOfShape sub;
        TopExp::MapShapes(sh, TopAbs_FACE, sub);
        for (int f : b.faces) {
            int i = sub.FindIndex(need(f).shape);
            if (i == 0) continue;
            p.members.push_back(f);
            // A solid's faces point out of it: away from the solid region, into the void.
            p.orients.push_back(char(solidSide ? 1 : 0));
        }
        return p;
    }

    // The same shell seen from its other side: the same members, facing the other way.
    static ShellPlan otherSide(const ShellPlan& p, bool solidSide, int sign, size_t region) {
        ShellPlan q = p;
        q.solidSide = solidSide;
        q.sign = sign;
        q.region = region;
        q.orients.assign(q.members.size(), char(solidSide ? 1 : 0));
        return q;
    }

    void planShells() {
        regions.push_back(RegionPlan{});  // the outer void
        const TopoDS_Shape& shape = b.shape;
        std::vector<std::pair<TopoDS_Shape, size_t>> cavities;  // inner shell, its solid region
        for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) {
            const TopoDS_Solid solid = TopoDS::Solid(s.Current());
            TopoDS_Shell outer = BRepClass3d::OuterShell(solid);
            size_t region = regions.size();
            regions.push_back(RegionPlan{true, {}, 0});
            for (TopExp_Explorer sh(solid, TopAbs_SHELL); sh.More(); sh.Next()) {
                if (!sh.Current().IsSame(outer) && !outer.IsNull()) {
                    cavities.emplace_back(sh.Current(), region);
                    continue;
                }
                shells.push_back(shellOf(sh.Current(), true, SHELL_SIGN_POSITIVE, region));
                shells.push_back(otherSide(shells.back(), false, SHELL_SIGN_NEGATIVE, 0));
            }
        }
        for (auto& [cavity, region] : cavities) {
            shells.push_back(shellOf(cavity, true, SHELL_SIGN_NEGATIVE, region));
            size_t voidRegion = regions.size();
            regions.push_back(RegionPlan{});
            shells.push_back(otherSide(shells.back(), false, SHELL_SIGN_NEGATIVE, voidRegion));
        }
        // Faces outside solids: one open shell per shell of them, a face alone its own.
        for (TopExp_Explorer sh(shape, TopAbs_SHELL, TopAbs_SOLID); sh.More(); sh.Next())
            shells.push_back(shellOf(sh.Current(), false, SHELL_SIGN_MIXED, 0));
        for (TopExp_Explorer f(shape, TopAbs_FACE, TopAbs_SHELL); f.More(); f.Next())
            shells.push_back(shellOf(f.Current(), false, SHELL_SIGN_MIXED, 0));
        for (ShellPlan& p : shells)
            if (p.sign == SHELL_SIGN_MIXED)
                for (char& o : p.orients) o = 1;
        // Edges outside faces (a wire) make one open shell; so does a lone vertex.
        // Only a shape with edges outside its faces pays for the map of what the faces hold.
        ShellPlan wire;
        if (TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More()) {
            TopTools_IndexedMapOfShape inFace;
            for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) TopExp::MapShapes(f.Current(), inFace);
            for (int e : b.edges)
                if (!inFace.Contains(need(e).shape)) wire.members.push_back(e);
        }
        if (wire.members.empty() && b.faces.empty() && b.edges.empty() && !b.vertices.empty())
            wire.members.push_back(b.vertices.front());
        if (!wire.members.empty()) shells.push_back(wire);
        for (size_t i = 0; i < shells.size(); ++i) regions[shells[i].region].shells.push_back(i);
    }
};

// Old entities by what identifies them, for keeping tags: a commit looks each new entity up
// among the old ones of its face or side only, so it costs what changed plus one walk.
struct OldDerived {
    std::map<std::tuple<int, int, bool>, std::vector<int>> finsByKey;  // face, edge, sense
    std::unordered_map<int, std::vector<int>> loopsByFace;             // in old kernel order
    std::unordered_map<int, size_t> loopRank;                          // place in its face's list
    std::vector<int> shells, regions;
    std::unordered_map<int, std::unordered_set<int>> shellMembers;     // old shell -> its members
    std::unordered_set<int> claimed;  // old tags already given to a new entity
    const DerivedSnapshot* before = nullptr;
    std::unordered_map<int, const DerivedSnapshot::OldFace*> keptFaces;  // untouched faces
    // Per touched face: per wire, a kept loop or 0, and the wire that repeats the old outer loop
    // from another first edge (-1 when none does).
    struct WireMatch {
        std::vector<int> loops;
        int outerWire = -1;
    };
    std::unordered_map<int, WireMatch> wireLoops;
    std::unordered_set<int> keptLoops;                    // the loops taken over from touched faces
};

// A face is untouched when it has the same shape as before and each of its edges (and the
// vertex of each degenerate edge) has the tag it had: its loops and fins would be derived
// again exactly as they are.
bool untouched(const Entity& face, const BodyData& b, const DerivedSnapshot::OldFace& old,
               const DerivedSnapshot& before) {
    if (!face.shape.IsEqual(old.shape)) return false;
    const auto& oldTagOf = before.tagOf[old.body];
    auto sameTag = [&](const TopoDS_Shape& s) {
        const int* now = b.tagOf.Seek(s);
        const int* was = oldTagOf.Seek(s);
        return (now == nullptr ? 0 : *now) == (was == nullptr ? 0 : *was);
    };
    for (TopExp_Explorer x(face.shape, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        if (!sameTag(e)) return false;
        if (BRep_Tool::Degenerated(e) && !sameTag(TopExp::FirstVertex(e))) return false;
    }
    return true;
}

// Whether a wire's edges are the uses the old loop's fins make, each once, of edges that keep
// their tags in this body, and the loop is simple (no two fins start at one vertex): then the
// loop's chain, started at any of its fins, follows the fins in their order.
bool sameUses(int loop, int bodyTag, const std::vector<TopoDS_Edge>& wireEdges,
              const std::unordered_map<const TopoDS_TShape*, std::pair<int, size_t>>& finAt) {
    const std::vector<int>& fins = need(loop).links->members;
    if (fins.size() != wireEdges.size()) return false;
    std::vector<char> seen(fins.size(), 0);
    for (const TopoDS_Edge& e : wireEdges) {
        auto at = finAt.find(e.TShape().get());
        if (at == finAt.end() || at->second.first != loop || seen[at->second.second]) return false;
        seen[at->second.second] = 1;
        const Entity* fin = find(fins[at->second.second]);
        const Entity* edge = fin != nullptr ? find(fin->links->edge) : nullptr;
        if (edge == nullptr || !fin->shape.IsEqual(e) || edge->body != bodyTag || !edge->shape.IsSame(e)) return false;
    }
    if (fins.size() > 1) {
        TopTools_MapOfShape starts;
        for (int f : fins)
            if (!starts.Add(need(f).links->startVertex)) return false;
    }
    return true;
}

// The old loops of a touched face that one of its wires repeats exactly: the wire's edges are
// the uses the loop's fins make, on the same surface, and the wire starts where the loop does.
// Derived again, such a wire gives that loop with those fins and links, so it is taken over as
// it is. A wire that repeats the old outer loop from another first edge is planned again, but
// it is the outer wire still (the same edges run the same way round on the same surface). Only
// faces on surfaces closed in neither direction qualify: there no edge is a seam and no loop
// winds round.
void matchWires(int faceTag, int bodyTag, const DerivedSnapshot::OldFace& old, const DerivedSnapshot& before,
                OldDerived& out) {
    const Entity& fe = need(faceTag);
    TopLoc_Location now, was;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(TopoDS::Face(fe.shape), now);
    if (surface.IsNull() || surface != BRep_Tool::Surface(TopoDS::Face(old.shape), was) || !now.IsEqual(was) ||
        surface->IsUClosed() || surface->IsVClosed())
        return;
    // The old loops' fins by their edge: the loop and the fin's place in it.
    std::unordered_map<const TopoDS_TShape*, std::pair<int, size_t>> finAt;
    for (size_t i = 0; i < old.loopCount; ++i) {
        const int loop = before.loops[old.firstLoop + i];
        const Entity* le = find(loop);
        if (le == nullptr || !le->links) continue;
        const std::vector<int>& fins = le->links->members;
        for (size_t k = 0; k < fins.size(); ++k)
            if (const Entity* fin = find(fins[k])) finAt.emplace(fin->shape.TShape().get(), std::make_pair(loop, k));
    }
    if (finAt.empty()) return;
    OldDerived::WireMatch match;
    std::vector<TopoDS_Edge> wireEdges;
    bool any = false;
    for (TopExp_Explorer w(fe.shape, TopAbs_WIRE); w.More(); w.Next()) {
        wireEdges.clear();
        edgesInOrder(w.Current(), wireEdges);
        int kept = 0;
        auto it = wireEdges.empty() ? finAt.end() : finAt.find(wireEdges.front().TShape().get());
        if (it != finAt.end()) {
            const auto [loop, from] = it->second;
            if (sameUses(loop, bodyTag, wireEdges, finAt)) {
                if (from == 0)
                    kept = loop;
                else if (need(loop).links->type == LOOP_TYPE_OUTER)
                    match.outerWire = int(match.loops.size());
            }
        }
        match.loops.push_back(kept);
        if (kept != 0) out.keptLoops.insert(kept);
        any = any || kept != 0 || match.outerWire >= 0;
    }
    if (any) out.wireLoops.emplace(faceTag, std::move(match));
}

size_t overlap(const std::vector<int>& a, const std::unordered_set<int>& b) {
    size_t n = 0;
    for (int x : a) n += b.count(x);
    return n;
}

int identifierFor(BodyData& b) { return b.nextIdentifier++; }

void build(int bodyTag, OldDerived* old) {
    Session& s = session();
    Entity& be = needKind(bodyTag, Kind::Body);
    BodyData& b = *be.bodyData;
    Planner plan(bodyTag, b);
    for (int f : b.faces) {
        const DerivedSnapshot::OldFace* kept = nullptr;
        if (old)
            if (auto k = old->keptFaces.find(f); k != old->keptFaces.end()) kept = k->second;
        if (kept) {
            plan.keepFace(*kept, *old->before);
        } else {
            const OldDerived::WireMatch* match = nullptr;
            if (old)
                if (auto w = old->wireLoops.find(f); w != old->wireLoops.end()) match = &w->second;
            plan.planFace(f, match ? &match->loops : nullptr, match ? match->outerWire : -1);
        }
    }
    plan.planShells();

    std::unordered_set<int> localClaims;
    std::unordered_set<int>& claimed = old ? old->claimed : localClaims;
    auto claim = [&](int t) {
        if (t == 0 || claimed.count(t)) return 0;
        claimed.insert(t);
        return t;
    };
    // Fins: same face, edge and sense.
    if (old)
        for (LoopPlan& lp : plan.loops) {
            if (!lp.kept) continue;
            claimed.insert(lp.tag);
            for (int fin : need(lp.tag).links->members) claimed.insert(fin);
        }
    if (old)
        for (LoopPlan& lp : plan.loops)
            for (size_t i : lp.fins) {
                FinPlan& fp = plan.fins[i];
                auto it = old->finsByKey.find({lp.face, fp.edge, fp.positive});
                if (it == old->finsByKey.end()) continue;
                for (int t : it->second)
                    if ((fp.tag = claim(t)) != 0) break;
            }
    // Loops: the old loop of the face sharing most fins, or the same isolated vertex.
    if (old)
        for (LoopPlan& lp : plan.loops) {
            if (lp.kept) continue;
            auto ofFace = old->loopsByFace.find(lp.face);
            if (ofFace == old->loopsByFace.end()) continue;
            int best = 0;
            if (lp.fins.empty()) {
                for (int t : ofFace->second) {
                    Entity* e = find(t);
                    if (e == nullptr || claimed.count(t)) continue;
                    if (e->links->members.empty() && e->links->vertex == lp.vertex) {
                        best = t;
                        break;
                    }
                }
            } else {
                // The old loops that held the kept fins, with how many each held: the most wins,
                // the first of the face's old loops on a tie (a face with many holes would
                // otherwise compare every new loop with every old one).
                std::vector<std::pair<int, size_t>> shared;
                for (size_t i : lp.fins) {
                    Entity* fe = plan.fins[i].tag != 0 ? find(plan.fins[i].tag) : nullptr;
                    if (fe == nullptr) continue;
                    const int l = fe->links->loop;
                    auto it = std::find_if(shared.begin(), shared.end(), [l](const auto& c) { return c.first == l; });
                    if (it == shared.end())
                        shared.emplace_back(l, 1);
                    else
                        ++it->second;
                }
                size_t bestN = 0, bestRank = 0;
                for (auto& [t, n] : shared) {
                    auto rank = old->loopRank.find(t);
                    Entity* e = find(t);
                    if (rank == old->loopRank.end() || e == nullptr || e->links->face != lp.face || claimed.count(t))
                        continue;
                    if (n > bestN || (n == bestN && rank->second < bestRank)) {
                        best = t;
                        bestN = n;
                        bestRank = rank->second;
                    }
                }
            }
            lp.tag = claim(best);
        }
    // Shells: the old shell on the same side sharing most members.
    if (old)
        for (ShellPlan& sp : plan.shells) {
            int best = 0;
            size_t bestN = 0;
            for (int t : old->shells) {
                Entity* e = find(t);
                if (e == nullptr || claimed.count(t) || e->links->solid != sp.solidSide ||
                    e->links->type != sp.sign)
                    continue;
                size_t n = overlap(sp.members, old->shellMembers[t]);
                if (n > bestN) {
                    best = t;
                    bestN = n;
                }
            }
            sp.tag = claim(best);
        }
    // Regions: the outer void keeps its tag; others follow their first shell.
    if (old)
        for (size_t r = 0; r < plan.regions.size(); ++r) {
            RegionPlan& rp = plan.regions[r];
            for (int t : old->regions) {
                Entity* e = find(t);
                if (e == nullptr || claimed.count(t) || e->links->solid != rp.solid) continue;
                bool match = r == 0 ? e->links->region == 1  // the old outer void
                                    : (!rp.shells.empty() && plan.shells[rp.shells.front()].tag != 0 &&
                                       std::find(e->links->members.begin(), e->links->members.end(),
                                                 plan.shells[rp.shells.front()].tag) != e->links->members.end());
                if (match) {
                    rp.tag = claim(t);
                    break;
                }
            }
        }

    // Apply: tags for the new ones, links for all.
    auto entityFor = [&](int& tag, Kind kind, int cls) -> Entity& {
        if (tag == 0) {
            tag = newEntity(kind, cls);
            s.table[size_t(tag)]->identifier = identifierFor(b);
        }
        Entity& e = *s.table[size_t(tag)];
        e.body = bodyTag;
        e.links = std::make_unique<TopoLinks>();
        return e;
    };
    b.fins.clear();
    b.loops.clear();
    b.shells.clear();
    b.regions.clear();
    for (LoopPlan& lp : plan.loops) {
        if (lp.kept) {
            Entity& le = need(lp.tag);
            le.body = bodyTag;
            b.loops.push_back(lp.tag);
            for (int fin : le.links->members) {
                need(fin).body = bodyTag;
                b.fins.push_back(fin);
            }
            continue;
        }
        Entity& le = entityFor(lp.tag, Kind::Loop, CLASS_LOOP);
        le.links->face = lp.face;
        le.links->type = lp.type;
        le.links->vertex = lp.vertex;
        b.loops.push_back(lp.tag);
        for (size_t i : lp.fins) {
            FinPlan& fp = plan.fins[i];
            Entity& fe = entityFor(fp.tag, Kind::Fin, CLASS_FIN);
            fe.shape = fp.edgeUse;
            fe.links->face = lp.face;
            fe.links->loop = lp.tag;
            fe.links->edge = fp.edge;
            fe.links->positive = fp.positive;
            fe.links->startVertex = fp.start;
            fe.links->endVertex = fp.end;
            need(lp.tag).links->members.push_back(fp.tag);
            b.fins.push_back(fp.tag);
        }
    }
    for (RegionPlan& rp : plan.regions) {
        Entity& re = entityFor(rp.tag, Kind::Region, CLASS_REGION);
        re.links->solid = rp.solid;
        b.regions.push_back(rp.tag);
    }
    need(b.regions.front()).links->region = 1;  // marks the outer void
    for (ShellPlan& sp : plan.shells) {
        Entity& se = entityFor(sp.tag, Kind::Shell, CLASS_SHELL);
        se.shape = sp.shape;
        se.links->members = sp.members;
        se.links->orients = sp.orients;
        se.links->type = sp.sign;
        se.links->solid = sp.solidSide;
        se.links->region = b.regions[sp.region];
        need(b.regions[sp.region]).links->members.push_back(sp.tag);
        b.shells.push_back(sp.tag);
    }
    b.derived = true;
}

}  // namespace

void ensureDerived(int body) {
    BodyData& b = needBody(body);
    if (!b.derived) build(body, nullptr);
}

// Detaches the derived entities from the bodies (a consumed body dies without them), for
// rederive to keep or kill.
DerivedSnapshot takeDerived(const std::vector<int>& bodies) {
    DerivedSnapshot snap;
    snap.tagOf.reserve(bodies.size());  // growing would copy the maps
    for (int t : bodies) {
        Entity* e = find(t);
        if (e == nullptr || e->kind != Kind::Body || !e->bodyData || !e->bodyData->derived) continue;
        BodyData& b = *e->bodyData;
        snap.any = true;
        snap.faces.reserve(snap.faces.size() + b.faces.size());
        const size_t body = snap.tagOf.size();
        const size_t loopBase = snap.loops.size();
        for (int f : b.faces) snap.faces[f] = DerivedSnapshot::OldFace{need(f).shape, body, 0, 0};
        for (size_t i = 0; i < b.loops.size(); ++i) {
            auto it = snap.faces.find(need(b.loops[i]).links->face);
            if (it == snap.faces.end()) continue;
            if (it->second.loopCount++ == 0) it->second.firstLoop = loopBase + i;
        }
        // Open CASCADE's maps have no move: exchanged, not copied.
        snap.tagOf.emplace_back();
        snap.tagOf.back().Exchange(b.tagOf);
        snap.loops.insert(snap.loops.end(), b.loops.begin(), b.loops.end());
        snap.fins.insert(snap.fins.end(), b.fins.begin(), b.fins.end());
        snap.shells.insert(snap.shells.end(), b.shells.begin(), b.shells.end());
        snap.regions.insert(snap.regions.end(), b.regions.begin(), b.regions.end());
        b.loops.clear();
        b.fins.clear();
        b.shells.clear();
        b.regions.clear();
        b.derived = false;
    }
    return snap;
}

void rederive(const std::vector<int>& results, const DerivedSnapshot& before) {
    if (!before.any) return;
    OldDerived old;
    old.before = &before;
    for (int r : results) {
        const BodyData& b = needBody(r);
        for (int f : b.faces) {
            auto it = before.faces.find(f);
            if (it == before.faces.end()) continue;
            if (untouched(need(f), b, it->second, before))
                old.keptFaces.emplace(f, &it->second);
            else if (it->second.loopCount != 0)
                matchWires(f, r, it->second, before, old);
        }
    }
    // Only the old fins and loops of touched faces, and not those taken over, are candidates for
    // the new ones.
    for (int f : before.fins)
        if (Entity* e = find(f))
            if (!old.keptFaces.count(e->links->face) && !old.keptLoops.count(e->links->loop))
                old.finsByKey[{e->links->face, e->links->edge, e->links->positive}].push_back(f);
    for (int l : before.loops)
        if (Entity* e = find(l))
            if (!old.keptFaces.count(e->links->face) && !old.keptLoops.count(l)) {
                std::vector<int>& ofFace = old.loopsByFace[e->links->face];
                old.loopRank.emplace(l, ofFace.size());
                ofFace.push_back(l);
            }
    old.shells = before.shells;
    for (int sh : before.shells)
        if (Entity* e = find(sh)) old.shellMembers[sh].insert(e->links->members.begin(), e->links->members.end());
    old.regions = before.regions;
    // The first result takes the target's entities first (the outer void among them). The old
    // entities the results hold are exactly those claimed; the rest die.
    for (int r : results) build(r, &old);
    for (const std::vector<int>* v : {&before.loops, &before.fins, &before.shells, &before.regions})
        for (int t : *v)
            if (!old.claimed.count(t)) killEntity(t);
}

void killDerived(BodyData& b) {
    for (std::vector<int>* v : {&b.loops, &b.fins, &b.shells, &b.regions}) {
        std::vector<int> tags;
        tags.swap(*v);
        for (int t : tags) killEntity(t);
    }
    b.derived = false;
}

}  // namespace edsps
